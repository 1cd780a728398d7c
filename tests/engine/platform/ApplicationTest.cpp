/*
 * Exercises the process-wide quit flag, the opening of web addresses and the pause notifications
 * of Application. Address filtering is checked through an in-process hook that collects what gets
 * past it, while launching is checked with a real script that records its arguments on disk.
 * Because this state is static and outlives a test, the fixture undoes it after each one. Refusals
 * and failed starts are judged by both the return value and the single log line they leave.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using engine::Application;
using engine::LogCapture;
using testsupport::ScratchDirectory;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, yet listeners hold references to them. The
    // listeners therefore have to be removed before setPaused(false), which could otherwise call
    // into dead variables.
    void TearDown() override {
        for (int id : _ids) Application::unsubscribePause(id);
        Application::setPaused(false);
        Application::setURLOpenerForTests({});
        Application::setURLOpenerProgram("");
        Application::clearQuitRequest();
    }
    // Remembers the id for TearDown. Tests may also unsubscribe an id themselves, so the same id
    // can be unsubscribed twice and that has to be harmless.
    int subscribe(Application::PauseListener listener) {
        _ids.push_back(Application::subscribePause(std::move(listener)));
        return _ids.back();
    }

private:
    std::vector<int> _ids;
};

TEST_F(ApplicationTest, QuitSetsTheFlagTheMainLoopReads) {
    EXPECT_FALSE(Application::quitRequested());
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::clearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, OpenURLPassesOnlyWebAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The entry with an explicit length of 22 holds the 21 characters up to the last slash plus
    // the NUL. Built from the bare literal, the string would end before the NUL and become an
    // acceptable address.
    const Case cases[] = {
        {"http://example.test", true},
        {"https://example.test/", true},
        {"HTTP://EXAMPLE.TEST", true},
        {"hTtPs://example.test/a?b=c&d='e'#f", true},
        {"https://user@example.test:8080/p;q", true},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"http:/example.test", false},
        {"httpx://example.test", false},
        {"ftp://example.test", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.test", false},
        {"-https://example.test", false},
        {" https://example.test", false},
        {"https://example.test/a b", false},
        {"https://example.test/a\tb", false},
        {"https://example.test/\r\nX-Header: y", false},
        {std::string("https://example.test/\0x", 22), false},
        {"https://example.test/\x7f", false},
        {"https://ex\xc3\xa9.test", false},
    };
    std::vector<std::string> opened;
    Application::setURLOpenerForTests([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.url));
        opened.clear();
        // A fresh capture for each case, so the line counts below belong to this address alone.
        LogCapture log;
        EXPECT_EQ(c.accepted, Application::openURL(c.url));
        if (c.accepted) {
            EXPECT_EQ(std::vector<std::string>{c.url}, opened);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(1u, log.lines().size());
            const std::string& line = log.lines()[0];
            EXPECT_NE(std::string::npos, line.find("refused"));
            // The cast matters where char is signed: the bytes 0xc3 and 0xa9 would be negative
            // there and pass for control characters.
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 0x20;
            })) << "the log line must stay one printable line";
        }
    }

    Application::setURLOpenerForTests([](std::string_view) { return false; });
    EXPECT_FALSE(Application::openURL("https://example.test")) << "the opener's failure is the caller's";
}

// A stand-in for xdg-open that writes its parent, its argument count and its arguments
// into a file, so that the test sees exactly what the program was given.
class RecordingOpener {
public:
    explicit RecordingOpener(const ScratchDirectory& dir) : _script(dir / "opener"), _record(dir / "argv") {
        // The record is written under a temporary name and then renamed, so once ran() sees the
        // file it is complete. Parent and count take a line each; the arguments end in NUL, which
        // lets them contain spaces, quotes or newlines.
        ScratchDirectory::write(_script, "#!/bin/sh\n"
                                         "out='" + _record.string() + "'\n"
                                         "{ printf '%s\\n' \"$PPID\" \"$#\"; printf '%s\\0' \"$@\"; } > \"$out.tmp\"\n"
                                         "mv \"$out.tmp\" \"$out\"\n");
        ::chmod(_script.c_str(), 0755);
    }
    const fs::path& program() const { return _script; }
    bool ran() const { return fs::exists(_record); }

    struct Record {
        long parent = 0;
        std::vector<std::string> args;
    };
    // Waits (boundedly) for the opener to have written its record, then takes it.
    Record take() {
        // At most 500 waits of 10 ms, about five seconds. The wait is needed because openURL can
        // return before the script has finished.
        for (int i = 0; i < 500 && !ran(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::istringstream in(ScratchDirectory::read(_record));
        Record r;
        std::size_t count = 0;
        in >> r.parent >> count;
        // Extraction stops at the newline after the count; left in place, it would become the
        // first character of the first argument.
        in.ignore(1);
        for (std::string arg; std::getline(in, arg, '\0');) r.args.push_back(arg);
        EXPECT_EQ(count, r.args.size());
        // Removing the record makes the next take() wait for a new one, and lets ran() tell
        // whether the opener was started again.
        fs::remove(_record);
        return r;
    }

private:
    fs::path _script, _record;
};

bool hasZombieChild() {
    siginfo_t info{};
    // WNOWAIT only looks and leaves the child unreaped. With children that are all still running,
    // WNOHANG makes the call succeed with si_pid at 0, which counts as no zombie.
    if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false; // ECHILD: no child at all
    return info.si_pid != 0;
}

TEST_F(ApplicationTest, OpenerGetsTheAddressAsOneUntouchedArgumentWithoutAShell) {
    ScratchDirectory scratch;
    RecordingOpener opener(scratch);
    Application::setURLOpenerProgram(opener.program());
    // This file appears only if a shell interprets one of the addresses. They use ${IFS} where a
    // command needs a space, since an address with a real space is refused before it reaches the
    // opener.
    const std::string canary = (scratch / "pwned").string();
    const std::string urls[] = {
        "https://example.test/?q='single'&r=\"double\";ls",
        "http://example.test/$(touch${IFS}" + canary + ")",
        "http://example.test/`touch${IFS}" + canary + "`",
        "HTTPS://EXAMPLE.TEST/%20|cat>" + canary + "<x&*?#frag\\",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(Application::openURL(url));
        const auto record = opener.take();
        EXPECT_EQ(std::vector<std::string>{url}, record.args);
        EXPECT_NE(::getpid(), record.parent) << "the opener should have been handed to init";
    }
    // Gives a wrongly evaluated command time to create the file before its absence is taken as
    // proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(canary)) << "something evaluated the address";
    EXPECT_FALSE(hasZombieChild());

    LogCapture log;
    EXPECT_FALSE(Application::openURL("https://example.test/a b; touch " + canary));
    EXPECT_EQ(1u, log.lines().size());
    EXPECT_FALSE(opener.ran());
}

TEST_F(ApplicationTest, OpenURLFailsWhenTheOpenerCannotBeStarted) {
    ScratchDirectory scratch;
    // No chmod here, unlike in RecordingOpener: the file exists but cannot be executed, a
    // different failure from the missing one.
    ScratchDirectory::write(scratch / "not-executable", "#!/bin/sh\n");
    const fs::path programs[] = {scratch / "missing", scratch / "not-executable"};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.string());
        Application::setURLOpenerProgram(program);
        LogCapture log;
        EXPECT_FALSE(Application::openURL("https://example.test"));
        ASSERT_EQ(1u, log.lines().size());
        EXPECT_NE(std::string::npos, log.lines()[0].find("cannot start"));
    }
    // The failed starts must not leave an unreaped child behind either.
    EXPECT_FALSE(hasZombieChild());
}

// The repeated setPaused(true) is no change and reaches nobody. Listener b is removed before the
// resume, so three calls remain: a and b for the pause, then a alone.
TEST_F(ApplicationTest, PauseListenersHearEachChangeOnceInOrder) {
    std::vector<std::pair<char, bool>> heard;
    subscribe([&](bool p) { heard.emplace_back('a', p); });
    const int b = subscribe([&](bool p) { heard.emplace_back('b', p); });

    Application::setPaused(true);
    Application::setPaused(true);
    EXPECT_TRUE(Application::paused());
    Application::unsubscribePause(b);
    Application::setPaused(false);
    EXPECT_FALSE(Application::paused());

    const std::vector<std::pair<char, bool>> expected = {{'a', true}, {'b', true}, {'a', false}};
    EXPECT_EQ(expected, heard);
}

TEST_F(ApplicationTest, ListenersMayResubscribeOrChangeTheStateWhileBeingTold) {
    std::vector<std::pair<char, bool>> heard;
    int b = 0, self = 0;
    // Captures b and self by reference because their ids are assigned only once subscribe returns.
    // During the pause, a removes b before its turn, removes itself and adds c. The newcomer is
    // not told of the change in progress, so c first hears the resume.
    self = subscribe([&](bool p) {
        heard.emplace_back('a', p);
        Application::unsubscribePause(b);
        Application::unsubscribePause(self);
        subscribe([&](bool q) { heard.emplace_back('c', q); });
    });
    b = subscribe([&](bool p) { heard.emplace_back('b', p); });

    Application::setPaused(true);
    Application::setPaused(false);
    const std::vector<std::pair<char, bool>> expected = {{'a', true}, {'c', false}};
    EXPECT_EQ(expected, heard);

    // A listener that undoes the change: nobody may be left believing the undone state.
    bool lastHeardByLater = false;
    // Calls setPaused from inside a notification, before the listener subscribed after it has been
    // told of the pause.
    subscribe([](bool p) {
        if (p) Application::setPaused(false);
    });
    subscribe([&](bool p) { lastHeardByLater = p; });
    // The later listener may hear both changes or neither; what counts is that the last value it
    // holds is not true.
    Application::setPaused(true);
    EXPECT_FALSE(Application::paused());
    EXPECT_FALSE(lastHeardByLater);
}

} // namespace
