#include "engine/platform/BackgroundProcess.h"

#if !defined(__EMSCRIPTEN__)

#include "engine/platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

namespace {

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void execChild(char* const argv[], const BackgroundProcess::Options& o, pid_t parent, int errorFd) {
    if (o.dieWithParent) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have gone between fork and prctl: then nobody would send the signal.
        if (::getppid() != parent) ::_exit(1);
    }
    if (o.niceness > 0) ::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) + o.niceness);
    if (o.idle) {
        const sched_param none{};
        ::sched_setscheduler(0, SCHED_IDLE, &none); // a kernel without it leaves the niceness
    }
    child::resetSignals();
    // Nothing of the game's descriptors: a test or a shell reading the game's output to its
    // end must not wait for the helper too.
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull < 0) child::reportErrnoAndExit(errorFd, 127);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(devNull, fd);
    if (devNull > 2) ::close(devNull);
    child::closeInheritedDescriptors();
    ::execv(argv[0], argv);
    child::reportErrnoAndExit(errorFd, 127);
}

} // namespace

BackgroundProcess::~BackgroundProcess() {
    if (_state == State::Running) kill();
}

bool BackgroundProcess::start(const std::vector<std::string>& args, const Options& options, std::string& error) {
    if (_state == State::Running) {
        error = "already running";
        return false;
    }
    if (args.empty()) {
        error = "no program";
        return false;
    }
    // Built before forking: the child must not allocate.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        execChild(argv.data(), options, parent, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // End of file: the exec closed the write end. An errno: the exec failed.
    int childErr = 0;
    ssize_t n;
    do n = ::read(pipeFds[0], &childErr, sizeof childErr);
    while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    _pid = pid;
    _state = State::Running;
    if (n == static_cast<ssize_t>(sizeof childErr)) {
        kill();
        error = args[0] + ": " + std::strerror(childErr);
        return false;
    }
    return true;
}

void BackgroundProcess::reap(int status) {
    if (WIFEXITED(status)) ended(State::Exited, WEXITSTATUS(status));
    else ended(State::Killed, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void BackgroundProcess::ended(State state, int result) {
    _state = state;
    _result = result;
    _pid = -1;
}

BackgroundProcess::State BackgroundProcess::poll() {
    if (_state != State::Running) return _state;
    int status = 0;
    pid_t r;
    do r = ::waitpid(_pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == _pid) reap(status);
    else if (r < 0) ended(State::Killed, 0); // reaped elsewhere (SIGCHLD ignored): its end is all we know
    return _state;
}

void BackgroundProcess::kill() {
    if (_state != State::Running) return;
    ::kill(_pid, SIGKILL);
    int status = 0;
    pid_t r;
    do r = ::waitpid(_pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == _pid) reap(status);
    else ended(State::Killed, SIGKILL);
}

} // namespace engine

#endif
