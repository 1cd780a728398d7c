// Every way between the game's scenes, driven through the headless runner as a player drives
// the game: taps on the real controls, the back key. A way "behind the fade" covers the
// screen with the loader (opaque 0.1 s before the switch) and opens the next scene 0.5 s
// after the fade began; a way "at once" switches on the next frame.
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace game;

// One frame is 1/60 s of game time. The runner is built with this rate, and the tolerance on the
// moment of the switch is derived from it.
constexpr int kFps = 60;

class SceneFlowTest : public ::testing::Test {
protected:
    // The new store is made active before the game's global state is reset and initialised, so no
    // saved data passes from one run to the next. The fixed seed makes the random choices repeat.
    void SetUp() override {
        store = std::make_shared<engine::MemorySettingsStore>();
        engine::SettingsStore::setActive(store);
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Application::clearQuitRequest();
        engine::Random::seed(3);
        rt = std::make_unique<engine::Runtime>();
        registerGame(*rt);
        // The active services are looked up again at each pump and may be absent, so the callback
        // holds no pointer that a change of services could leave dangling.
        rt->addPlatformPump([] {
            if (auto* services = engine::GameServices::active()) services->pump();
        });
        runner = std::make_unique<app::ScriptRunner>(*rt, kFps);
        Global::ensureInitialised();
    }
    // Taken down in reverse: the runner was built on the runtime and goes before it. The store is
    // detached last, and the fixture's own shared pointer still holds it until the next SetUp
    // replaces it.
    void TearDown() override {
        runner.reset();
        rt.reset();
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Application::clearQuitRequest();
        engine::SettingsStore::setActive(nullptr);
    }
    // An empty name stands for no open scene, which matches none of the scene names in the table.
    std::string open() const { return rt->scenes().empty() ? "" : rt->scenes().front()->name(); }
    // A failed assertion here returns from this helper only; the calling test goes on with its
    // next statement.
    void run(const std::string& script) {
        const auto r = runner->runText(script);
        ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    }
    // The loader is searched among inactive objects too, since it need not be active when no fade
    // is running. The answer -1 for a missing loader or group lies outside the range of an alpha,
    // so it cannot pass for a covered or a clear screen.
    float loaderAlpha() const {
        engine::GameObject* loader = rt->findIncludingInactive("Loader");
        auto* g = loader ? loader->getComponent<engine::CanvasGroup>() : nullptr;
        return g ? g->alpha : -1;
    }

    std::shared_ptr<engine::MemorySettingsStore> store;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<app::ScriptRunner> runner;
};

// A tournament in course at venue 1 for roster entry 0, as the character selection leaves it.
void tournamentInCourse() {
    // The saved values and the live ones must agree: level 1 and roster entry 0 are written to
    // both. The global shared pointer owns the tournament; the data store is handed the plain
    // pointer.
    DataStore::setSavedLevel(1);
    DataStore::setSavedPlayer(0);
    Global::level = 1;
    Global::player1 = Global::getParticipant(0);
    Global::tournament = std::make_shared<Tournament>(1);
    DataStore::setSavedTournament(Global::tournament.get());
}

// The match decided 2-0 by its last point, as the referee plays it.
void decideMatch(engine::Runtime& rt, bool userWins) {
    // The match scene must be open, since the referee is looked up there and used directly. The
    // winner is put at one set and forty, then an out is called with the other player as its
    // participant, so that this single point ends the match.
    auto* referee = rt.find("Referee")->getComponent<Referee>();
    Participant* winner = userWins ? Global::player1 : Global::player2;
    (userWins ? referee->player1SetPoints : referee->player2SetPoints) = 1;
    (userWins ? referee->player1Score : referee->player2Score) = Score::Forty;
    referee->takeAction(RefereeAction::Out, referee->getOtherPlayer(winner), false);
}

// One table drives the whole test. A row prepares the state, opens its scene, readies it by
// script, performs a single action and then checks where and when the game arrives.
TEST_F(SceneFlowTest, EveryWayBetweenScenes) {
    enum class How { Fade, AtOnce };
    struct Row {
        const char* name;
        const char* from;
        std::function<void(engine::Runtime&)> before; // the state the scene opens with
        const char* setUp;                            // script run on the open scene first
        const char* trigger;                          // the player's action
        const char* to;                               // "" : the application quits
        How how;
    };
    const auto none = [](engine::Runtime&) {};
    const auto inCourse = [](engine::Runtime&) { tournamentInCourse(); };
    // Seven rounds won by the user decide the tournament, so its screen opens on the end staging,
    // where Select leads to the main menu instead of a match.
    const auto won = [](engine::Runtime&) {
        tournamentInCourse();
        for (int i = 0; i < 7; ++i) Global::tournament->playRound(true);
    };
    // The match needs both players set: the user comes from the tournament in course, the opponent
    // is taken from the tournament's own participants.
    const auto match = [](engine::Runtime&) {
        tournamentInCourse();
        Global::player2 = Global::tournament->participants[1];
    };
    const char* matchSetUp = "wait 5\n";
    // The lines "decide-win" and "decide-loss" are no commands of the runner. The loop below
    // recognises them at the very start of a trigger and calls decideMatch in their place.
    const Row rows[] = {
        {"Play with no saved game", "menu_main", none, "wait 1\n", "tap Play\n", "menu_selectlocation", How::Fade},
        {"Continue on the panel Play brings up", "menu_main", inCourse, "wait 1\ntap Play\nwait 1\n", "tap Continue\n",
         "menu_tournament", How::Fade},
        {"the main menu's back key quits", "menu_main", none, "wait 1\n", "key escape\n", "", How::AtOnce},
        {"select a venue", "menu_selectlocation", none, "wait 1\n", "tap Select\n", "menu_selectplayer", How::Fade},
        {"the venue screen's back control", "menu_selectlocation", none, "wait 1\n", "tap Back\n", "menu_main", How::Fade},
        {"the venue screen's back key", "menu_selectlocation", none, "wait 1\n", "key escape\n", "menu_main", How::Fade},
        {"select a character", "menu_selectplayer", none, "wait 1\n", "tap Select\n", "menu_tournament", How::Fade},
        {"the character screen's back control", "menu_selectplayer", none, "wait 1\n", "tap Back\n", "menu_selectlocation",
         How::Fade},
        {"the character screen's back key", "menu_selectplayer", none, "wait 1\n", "key escape\n", "menu_selectlocation",
         How::Fade},
        {"select during a tournament", "menu_tournament", inCourse, "wait 1\n", "tap Select\n", "game", How::Fade},
        {"EXIT after the tournament's end", "menu_tournament", won, "wait 4\n", "tap Select\n", "menu_main", How::Fade},
        {"the tournament screen's back key", "menu_tournament", inCourse, "wait 1\n", "key escape\n", "menu_main", How::AtOnce},
        {"continue after a won match", "game", match, matchSetUp, "decide-win\nwait 2\ntap continueWin\n", "menu_tournament",
         How::Fade},
        {"continue after a lost match", "game", match, matchSetUp, "decide-loss\nwait 2\ntap continueWin\n", "menu_main",
         How::Fade},
        {"the pause menu's exit", "game", match, matchSetUp, "tap pause\nwait 1\ntap exit\n", "menu_main", How::Fade},
        {"the back key while paused", "game", match, matchSetUp, "tap pause\nwait 1\nkey escape\n", "menu_main", How::AtOnce},
        {"the back key after the match", "game", match, matchSetUp, "decide-win\nwait 2\nkey escape\n", "menu_main", How::AtOnce},
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The fixture is rebuilt by hand so that a row starts with nothing left by the one before.
        // The pairs stay balanced: the framework made the first SetUp and will make the last
        // TearDown.
        TearDown();
        SetUp();
        // The state must be in place before the scene is loaded, because the scene is staged from
        // it as it opens.
        r.before(*rt);
        rt->loadSceneNow(r.from);
        run(r.setUp);
        ASSERT_EQ(open(), r.from);
        // The trigger's last line is the action itself; what comes before it readies it.
        std::string trigger = r.trigger;
        // Searching from size - 2 skips the final newline. For "tap pause\nwait 1\ntap exit\n", 26
        // characters long, the search finds the newline at 16: ready is "tap pause\nwait 1\n" and
        // action is "tap exit\n". A trigger of one line has no earlier newline and leaves ready
        // empty.
        const std::size_t cut = trigger.rfind('\n', trigger.size() - 2);
        const std::string ready = cut == std::string::npos ? "" : trigger.substr(0, cut + 1);
        const std::string action = cut == std::string::npos ? trigger : trigger.substr(cut + 1);
        for (const char* decide : {"decide-win\n", "decide-loss\n"})
            if (ready.rfind(decide, 0) == 0) {
                // The prefix is cut off once it is acted on, so that "decide-win\nwait 2\n" leaves
                // just "wait 2\n" for the runner.
                decideMatch(*rt, std::string(decide) == "decide-win\n");
                run(ready.substr(std::string(decide).size()));
            }
        if (ready.rfind("decide-", 0) != 0) run(ready);
        // The preparation alone must not have left the scene, or the timing below would measure
        // the wrong change.
        ASSERT_EQ(open(), r.from);

        run(action);
        const double began = rt->time().time; // the frame the action took effect
        // No scene opens after a quit, so the request itself is checked and the row ends here.
        if (!*r.to) {
            EXPECT_TRUE(engine::Application::quitRequested());
            continue;
        }
        if (r.how == How::AtOnce) {
            run("frames 1\n");
            EXPECT_EQ(open(), r.to);
            continue;
        }
        // Some rows leave from the paused match, so time must be running at its normal rate again
        // before the fade is measured.
        EXPECT_EQ(rt->timeScale(), 1.0f);
        // Opaque 0.1 s before the switch, still on the old scene until 0.5 s have passed.
        while (rt->time().time < began + 0.4 - 1e-6) run("frames 1\n");
        // 0.4 s is 24 frames. The 1e-6 in the loop's bound keeps rounding in the summed time from
        // adding one more.
        EXPECT_EQ(open(), r.from);
        EXPECT_FLOAT_EQ(loaderAlpha(), 1);
        while (open() == r.from && rt->time().time < began + 2) run("frames 1\n");
        // The wait gives up 2 s after the action, so a switch that never comes shows as a wrong
        // scene here, not as an endless loop.
        EXPECT_EQ(open(), r.to);
        // One and a half frames are 0.025 s, so the switch may fall from 0.475 to 0.525 s after
        // the action.
        EXPECT_NEAR(rt->time().time - began, 0.5, 1.5 / kFps);
    }
}

} // namespace
