// The automation runner's script language: commands that work, and lines that must stop the
// script with their line number and a clear message.
#include "app/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The runtime is declared before the runner because the runner is built on it: members are made in
// this order and destroyed in the reverse.
struct ScriptRunnerTest : ::testing::Test {
    engine::Runtime rt;
    app::ScriptRunner runner{rt, 60};
    void SetUp() override {
        // The scene is as small as the commands allow: a name for expect-scene and a label for
        // expect-text. The label has text but no control, which is what the refused "tap Title"
        // relies on.
        rt.registerScene("menu", [](engine::Scene& s) {
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            auto& label = s.createObject("Title", &canvas);
            label.addComponent<engine::RectTransform>();
            label.addComponent<engine::Text>().text = "Quobble Tennis";
        });
        rt.loadSceneNow("menu");
    }
};

// The comment and the blank line cost no time: 0.5 s of waiting and 30 frames at 60 a second make
// the 1.0 s checked at the end.
TEST_F(ScriptRunnerTest, CommandsRunAndTimePasses) {
    const auto r = runner.runText("# a comment\n\nwait 0.5\nframes 30\nexpect-scene menu\nexpect-text Title Quobble Tennis\nlog hello\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(rt.time().realtimeSinceStartup, 1.0, 1e-3);
}

// Two clocks are compared. The runtime's must advance by 0.25 s, as with a plain wait, while the
// real one shows that the frames were paced. The real time has a lower bound only, so a slow
// machine does not fail the test.
TEST_F(ScriptRunnerTest, WaitRealRunsTheSameFramesAtTheDisplaysPace) {
    const auto begin = std::chrono::steady_clock::now();
    const auto r = runner.runText("wait-real 0.25\n");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(rt.time().realtimeSinceStartup, 0.25, 1e-3);
    EXPECT_GE(seconds, 0.24);
}

TEST_F(ScriptRunnerTest, TheScreenChangesSizeAndTheApplicationGoesAwayAndBack) {
    // The listener keeps the calls in order, so a missing, repeated or swapped notification
    // changes the list.
    struct Listener : engine::Component {
        std::vector<bool> heard;
        void onApplicationPause(bool paused) override { heard.push_back(paused); }
    };
    auto& heard = rt.createObject("Listener").addComponent<Listener>();
    ASSERT_TRUE(runner.runText("resize 640 1136\npause\nresume\n").ok);
    EXPECT_EQ(rt.screenSize(), glm::ivec2(640, 1136));
    EXPECT_EQ(heard.heard, (std::vector<bool>{true, false}));
}

TEST_F(ScriptRunnerTest, QuitStopsTheScriptThere) {
    const auto r = runner.runText("frames 1\nquit\nexpect-scene nowhere\n");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.line, 2);
}

// Lines are counted from 1, and the good lines before the bad one are run first. The last field
// need only occur somewhere in the message.
struct BadLine {
    const char* script;
    int line;
    const char* says;
};

TEST_F(ScriptRunnerTest, BadLinesStopWithTheirNumberAndAMessage) {
    // The limits agree with each other: 86400 s at 60 frames a second are the 5184000 frames
    // allowed. 86400.5 tests just past the edge. A NaN compares false with both bounds, so it
    // needs a row of its own, and 1e39 exceeds the largest float, about 3.4e38.
    const BadLine cases[] = {
        {"frames 1\nfly away\n", 2, "unknown command \"fly\""},
        {"wait soon\n", 1, "wait needs SECONDS"},
        {"wait -1\n", 1, "wait needs SECONDS"},
        {"wait-real 1e9\n", 1, "wait-real needs SECONDS from 0 to 86400"},
        {"press 10\n", 1, "press needs X Y"},
        {"swipe 1 2 3 4\n", 1, "swipe needs X1 Y1 X2 Y2 SECONDS"},
        {"key enter\n", 1, "key knows only \"escape\""},
        {"pause now\n", 1, "pause takes nothing"},
        {"resize 99999 640\n", 1, "resize needs WIDTH HEIGHT, each from 16 to 8192"},
        {"resize 640\n", 1, "resize needs WIDTH HEIGHT"},
        {"frames 2\nexpect-scene game\n", 2, "expected scene \"game\" but \"menu\" is open"},
        {"expect-text Title Something Else\n", 1, "expected \"Title\" to show \"Something Else\" but it shows \"Quobble Tennis\""},
        {"expect-text Nobody Hi\n", 1, "no active object named \"Nobody\""},
        {"tap Nobody\n", 1, "no active object named \"Nobody\""},
        {"tap Title\n", 1, "nothing by the name \"Title\" can be hit"},
        {"screenshot shot.png\n", 1, "no window"},
        {"autoplay\n", 1, "autoplay needs"},
        {"autoplay on 1.5\n", 1, "autoplay needs"},
        {"autoplay maybe\n", 1, "autoplay needs"},
        {"autoplay on 0.5\nwait-scene game 0.5\n", 2, "scene \"game\" did not appear within 0.5 s"},
        {"wait-active Nobody 0.1\n", 1, "object \"Nobody\" did not appear"},
        {"wait-scene\n", 1, "wait-scene needs NAME [SECONDS from 0 to 86400]"},
        {"wait-active Nobody 1e9\n", 1, "wait-active needs NAME [SECONDS from 0 to 86400]"},
        // Numbers a script can hold but a session cannot honour: each would either wrap the
        // frame count (and finish at once) or run for hours.
        {"wait 1e9\n", 1, "wait needs SECONDS from 0 to 86400"},
        {"wait 86400.5\n", 1, "wait needs SECONDS from 0 to 86400"},
        {"wait inf\n", 1, "wait needs SECONDS from 0 to 86400"},
        {"wait nan\n", 1, "wait needs SECONDS from 0 to 86400"},
        {"frames 1\nwait 3e7\n", 2, "wait needs SECONDS from 0 to 86400"},
        {"frames 2147483647\n", 1, "frames needs a count from 0 to 5184000"},
        {"frames -5\n", 1, "frames needs a count from 0 to 5184000"},
        {"swipe 1 2 3 4 1e9\n", 1, "swipe needs X1 Y1 X2 Y2 SECONDS"},
        {"swipe 1 2 3 4 -0.5\n", 1, "swipe needs X1 Y1 X2 Y2 SECONDS"},
        {"press 1e39 2\n", 1, "press needs X Y"},
        // A failed write is a failure, not a silent success.
        {"dump /dev/full\n", 1, "dump: cannot write /dev/full"},
        {"dump /nonexistent-dir/state.json\n", 1, "dump: cannot write"},
    };
    for (const auto& c : cases) {
        // All rows share the fixture's runner and runtime, so a stopped script must leave the
        // runner able to take the next one, with "menu" still open.
        const auto r = runner.runText(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        // The script is printed with each failure, since the loop alone would not tell which row
        // broke.
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << c.script << " said: " << r.message;
    }
}

// A directory exists but holds no script, so it must be refused by what it is; a path that does
// not exist must fail as well.
TEST_F(ScriptRunnerTest, AScriptThatCannotBeReadIsAnError) {
    const auto r = runner.runFile(::testing::TempDir());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("is not a file"), std::string::npos) << r.message;
    EXPECT_FALSE(runner.runFile("/nonexistent/script.txt").ok);
}

// Quotes let a command name an object with a space in it, and they are dropped from the word. A
// line of blanks gives no words at all, not one empty word.
TEST(ScriptTokens, QuotesGroupWords) {
    EXPECT_EQ(app::tokenize("tap \"Referee Chair\" now"), (std::vector<std::string>{"tap", "Referee Chair", "now"}));
    EXPECT_EQ(app::tokenize("   "), std::vector<std::string>{});
}

} // namespace
