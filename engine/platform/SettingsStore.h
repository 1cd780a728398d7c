#pragma once
// The key/value settings store: string keys, string values, and an explicit flush to
// permanent storage. Values change only in memory until flush().
//
// Two implementations: FileSettingsStore (one JSON object of string values in
// "prefs.json" inside the data directory, flushed atomically) and MemorySettingsStore
// (tests). The game reaches the active store through SettingsStore::active().

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    // The stored value, or `fallback` when the key is absent.
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // Writes the values to permanent storage. Returns false (and logs one line) when it
    // could not; the values stay in memory either way.
    virtual bool flush() = 0;

    // The store the game uses. Never null: a memory store until the platform installs one.
    static SettingsStore& active();
    static void setActive(std::shared_ptr<SettingsStore> store);

    // Keeps a copy of a damaged record before it is replaced: stored under `key`, or under
    // "key.2", "key.3", ... the first that is free, so no earlier copy is ever overwritten;
    // a copy holding exactly `value` already (the same damage loaded again) is not stored a
    // second time. Returns the key that holds the copy.
    std::string keepCopy(std::string_view key, std::string_view value);
};

} // namespace engine
