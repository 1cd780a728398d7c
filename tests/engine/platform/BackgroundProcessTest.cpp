// A helper program started in the background: how its end is told apart (exit codes,
// signals, a program that cannot start), and what it runs with (idle priority, none of
// the game's output, the kernel ending it with the process that started it).
#include "engine/platform/BackgroundProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace background_process_test {

using engine::BackgroundProcess;
using State = BackgroundProcess::State;

State waitForEnd(BackgroundProcess& p) {
    for (int i = 0; i < 1000 && p.poll() == State::Running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return p.state();
}

// The fields of /proc/PID/stat after the command's name (field 3 first).
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream rest(all.substr(close + 2));
    for (std::string f; rest >> f;) fields.push_back(f);
    return fields;
}

TEST(BackgroundProcess, TellsHowTheProgramEnded) {
    struct Case {
        std::vector<std::string> argv;
        State state;
        int result;
    } cases[] = {
        {{"/bin/true"}, State::Exited, 0},
        {{"/bin/false"}, State::Exited, 1},
        {{"/bin/sh", "-c", "exit 7"}, State::Exited, 7},
        {{"/bin/sh", "-c", "kill -9 $$"}, State::Killed, SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.back());
        BackgroundProcess p;
        std::string error;
        ASSERT_TRUE(p.start(c.argv, error)) << error;
        EXPECT_EQ(waitForEnd(p), c.state);
        EXPECT_EQ(p.result(), c.result);
        EXPECT_EQ(p.poll(), c.state); // asking again changes nothing
    }
}

TEST(BackgroundProcess, AProgramThatCannotStartIsSaidToAtOnce) {
    BackgroundProcess p;
    std::string error;
    EXPECT_FALSE(p.start({"/nonexistent/helper", "--x"}, error));
    EXPECT_NE(error.find("/nonexistent/helper"), std::string::npos) << error;
    EXPECT_NE(p.state(), State::Running);
    EXPECT_FALSE(p.start({}, error));
}

TEST(BackgroundProcess, RunsAtIdlePriorityOnDevNullAndIsKilledAndReapedWhenDropped) {
    pid_t pid = -1;
    {
        BackgroundProcess p;
        std::string error;
        ASSERT_TRUE(p.start({"/bin/sleep", "30"}, error)) << error;
        pid = p.pid();
        // The exec has happened once start returns; the kernel shows what it runs with.
        const auto f = statFields(pid);
        ASSERT_GT(f.size(), 38u);
        EXPECT_EQ(std::stoi(f[16]), 19) << "niceness";    // field 19
        EXPECT_EQ(std::stoi(f[38]), SCHED_IDLE) << "policy"; // field 41
        for (int fd : {0, 1, 2}) {
            char target[64] = {};
            const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
            ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0) << link;
            EXPECT_STREQ(target, "/dev/null") << fd;
        }
        EXPECT_EQ(p.poll(), State::Running);
    }
    // Gone, not left as a zombie.
    EXPECT_TRUE(statFields(pid).empty());
}

TEST(BackgroundProcess, DiesWithTheProcessThatStartedIt) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::close(fds[0]);
        BackgroundProcess p;
        std::string error;
        const pid_t helper = p.start({"/bin/sleep", "30"}, error) ? p.pid() : -1;
        [[maybe_unused]] ssize_t n = ::write(fds[1], &helper, sizeof helper);
        ::_exit(0); // no destructor: the kernel has to end the helper
    }
    ::close(fds[1]);
    pid_t helper = -1;
    ASSERT_EQ(::read(fds[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(starter, &status, 0);
    ASSERT_GT(helper, 0);
    // Dead within a moment (a zombie until whoever adopted it reaps it).
    bool dead = false;
    for (int i = 0; i < 300 && !dead; ++i) {
        const auto f = statFields(helper);
        dead = f.empty() || f[0] == "Z" || f[0] == "X";
        if (!dead) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(dead);
    if (!dead) ::kill(helper, SIGKILL);
}

} // namespace background_process_test
