#pragma once
// A helper program the game starts and keeps an eye on (the shader warm-up): started with
// fork and exec, never through a shell, with its arguments as given. It runs at a lower
// priority than the game, with standard input, output and error on /dev/null and none of
// the game's other descriptors, and the kernel ends it when the game goes (it never
// outlives the process that started it, whatever way that one ends). With `idle` it runs in
// Linux's idle scheduling class: only on CPU time the game and everything else leave over,
// so that the game's frames (and the renderer's automatic quality, which follows their
// times) do not feel it.
//
// poll() asks without waiting (waitpid with WNOHANG: one system call, no allocation), so
// the frame loop may ask as often as it likes. The destructor ends a program still
// running and reaps it, so it never lingers as a zombie.
//
// Main thread only. Not in the browser build.

#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

class BackgroundProcess {
public:
    struct Options {
        int niceness = 19;         // added to the game's own
        bool idle = true;          // SCHED_IDLE, where the kernel has it
        bool dieWithParent = true; // the kernel sends SIGKILL when the starting thread ends
    };
    enum class State { NotStarted, Running, Exited, Killed };

    BackgroundProcess() = default;
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // argv[0] is a path (no search on PATH). False, with the reason in `error`, when the
    // program could not be started (it does not exist, cannot be executed, no fork).
    bool start(const std::vector<std::string>& argv, const Options& options, std::string& error);
    bool start(const std::vector<std::string>& argv, std::string& error) { return start(argv, Options{}, error); }

    // Reaps the program if it has ended; Running until then.
    State poll();
    State state() const { return _state; }
    // The exit code once Exited; the signal once Killed.
    int result() const { return _result; }
    pid_t pid() const { return _pid; }

    // Sends SIGKILL and reaps it (waits for the end, which a killed program reaches at once).
    void kill();

private:
    void reap(int status); // from waitpid's status
    void ended(State state, int result);

    pid_t _pid = -1;
    State _state = State::NotStarted;
    int _result = 0;
};

} // namespace engine
