// The scene switcher and the log console on a bare runtime: a switch resets the time scale,
// a scene that cannot be opened is refused with nothing changed, two switchers meet and one
// stays; the console shows the newest line, cut when it is too long, while it is enabled.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenConsole.h"
#include "game/screens/ScreenManager.h"

namespace game {
namespace {

// The tests drive a real runtime that knows two scenes, each with one object holding a
// ScreenManager, and start in "here". A call on the switcher is followed by one rt.frame before
// the outcome is read. The switcher pointer belongs to "here", so it must not be used once that
// scene has gone. The console tests build on the same runtime and add one object carrying both a
// Text and a ScreenConsole.
class ScreenFlowTest : public ::testing::Test {
protected:
    ScreenFlowTest() {
        rt.registerScene("here", [](engine::Scene& s) { s.createObject("ScreenManager").addComponent<ScreenManager>(); });
        rt.registerScene("there", [](engine::Scene& s) { s.createObject("ScreenManager").addComponent<ScreenManager>(); });
        rt.loadSceneNow("here");
        switcher = rt.find("ScreenManager")->getComponent<ScreenManager>();
    }
    // Declared before the runtime, so it is built first and destroyed last and is there for the
    // runtime's whole life.
    engine::LogCapture log;
    engine::Runtime rt;
    ScreenManager* switcher = nullptr;
};

TEST_F(ScreenFlowTest, ASwitchFromAFrozenGameOpensTheSceneAtNormalSpeed) {
    rt.setTimeScale(0);
    switcher->changeLevel("there");
    rt.frame(1.0f / 60);
    EXPECT_NE(rt.sceneByName("there"), nullptr);
    EXPECT_EQ(rt.sceneByName("here"), nullptr);
    EXPECT_EQ(rt.timeScale(), 1);
}

TEST_F(ScreenFlowTest, ASceneThatCannotBeOpenedIsRefusedWithNothingChanged) {
    rt.setTimeScale(0);
    EXPECT_FALSE(switcher->canChangeLevel("nowhere"));
    // Drops whatever canChangeLevel may have logged, so the single line counted below comes from
    // changeLevel alone.
    log.clear();
    switcher->changeLevel("nowhere");
    rt.frame(1.0f / 60);
    EXPECT_NE(rt.sceneByName("here"), nullptr);
    EXPECT_EQ(rt.timeScale(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"nowhere\""), std::string::npos);
    EXPECT_TRUE(switcher->canChangeLevel("there"));
}

TEST_F(ScreenFlowTest, TwoSwitchersMeetAndOneStays) {
    rt.createObject("SecondSwitcher").addComponent<ScreenManager>();
    rt.frame(1.0f / 60);
    std::vector<ScreenManager*> all;
    rt.findObjectsOfType(all);
    ASSERT_EQ(all.size(), 1u);
    // The newcomer is the one that stays, so the fixture's switcher pointer must not be used after
    // this frame.
    EXPECT_EQ(all[0]->gameObject().name(), "SecondSwitcher");
}

class ScreenConsoleTest : public ScreenFlowTest {
protected:
    ScreenConsoleTest() {
        auto& o = rt.createObject("Console");
        text = &o.addComponent<engine::Text>();
        console = &o.addComponent<ScreenConsole>();
        rt.frame(1.0f / 60);
    }
    engine::Text* text = nullptr;
    ScreenConsole* console = nullptr;
};

TEST_F(ScreenConsoleTest, ShowsTheNewestLineCutWhenTooLong) {
    const std::string longLine = std::string(3000, 'a') + std::string(3000, 'b');
    engine::Log::debug(longLine);
    rt.frame(1.0f / 60);
    EXPECT_EQ(text->text, longLine.substr(0, ScreenConsole::kKept));
    EXPECT_EQ(console->output, longLine);

    engine::Log::warning("short");
    rt.frame(1.0f / 60);
    // A line that fits gets a newline after it and replaces the earlier text instead of being
    // added to it.
    EXPECT_EQ(text->text, "short\n");
    EXPECT_EQ(ScreenConsole::log, "short\n");

    // Exactly at the limit nothing is cut.
    const std::string limit(ScreenConsole::kLongest - 1, 'c');
    // The newline counts towards the limit: kLongest - 1 characters plus one newline make exactly
    // kLongest.
    engine::Log::debug(limit);
    EXPECT_EQ(ScreenConsole::log.size(), ScreenConsole::kLongest);
}

TEST_F(ScreenConsoleTest, ListensOnlyWhileEnabled) {
    engine::Log::debug("before");
    console->setEnabled(false);
    engine::Log::debug("while disabled");
    // Read without a frame in between, because log changes during the debug call itself; the text
    // is checked only after a frame.
    EXPECT_EQ(ScreenConsole::log, "before\n");
    console->setEnabled(true);
    engine::Log::debug("after");
    rt.frame(1.0f / 60);
    EXPECT_EQ(text->text, "after\n");
}

} // namespace
} // namespace game
