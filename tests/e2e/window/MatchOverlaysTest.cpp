// The match's overlays in the real window at the landscape shapes phones come in (16:9,
// 4:3, 19.5:9), read back from the frames: the loader's ball round, not stretched; the
// pause menu's title over a dimmed match; no pause control on the end screen. Each case
// leaves its screenshots in the build folder (overlay-loader-WxH.png, overlay-pause-WxH.png,
// overlay-end-WxH.png).
#if defined(QT_HAVE_WINDOW)

#include "tests/e2e/window/WindowedGame.h"

#include "engine/core/GameObject.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"
#include "game/presentation/GameGUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using engine_test::Picture;
using engine_test::WindowedGame;

// The test's parameter. googletest finds PrintTo through the argument's type and shows "1136 x
// 640" in failures instead of raw bytes.
struct Size {
    int width, height;
    friend void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
};

class MatchOverlaysTest : public testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (!game.open(GetParam().width, GetParam().height)) GTEST_SKIP() << "no display: " << game.error();
    }
    // The size is part of the file name, as in overlay-pause-1024x768.png, so the three shapes
    // don't overwrite each other's pictures.
    void shoot(const std::string& what) {
        const std::string file = std::string(QT_TEST_BINARY_DIR) + "/overlay-" + what + "-" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(game.renderer().screenshot(file));
    }
    // Looks among inactive objects too, and gives a default Rect when the object or its
    // RectTransform is missing.
    engine::Rect rectOf(const char* name) {
        engine::GameObject* o = game.runtime().findIncludingInactive(name);
        auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr;
        return r ? r->screenRect() : engine::Rect{};
    }
    static int count(const Picture& p, const engine::Rect& r, bool (*match)(glm::vec4)) {
        return p.count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height),
                       match);
    }
    // The sum of red, green and blue, without alpha. It is not divided by three because only the
    // ratio of two such sums is used.
    static float brightness(const Picture& p, glm::vec2 at) {
        const glm::vec4 c = p.around(at, 8);
        return c.x + c.y + c.z;
    }
    WindowedGame game;
};

// Red and blue are measured against green, so lit and shaded parts of the ball both match. At
// green 200, red must lie between 110 and 230 and blue below 120.
bool tennisBall(glm::vec4 c) { return c.y > 120 && c.x > 0.55f * c.y && c.x < 1.15f * c.y && c.z < 0.6f * c.y; }
bool yellow(glm::vec4 c) { return c.x > 200 && c.y > 160 && c.z < 110; }
bool orange(glm::vec4 c) { return c.x > 190 && c.y > 70 && c.y < 180 && c.z < 90; }

TEST_P(MatchOverlaysTest, TheLoaderThePauseMenuAndTheEndScreenLookRight) {
    const Size size = GetParam();
    game.loadMatch(1);
    // One frame only: the loader has to be captured before runUntilPlay takes the match past it.
    game.frames(1);
    const Picture loader = game.picture();
    ASSERT_EQ(loader.width, size.width);
    ASSERT_EQ(loader.height, size.height);
    shoot("loader");
    // The ball's bounding box: as wide as it is high, whatever the window's shape.
    int x0 = loader.width, x1 = -1, y0 = loader.height, y1 = -1;
    // The box starts inside out, so the first matching pixel sets all four edges. If none matches,
    // x1 stays -1 and the assertion after the loop ends the test.
    for (int y = 0; y < loader.height; ++y)
        for (int x = 0; x < loader.width; ++x)
            if (tennisBall(loader.at(x, y))) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GT(x1, x0);
    // A box of 104 x 100 gives 1.04 and passes; one of 110 x 100 gives 1.10 and fails.
    EXPECT_NEAR(static_cast<double>(x1 - x0) / (y1 - y0), 1.0, 0.06) << "the ball spans " << x1 - x0 << " x " << y1 - y0;

    ASSERT_TRUE(game.runUntilPlay());
    auto* gui = game.runtime().find("GameGUI")->getComponent<game::GameGUI>();
    // This rectangle and the picture below serve again later: the rectangle to look for the
    // control on the end screen, the picture as the brightness to compare the paused court with.
    const engine::Rect pause = rectOf("pause");
    const Picture playing = game.picture();
    EXPECT_GT(count(playing, pause, orange), static_cast<int>(pause.width * pause.height * 0.3f)) << "no pause control while playing";

    gui->toggleMenuPause();
    game.hurry(45); // the buttons slide in over 0.6 s
    const Picture paused = game.picture();
    shoot("pause");
    const engine::Rect title = rectOf("Title");
    EXPECT_GT(count(paused, title, yellow), 1500) << "the title PAUSED is not drawn";
    // The court beside the menu, darker than while playing.
    for (const glm::vec2 at : {glm::vec2(size.width * 0.12f, size.height * 0.25f), glm::vec2(size.width * 0.88f, size.height * 0.25f)})
        EXPECT_LT(brightness(paused, at), 0.6f * brightness(playing, at)) << "at " << at.x << ", " << at.y;
    // Closes the menu again, so that the match is decided and the end screen captured without it.
    gui->toggleMenuPause();
    game.hurry(45);

    // The last point of a 2-0 win.
    auto* referee = game.runtime().find("Referee")->getComponent<game::Referee>();
    // With one set won and the score at forty, a single point decides the match. The player handed
    // to takeAction is the one who loses that point, hence player2.
    referee->player1SetPoints = 1;
    referee->player1Score = game::Score::Forty;
    referee->takeAction(game::RefereeAction::Out, game::Global::player2, false);
    // No frame runs in between, so takeAction itself has to end the match.
    ASSERT_TRUE(gui->matchOver());
    game.hurry(60 * 3);
    const Picture end = game.picture();
    shoot("end");
    // The rectangle dates from play, so it still marks the control's place once the control is
    // hidden. Up to 19 orange pixels from the scene behind are tolerated.
    EXPECT_LT(count(end, pause, orange), 20) << "the pause control shows on the end screen";
}

// The ratios are about 1.78, 1.33 and 2.17. Test names allow no spaces, so the generator writes
// "1136x640" where PrintTo writes "1136 x 640".
INSTANTIATE_TEST_SUITE_P(Shapes, MatchOverlaysTest, testing::Values(Size{1136, 640}, Size{1024, 768}, Size{1560, 720}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

} // namespace

#endif
