#pragma once
// The settings store on the desktop: one JSON object of string values in "prefs.json"
// inside the data directory, read once at construction and replaced atomically by
// flush(), so that a crash or power cut leaves either the old or the new file.
//
// A file that cannot be used as it stands (not JSON, not an object, bytes that are not
// UTF-8, a value that is not a string, unreadable) is never silently overwritten: it is
// moved aside to "prefs.json.bad-N", N being the lowest number not yet taken (an earlier
// backup is never replaced), with one log line. When the file is an object with some
// non-string values, the string values are kept and written back at once (the original
// stays in the backup); otherwise the store starts empty. If the backup cannot be made,
// flush() refuses to replace the file until it can.
//
// Only a regular file of at most kMaxFileBytes is read; anything else in its place (a FIFO,
// a link to a device, a directory, a huge file) is unusable like a damaged file.
//
// One writer per data directory (DataDirectoryLock). A store that finds the directory held
// by another (a second instance of the game) reads the values, says so in one log line and
// never writes, not even once that writer has gone (its values may be older than the file):
// flush() returns false, temporaries and damaged files are left to the writer.
// Only the writer removes leftover temporaries, which no live writer can then own.
//
// Keys and values must be UTF-8 (the file is JSON); setString refuses anything else with
// a log line, so that one bad value can never make every later flush fail.

#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/SettingsStore.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class FileSettingsStore final : public SettingsStore {
public:
    // Called with the data directory after each rename in it (a save, a file moved aside),
    // for platforms whose file system needs one more step to keep it: the browser's lives
    // in memory until it is copied to IndexedDB.
    using DurableWriteHook = void (*)(const std::filesystem::path& dataDir);

    explicit FileSettingsStore(std::filesystem::path dataDir, DurableWriteHook durableWrite = nullptr);

    bool hasKey(std::string_view key) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    // Creates the data directory when missing, writes a temporary file beside
    // prefs.json, syncs it, renames it over prefs.json and syncs the directory.
    bool flush() override;

    std::size_t size() const { return _values.size(); }
    const std::filesystem::path& filePath() const { return _file; }

    static constexpr const char* kFileName = "prefs.json";
    // Far above any save (a few hundred bytes), far below what could hurt to read.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

private:
    void load();
    void removeStaleTemporaries();
    void reportBusy();
    // Moves prefs.json to the first free "prefs.json.bad-N"; false (and `error` set) if
    // it could not.
    bool moveAside(std::filesystem::path& backup, std::string& error);
    bool writeFile(std::string& error);

    std::filesystem::path _dir;
    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
    bool _backupPending = false;
    DataDirectoryLock _lock;
    bool _busyReported = false; // another writer was seen: this store never writes
    DurableWriteHook _durableWrite = nullptr;
};

} // namespace engine
