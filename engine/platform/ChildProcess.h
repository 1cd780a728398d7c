#pragma once
// What a freshly forked child does before it execs another program, shared by the desktop's
// opener (Application) and the game's background helpers (BackgroundProcess). Everything
// here runs between fork and exec, so it makes async-signal-safe calls only and allocates
// nothing. Native builds only.
#if !defined(__EMSCRIPTEN__)

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace engine::child {

// Tells the parent why the child cannot go on (errno, written to the parent's pipe) and ends
// the child without running the parent's exit handlers.
[[noreturn]] inline void reportErrnoAndExit(int errorFd, int code) {
    const int err = errno;
    [[maybe_unused]] ssize_t n = ::write(errorFd, &err, sizeof err);
    ::_exit(code);
}

// The new program starts with no signal blocked and the default handling of the signals the
// game changes for itself.
inline void resetSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    sigaction(SIGCHLD, &dfl, nullptr);
}

// None of the game's files and sockets beyond the three standard descriptors reach the new
// program (where the kernel can say so; the game opens its own with close-on-exec anyway).
inline void closeInheritedDescriptors() {
#if defined(CLOSE_RANGE_CLOEXEC)
    ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
#endif
}

} // namespace engine::child

#endif
