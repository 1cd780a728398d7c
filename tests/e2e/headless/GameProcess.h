#pragma once
// The real game program run as a child process, in a working directory of the test's, with
// its standard output and error going to files there. Several can run at once.

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace game::testing {

class GameProcess {
public:
    // Starts QT_GAME_EXE with `args` in `directory`; its output goes to NAME.out and NAME.err.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& directory, const std::string& name)
        : _out(directory / (name + ".out")), _err(directory / (name + ".err")) {
        std::vector<std::string> all{QT_GAME_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << QT_GAME_EXE;
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() { wait(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit code (128 + the signal if it was killed); waits for the end.
    int wait() {
        if (_pid > 0) {
            int status = 0;
            while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {}
            _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            _pid = -1;
        }
        return _status;
    }
    // Sends `signal` (SIGKILL: the process dies where it stands, as a phone kills an app).
    void kill(int signal) {
        if (_pid > 0) ::kill(_pid, signal);
    }
    std::string output() { return read(_out); }
    std::string errors() { return read(_err); }

private:
    std::string read(const std::filesystem::path& file) {
        wait();
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path _out, _err;
    pid_t _pid = -1;
    int _status = -1;
};

} // namespace game::testing
