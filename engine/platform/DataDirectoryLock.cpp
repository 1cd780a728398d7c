/*
 * acquire() opens the directory and asks flock for it; the lock then lives as long as the
 * descriptor, which the destructor closes.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataDirectoryLock::~DataDirectoryLock() {
    if (_fd >= 0) ::close(_fd);
}

DataDirectoryLock::State DataDirectoryLock::acquire(const std::filesystem::path& dir) {
    if (_state == State::Held) return _state;
    if (_fd < 0) {
        _fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (_fd < 0) {
            // _fd stays -1, so a later call tries the open again.
            _state = errno == ENOENT ? State::Unlocked : State::Unsupported;
            return _state;
        }
    }
    int rc;
    do rc = ::flock(_fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        _state = State::Held;
    } else if (errno == EWOULDBLOCK) {
        // The descriptor stays open: the next call repeats only the flock, whatever dir it is
        // given.
        _state = State::Busy;
    } else {
        _state = State::Unsupported;
        ::close(_fd);
        _fd = -1;
    }
    return _state;
}

} // namespace engine
