// The end screen in the window, after a won and after a lost match: the result line over a
// darkened, slow-motion scene. Each test also leaves its screenshot in the build folder
// (end-screen-win.png, end-screen-lose.png).
#if defined(QT_HAVE_WINDOW)

#include "WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"
#include "game/presentation/GameGUI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine_test::WindowedGame;

class EndScreenTest : public ::testing::TestWithParam<bool> {};

TEST_P(EndScreenTest, ShowsTheResultOverTheSlowedMatch) {
    const bool userWins = GetParam();
    WindowedGame game;
    if (!game.open()) GTEST_SKIP() << "no display: " << game.error();
    game.loadMatch(1);
    ASSERT_TRUE(game.runUntilPlay());
    auto& rt = game.runtime();
    auto* referee = rt.find("Referee")->getComponent<game::Referee>();
    auto* gui = rt.find("GameGUI")->getComponent<game::GameGUI>();
    // The last point of a 2-0 match.
    game::Participant* winner = userWins ? game::Global::player1 : game::Global::player2;
    (userWins ? referee->player1SetPoints : referee->player2SetPoints) = 1;
    (userWins ? referee->player1Score : referee->player2Score) = game::Score::Forty;
    referee->takeAction(game::RefereeAction::Out, referee->getOtherPlayer(winner), false);
    ASSERT_TRUE(gui->matchOver());
    game.hurry(60 * 3); // the end screen's fade, the camera's flight
    EXPECT_NEAR(rt.timeScale(), 0.04f, 1e-4f);

    const std::string file = std::string(QT_TEST_BINARY_DIR) + (userWins ? "/end-screen-win.png" : "/end-screen-lose.png");
    EXPECT_TRUE(game.renderer().screenshot(file));

    // The result line: bright yellow text in its rectangle.
    const auto picture = game.picture();
    ASSERT_GT(picture.width, 0);
    const engine::Rect r = rt.findIncludingInactive("wins")->getComponent<engine::RectTransform>()->screenRect();
    const int yellow = picture.count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                                     static_cast<int>(r.y + r.height), [](glm::vec4 c) { return c.x > 200 && c.y > 170 && c.z < 110; });
    EXPECT_GT(yellow, 400) << "the result line " << (userWins ? "You Win!" : "You Lose") << " is not drawn";
    // Beside it, the scene is darkened by the end screen's shade.
    const glm::vec4 corner = picture.around({picture.width * 0.5f, picture.height * 0.04f}, 6);
    EXPECT_LT(corner.x + corner.y + corner.z, 3 * 200.0f);
}

INSTANTIATE_TEST_SUITE_P(Results, EndScreenTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("AfterAWin") : std::string("AfterALoss"); });

} // namespace

#endif
