// The match screen in the real match scene: touches held off until the camera's opening
// ends, the pause menu on the back key, the ways out to the main menu, the call banner, the
// set lights and the application going to the background.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenProbe.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameResources.h"
#include "game/scenes/Scenes.h"
#include "tests/game/players/support/MatchScene.h"

namespace game::testing {
namespace {

class MatchScreenTest : public MatchScene {
protected:
    std::shared_ptr<engine::Sprite> ledOn = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> ledOff = std::make_shared<engine::Sprite>();

    void beforeLoad() override {
        DataStore::setFirstTime(false);
        rt->resources().add("GUI/led_on", ledOn);
        rt->resources().add("GUI/led_off", ledOff);
    }
    static float anchoredY(engine::Button* b) { return b->gameObject().getComponent<engine::RectTransform>()->anchoredPosition.y; }
    float bannerScale() const { return gui->state->transform().localScale().x; }
    void tap(engine::GameObject& control) {
        const glm::vec2 at = *engine::ScreenProbe::uiCentre(control);
        press(at);
        release(at);
    }
    std::size_t indexOf(const std::string& line) const {
        const auto& lines = log.lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return i;
        return lines.size();
    }
};

TEST_F(MatchScreenTest, TouchesAreHeldOffUntilTheCamerasOpeningEnds) {
    ASSERT_TRUE(runUntil([&] { return Escenario::goinstance && Escenario::goinstance->activeSelf(); }, 2));
    frames(30); // well into the camera's opening
    ASSERT_NE(raycaster(), nullptr);
    EXPECT_FALSE(raycaster()->enabled());
    EXPECT_TRUE(log.contains("DISABLE TOUCH"));
    press(ballOnScreen());
    release(ballOnScreen());
    EXPECT_FALSE(log.contains("TOUCH START"));

    ASSERT_TRUE(runUntil([&] { return raycaster()->enabled(); }, 4));
    EXPECT_TRUE(CameraEvents::isGameStarted);
    EXPECT_LT(indexOf("CAMERA -> STARTGAME"), indexOf("ENABLE TOUCH"));
    EXPECT_LT(indexOf("ENABLE TOUCH"), log.lines().size());
    untilUserServe();
    press(ballOnScreen());
    EXPECT_TRUE(player->touchStarted);
}

TEST_F(MatchScreenTest, TheBackKeyPausesWithTheButtonsSlidingInOnRealTime) {
    untilUserServe();
    backKey();
    EXPECT_TRUE(gui->isPaused);
    EXPECT_EQ(rt->timeScale(), 0);
    EXPECT_FALSE(raycaster()->enabled());
    EXPECT_FALSE(gui->fingerTrail->enabled());
    EXPECT_TRUE(gui->continueButton->gameObject().activeSelf());
    EXPECT_TRUE(gui->exit->gameObject().activeSelf());
    const double gameTime = rt->time().time;
    seconds(0.3f);
    EXPECT_LT(anchoredY(gui->continueButton), 640);
    EXPECT_GT(anchoredY(gui->continueButton), 213 - 60); // easeOutBack overshoots a little
    seconds(0.4f);
    EXPECT_FLOAT_EQ(anchoredY(gui->continueButton), 213);
    EXPECT_FLOAT_EQ(anchoredY(gui->exit), 130);
    EXPECT_EQ(rt->time().time, gameTime); // the game stood still meanwhile
    press(ballOnScreen());
    EXPECT_FALSE(player->touchStarted);
    release(ballOnScreen());

    // Continue: the buttons slide back up, the game and the touches go on.
    tap(gui->continueButton->gameObject());
    EXPECT_FALSE(gui->isPaused);
    EXPECT_EQ(rt->timeScale(), 1);
    EXPECT_TRUE(raycaster()->enabled());
    seconds(0.7f);
    EXPECT_FLOAT_EQ(anchoredY(gui->continueButton), 640);
    EXPECT_FLOAT_EQ(anchoredY(gui->exit), 640);
    // Out of sight, the menu is put away and the finger trail draws again.
    EXPECT_FALSE(gui->continueButton->gameObject().activeSelf());
    EXPECT_FALSE(gui->exit->gameObject().activeSelf());
    EXPECT_TRUE(gui->fingerTrail->enabled());

    // The back key while paused leaves for the main menu at once (in the same frame, so
    // without the fade), at normal speed.
    backKey();
    ASSERT_TRUE(gui->isPaused);
    EXPECT_FALSE(sceneOpen("menu_main"));
    backKey();
    EXPECT_TRUE(sceneOpen("menu_main"));
    EXPECT_FALSE(sceneOpen("game"));
    EXPECT_EQ(rt->timeScale(), 1);
}

// A pause asked for while the venue still loads stops game time; the match comes up all the
// same, and lifts it.
TEST_F(MatchScreenTest, APauseAskedForWhileTheVenueLoadsIsLiftedWhenTheMatchComesUp) {
    frames(3);
    ASSERT_FALSE(Escenario::goinstance && Escenario::goinstance->activeSelf());
    backKey();
    ASSERT_TRUE(gui->isPaused);
    ASSERT_EQ(rt->timeScale(), 0);
    EXPECT_TRUE(runUntil([&] { return Escenario::goinstance && Escenario::goinstance->activeSelf(); }, 2));
    EXPECT_FALSE(gui->isPaused);
    EXPECT_EQ(rt->timeScale(), 1);
    untilUserServe();
}

// Pausing stops the loader's fade; the overlay must not stay half drawn above the game and
// the pause menu, taking their touches.
TEST_F(MatchScreenTest, APauseDuringTheLoadersFadeLeavesNoOverlayBehind) {
    ASSERT_TRUE(runUntil([&] { return Escenario::goinstance && Escenario::goinstance->activeSelf(); }, 2));
    frames(6); // 0.1 s into the 0.4 s fade
    ASSERT_TRUE(gui->Loader->activeSelf());
    backKey();
    EXPECT_FALSE(gui->Loader->activeSelf());
    seconds(0.7f);
    tap(gui->continueButton->gameObject());
    EXPECT_FALSE(gui->isPaused);
    untilUserServe();
    press(ballOnScreen());
    EXPECT_TRUE(player->touchStarted);
}

TEST_F(MatchScreenTest, TheBackKeyAfterTheMatchOpensTheMainMenuAtOnce) {
    untilUserServe();
    gui->win(Global::player2);
    backKey();
    EXPECT_TRUE(sceneOpen("menu_main"));
    EXPECT_FALSE(sceneOpen("game"));
    EXPECT_EQ(rt->timeScale(), 1);
}

// The call banner grows over 0.5 s of real time, even while the game is paused, and shrinks
// 1.5 s of game time after the call.
TEST_F(MatchScreenTest, TheCallBannerGrowsOnRealTimeAndShrinksLater) {
    untilUserServe();
    press(ballOnScreen());
    release(ballOnScreen()); // the soft ball lands on the user's own half
    ASSERT_TRUE(untilCalls(1, 3));
    EXPECT_TRUE(gui->state->gameObject().activeSelf());
    EXPECT_EQ(gui->state->text, "FAULT");
    EXPECT_LT(bannerScale(), 0.2f);
    backKey(); // paused
    seconds(0.2f);
    EXPECT_GT(bannerScale(), 0.2f);
    EXPECT_LT(bannerScale(), 1.2f);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(bannerScale(), 1);
    seconds(3);
    EXPECT_FLOAT_EQ(bannerScale(), 1); // the hide waits for game time
    tap(gui->continueButton->gameObject());
    ASSERT_FALSE(gui->isPaused);
    ASSERT_TRUE(runUntil([&] { return bannerScale() < 1; }, 1.6f));
    seconds(0.25f);
    EXPECT_FLOAT_EQ(bannerScale(), 0);
    EXPECT_TRUE(gui->state->gameObject().activeSelf());
}

TEST_F(MatchScreenTest, ABannerShownTwiceIsShrunkByTheFirstHide) {
    untilUserServe();
    gui->ShowState("IN");
    seconds(1);
    gui->ShowState("OUT");
    seconds(0.5f + 0.3f); // 1.5 s after the first, and the 0.2 s of the shrink
    EXPECT_EQ(gui->state->text, "OUT");
    EXPECT_FLOAT_EQ(bannerScale(), 0);
}

TEST_F(MatchScreenTest, SetLightsShowTheSetsWon) {
    struct Case {
        int player, sets;
        std::vector<bool> lit; // the board's lights, in order
    };
    const Case cases[] = {{1, 0, {false, false}}, {1, 1, {true, false}}, {1, 2, {true, true}}, {1, 5, {true, true}},
                          {2, 1, {true, false}},  {2, 0, {false, false}}};
    untilUserServe();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << ", " << c.sets << " sets");
        gui->setPlayerSets(1, 0);
        gui->setPlayerSets(2, 0);
        gui->setPlayerSets(c.player, c.sets);
        engine::GameObject* board = c.player == 1 ? gui->score_player : gui->score_opponent;
        engine::GameObject* other = c.player == 1 ? gui->score_opponent : gui->score_player;
        std::vector<engine::Image*> lights, otherLights;
        board->findChild("Points")->getComponentsInChildren(lights, true);
        other->findChild("Points")->getComponentsInChildren(otherLights, true);
        ASSERT_EQ(lights.size(), c.lit.size());
        for (std::size_t i = 0; i < lights.size(); ++i) EXPECT_EQ(lights[i]->sprite, c.lit[i] ? ledOn : ledOff) << "light " << i;
        for (engine::Image* light : otherLights) EXPECT_EQ(light->sprite, ledOff);
    }
}

// Back from the background, a match in progress is always shown paused; going to the
// background lifts a pause; a decided match is left alone.
TEST_F(MatchScreenTest, TheApplicationComingBackShowsTheMatchPaused) {
    struct Case {
        const char* name;
        bool pausedBefore, over, background;
        bool pausedAfter;
    };
    const Case cases[] = {
        {"to the background while playing", false, false, true, false},
        {"back while playing", false, false, false, true},
        {"to the background while paused", true, false, true, false},
        {"back while paused", true, false, false, true},
        {"back after the match", false, true, false, false},
    };
    untilUserServe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (gui->isPaused != c.pausedBefore) gui->toggleMenuPause();
        if (c.over) gui->win(Global::player1);
        rt->notifyApplicationPause(c.background);
        EXPECT_EQ(gui->isPaused, c.pausedAfter);
        EXPECT_EQ(rt->timeScale() == 0, c.pausedAfter && !c.over);
    }
}

// A build whose match has nowhere to go: every way out is refused before anything changes,
// so the player is never left frozen behind the loading picture or with the match running
// on behind the pause menu.
class MatchWithoutMenusTest : public MatchScreenTest {
protected:
    void registerScenes(engine::Runtime& runtime) override {
        registerGameResources(runtime);
        runtime.registerScene("game", buildGameScene);
        runtime.registerScene("field", buildFieldScene);
    }
};

TEST_F(MatchWithoutMenusTest, AWayOutToAMissingSceneChangesNothing) {
    enum class Way { PauseExit, BackWhilePaused, ContinueWon, BackAfterMatch };
    struct Case {
        const char* name;
        bool paused, won;
        Way way;
    };
    const Case cases[] = {
        {"the pause menu's exit", true, false, Way::PauseExit},
        {"the back key while paused", true, false, Way::BackWhilePaused},
        {"continue after a won match", false, true, Way::ContinueWon},
        {"the back key after the match", false, true, Way::BackAfterMatch},
    };
    untilUserServe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.won && !gui->matchOver()) {
            if (gui->isPaused) gui->toggleMenuPause();
            gui->win(Global::player1);
            seconds(4);
        }
        if (c.paused && !gui->isPaused) gui->toggleMenuPause();
        seconds(0.8f); // the pause menu's buttons in place
        const float timeScale = rt->timeScale();
        log.clear();
        if (c.way == Way::PauseExit) tap(gui->exit->gameObject());
        else if (c.way == Way::ContinueWon) gui->onContinueWin();
        else backKey();
        seconds(1);
        EXPECT_TRUE(sceneOpen("game"));
        EXPECT_EQ(rt->timeScale(), timeScale);
        EXPECT_EQ(gui->isPaused, c.paused);
        EXPECT_FALSE(gui->Loader->activeSelf());
        EXPECT_EQ(log.count("no scene \""), 1u);
    }
}

// Once Exit has been tapped the match is on its way out behind the loader. Neither the back
// key nor the application going away and back may open the pause menu then: it would stop
// game time under the overlay, and the way out (a call in game time) would never come.
class MatchLeftTest : public MatchScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(MatchLeftTest, NothingPausesTheMatchOnceItIsBeingLeft) {
    untilUserServe();
    backKey();
    ASSERT_TRUE(gui->isPaused);
    frames(60); // the buttons slide in on real time
    tap(gui->exit->gameObject());
    ASSERT_EQ(rt->timeScale(), 1) << "Exit did not take the tap";
    frames(3);
    switch (GetParam()) {
    case 0: rt->notifyApplicationPause(true); rt->notifyApplicationPause(false); break;
    case 1: rt->notifyApplicationPause(true); frames(2); backKey(); rt->notifyApplicationPause(false); break;
    default: rt->notifyApplicationPause(true); frames(2); rt->notifyApplicationPause(false); backKey(); break;
    }
    EXPECT_TRUE(runUntil([&] { return sceneOpen("menu_main"); }, 3)) << "the way out never came";
    EXPECT_EQ(rt->timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, MatchLeftTest, ::testing::Values(0, 1, 2));

} // namespace
} // namespace game::testing
