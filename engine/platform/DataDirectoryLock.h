#pragma once
// One writer per data directory: an advisory lock (flock) on the directory itself, held for
// the life of the object and released by the kernel however the process ends, kill -9
// included. Locking the directory, not a file in it, leaves nothing behind to clean up.

#include <filesystem>

namespace engine {

class DataDirectoryLock {
public:
    enum class State {
        Unlocked, // not tried yet, or the directory does not exist (yet)
        Held,     // this object is the directory's writer
        Busy,     // another live process (or store) holds it
        Unsupported, // the directory cannot be locked (no such support, no access): writes go ahead
    };

    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Tries once, without waiting; a held lock stays held.
    State acquire(const std::filesystem::path& dir);
    State state() const { return _state; }
    // True unless another writer holds the directory.
    bool mayWrite() const { return _state != State::Busy; }

private:
    int _fd = -1;
    State _state = State::Unlocked;
};

} // namespace engine
