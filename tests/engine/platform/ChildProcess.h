#pragma once
// Runs a piece of a test in a forked child and returns its exit status: for work that
// must not happen in the test process (being killed, losing privileges). The body
// returns 0 when all its checks held, else the number of the first check that failed.
//
// Unprivileged: permission checks do not bind root, so a root test run drops to the
// "nobody" user (65534) in the child; an ordinary user stays as it is.

#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class ChildProcess {
public:
    static constexpr int kCannotDropPrivileges = 250;
    static constexpr int kNobody = 65534;

    static int run(const std::function<int()>& body, bool unprivileged = false) {
        const pid_t pid = ::fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(kCannotDropPrivileges);
            ::_exit(body());
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The owner the child of run(body, true) has, for files it must own.
    static uid_t unprivilegedUid() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }
    static gid_t unprivilegedGid() { return ::geteuid() == 0 ? kNobody : ::getegid(); }
};

} // namespace testsupport
