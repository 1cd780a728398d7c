#include "engine/platform/FileSettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/JsonSalvage.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::string_view kTempPrefix = "prefs.json.tmp-";
constexpr int kMaxBackups = 10000;

std::string errnoText(int err) { return std::strerror(err); }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF; exactly what
// the JSON writer accepts, checked before a value is taken rather than at flush.
bool isUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) { ++p; continue; }
        int extra;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; min = 0x80; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; min = 0x800; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; min = 0x10000; cp = c & 0x07; }
        else return false;
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

// Why a file was not read, when it was not.
enum class ReadResult { Ok, Absent, NotRegular, TooLarge, Failed };

// Reads the whole file, if it is a regular file of at most kMaxFileBytes. Opened without
// blocking, so that a FIFO in its place cannot stall start-up; a device (a link to
// /dev/zero, say) is never read at all. `err` receives the errno of a failure.
ReadResult readFile(const std::filesystem::path& path, std::string& out, int& err) {
    err = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return err == ENOENT || err == ENOTDIR ? ReadResult::Absent : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotRegular;
    }
    if (st.st_size > static_cast<off_t>(FileSettingsStore::kMaxFileBytes)) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    char buffer[16384];
    ReadResult result = ReadResult::Ok;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            // Still growing while it is read: whatever it is, it is not our file.
            if (out.size() > FileSettingsStore::kMaxFileBytes) { result = ReadResult::TooLarge; break; }
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        err = errno;
        result = ReadResult::Failed;
        break;
    }
    ::close(fd);
    return result;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in `dir` durable. Filesystems that cannot sync a directory say EINVAL;
// there is nothing more to do on those.
int syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
    ::close(fd);
    return err;
}

// Renames without ever replacing `to`: EEXIST when it exists.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // link() never replaces either; once the second name exists the first can go.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    const int err = errno;
#ifdef __EMSCRIPTEN__
    const bool noHardLinks = err == EMLINK || err == EPERM || err == ENOSYS;
#else
    const bool noHardLinks = err == EPERM || err == ENOSYS || err == EOPNOTSUPP;
#endif
    if (!noHardLinks) return err;
    // No hard links here (the browser's file system, FAT): test, then rename. Only one
    // writer uses a data directory, so nothing can take the name in between.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path dataDir, DurableWriteHook durableWrite)
    : _dir(std::move(dataDir)), _file(_dir / kFileName), _durableWrite(durableWrite) {
    // A missing directory is locked when the first flush creates it.
    if (_lock.acquire(_dir) == DataDirectoryLock::State::Busy) reportBusy();
    // Only the directory's writer may tidy it: a temporary of a live writer is its next save.
    if (_lock.mayWrite()) removeStaleTemporaries();
    load();
}

void FileSettingsStore::reportBusy() {
    if (_busyReported) return;
    _busyReported = true;
    Log::warning("settings: another instance of the game is using " + _dir.string() +
                 "; this one will not save its progress");
}

void FileSettingsStore::removeStaleTemporaries() {
    // A process killed during a flush leaves its temporary behind; no live writer owns one.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kTempPrefix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void FileSettingsStore::load() {
    std::string bytes;
    std::string problem;
    int readErr = 0;
    const ReadResult read = readFile(_file, bytes, readErr);
    if (read == ReadResult::Absent) return; // first run
    if (read == ReadResult::NotRegular) {
        problem = "is not a regular file";
        bytes.clear();
    } else if (read == ReadResult::TooLarge) {
        problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        bytes.clear();
    } else if (read == ReadResult::Failed) {
        problem = "cannot be read (" + errnoText(readErr) + ")";
    } else if (bytes.empty()) {
        problem = "is empty";
    } else {
        // Whatever can be read is kept: one bad byte must not cost every other value.
        JsonSalvage::Result doc = JsonSalvage::read(bytes);
        if (!doc.value.is_object()) {
            problem = doc.syntaxError && doc.value.is_null()
                          ? "is not UTF-8 JSON (error at byte " + std::to_string(doc.errorByte) + ")"
                          : std::string("holds a JSON ") + doc.value.type_name() + ", not an object";
        } else {
            std::size_t notStrings = 0;
            for (auto& [key, value] : doc.value.items()) {
                if (value.is_string()) _values.emplace(key, value.get_ref<const std::string&>());
                else ++notStrings;
            }
            std::vector<std::string> dropped = std::move(doc.dropped);
            if (notStrings > 0) dropped.push_back(std::to_string(notStrings) + " value(s) that are not strings");
            if (dropped.empty()) return;
            problem = doc.syntaxError ? "is not UTF-8 JSON throughout (" : "is damaged (";
            for (std::size_t i = 0; i < dropped.size(); ++i) problem += (i ? "; " : "") + dropped[i];
            problem += "), dropped; " + std::to_string(_values.size()) + " kept";
        }
    }

    if (!_lock.mayWrite()) {
        // The directory's writer deals with it; this store only reads.
        Log::error("settings: " + _file.string() + " " + problem + "; starting with " +
                   std::to_string(_values.size()) + " value(s)");
        return;
    }
    std::filesystem::path backup;
    std::string error;
    if (!moveAside(backup, error)) {
        _backupPending = true;
        Log::error("settings: " + _file.string() + " " + problem + "; could not move it aside (" + error +
                   "), so it will not be replaced until it can; starting with " +
                   std::to_string(_values.size()) + " value(s)");
        return;
    }
    Log::error("settings: " + _file.string() + " " + problem + "; kept as " + backup.string() +
               "; starting with " + std::to_string(_values.size()) + " value(s)");
    // The kept values would otherwise exist only inside the backup until the next flush.
    if (!_values.empty() && !writeFile(error))
        Log::error("settings: could not rewrite " + _file.string() + " with the kept values: " + error);
}

bool FileSettingsStore::moveAside(std::filesystem::path& backup, std::string& error) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        backup = _file;
        backup += ".bad-" + std::to_string(n);
        const int err = renameNoReplace(_file, backup);
        if (err == 0) {
            syncDirectory(_dir);
            if (_durableWrite) _durableWrite(_dir);
            return true;
        }
        if (err != EEXIST) {
            error = errnoText(err);
            return false;
        }
    }
    error = "no free backup name up to .bad-" + std::to_string(kMaxBackups);
    return false;
}

bool FileSettingsStore::writeFile(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    if (ec) {
        error = "cannot create " + _dir.string() + ": " + ec.message();
        return false;
    }

    // Every key and value was checked as UTF-8 when it was taken, so the strict writer
    // cannot fail; replacing stands in for its exception, which the browser build lacks.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : _values) doc[key] = value;
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    std::string temp = (_dir / kTempPrefix).string() + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file in " + _dir.string() + ": " + errnoText(errno);
        return false;
    }
    auto fail = [&](const char* what, int err) {
        error = std::string("cannot ") + what + " " + temp + ": " + errnoText(err);
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, text)) { const int err = errno; ::close(fd); return fail("write", err); }
    if (::fsync(fd) != 0) { const int err = errno; ::close(fd); return fail("sync", err); }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), _file.c_str()) != 0) return fail("rename", errno);
    if (const int dirErr = syncDirectory(_dir); dirErr != 0) {
        error = "written, but cannot sync " + _dir.string() + ": " + errnoText(dirErr);
        return false;
    }
    if (_durableWrite) _durableWrite(_dir);
    return true;
}

bool FileSettingsStore::flush() {
    // Once another writer was seen, this store's values may be older than the file: it never
    // writes, even after that writer is gone.
    if (_busyReported) return false;
    if (_lock.state() != DataDirectoryLock::State::Held) {
        std::error_code ec;
        std::filesystem::create_directories(_dir, ec); // writeFile says so if this failed
        if (_lock.acquire(_dir) == DataDirectoryLock::State::Busy) {
            reportBusy();
            return false;
        }
    }
    if (_backupPending) {
        std::filesystem::path backup;
        std::string error;
        if (moveAside(backup, error)) {
            Log::warning("settings: moved the unusable " + _file.string() + " to " + backup.string());
        } else if (std::filesystem::exists(std::filesystem::symlink_status(_file))) {
            Log::error("settings: not saving: the unusable " + _file.string() + " still cannot be moved aside (" +
                       error + "); the values stay in memory");
            return false;
        } // else it went away by itself: nothing left to protect
        _backupPending = false;
    }
    std::string error;
    if (!writeFile(error)) {
        Log::error("settings: could not save " + _file.string() + ": " + error + "; the values stay in memory");
        return false;
    }
    return true;
}

bool FileSettingsStore::hasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::string FileSettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    return it != _values.end() ? it->second : std::string(fallback);
}

void FileSettingsStore::setString(std::string_view key, std::string_view value) {
    if (!isUtf8(key) || !isUtf8(value)) {
        Log::error(isUtf8(key) ? "settings: refused the value of \"" + std::string(key) + "\": not UTF-8 text"
                               : std::string("settings: refused a key that is not UTF-8 text"));
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end()) it->second.assign(value);
    else _values.emplace(std::string(key), std::string(value));
}

void FileSettingsStore::deleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

} // namespace engine
