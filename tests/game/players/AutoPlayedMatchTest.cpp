// A whole match, headless: the user's side played by the autoplayer through the pointer
// path, the opponent by its own rules, every call made by the rally rules from the real
// flight and bounces of the ball. It has to reach its decision.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/players/AutoPlayer.h"
#include "tests/game/players/support/MatchScene.h"

namespace game::testing {
namespace {

class AutoPlayedMatchTest : public MatchScene {
    // The weakest opponent and a practised player: a short match (about two minutes of play).
    void beforeLoad() override {
        Global::player2 = Global::getParticipant(std::string_view("roto2"));
        engine::Random::seed(3);
    }
};

TEST_F(AutoPlayedMatchTest, AMatchReachesItsDecision) {
    std::vector<RefereeCallInfo> calls;
    referee->onCallTaken = [&](const RefereeCallInfo& c) { calls.push_back(c); };
    AutoPlayer autoplayer(*rt, 1.0f);
    while (!gui->matchOver() && rt->time().time < 600) {
        autoplayer.tick();
        rt->frame(kFrame);
    }
    ASSERT_TRUE(gui->matchOver()) << "undecided after " << rt->time().time << " s, " << calls.size() << " calls";

    const bool userWon = gui->_playerWon == Global::player1;
    ASSERT_TRUE(userWon || gui->_playerWon == Global::player2);
    EXPECT_EQ(userWon ? referee->player1SetPoints : referee->player2SetPoints, 2);
    EXPECT_LT(userWon ? referee->player2SetPoints : referee->player1SetPoints, 2);
    // Two sets of at least four points each, every one called on a ball that was played.
    EXPECT_GE(calls.size(), 8u);
    EXPECT_GE(shots.size(), calls.size());
    EXPECT_GT(autoplayer.swipes(), 0);
    for (const RefereeCallInfo& c : calls) {
        EXPECT_NE(c.action, RefereeAction::None);
        EXPECT_TRUE(c.player == Global::player1 || c.player == Global::player2);
    }
    referee->onCallTaken = nullptr;

    // Once the match is over, the back key opens the main menu at once, at normal speed.
    backKey();
    EXPECT_TRUE(sceneOpen("menu_main"));
    EXPECT_FALSE(sceneOpen("game"));
    EXPECT_EQ(rt->timeScale(), 1);
}

} // namespace
} // namespace game::testing
