// The main menu in the window, at the game's own shape and at 4:3: the green Play control and
// the white title are drawn where the layout puts them, and the credits come up over the
// menu, which the loading picture covers at half strength. Each run leaves its screenshots in the build folder
// (main-menu-WxH.png, main-menu-credits-WxH.png).
#if defined(QT_HAVE_WINDOW)

#include "WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenProbe.h"
#include "game/match/Global.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine_test::Picture;
using engine_test::WindowedGame;

int countIn(const Picture& p, const engine::Rect& r, bool (*match)(glm::vec4)) {
    return p.count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height),
                   match);
}
bool green(glm::vec4 c) { return c.y > 150 && c.x < 190 && c.z < 130; }
bool white(glm::vec4 c) { return c.x > 225 && c.y > 225 && c.z > 225; }

class MainMenuWindowTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(MainMenuWindowTest, ShowsTheMenuAndTheCreditsOverIt) {
    const glm::ivec2 size = GetParam();
    WindowedGame game;
    if (!game.open(size.x, size.y)) GTEST_SKIP() << "no display: " << game.error();
    auto& rt = game.runtime();
    rt.loadSceneNow("menu_main");
    game.hurry(60);
    const std::string tag = std::to_string(size.x) + "x" + std::to_string(size.y);
    EXPECT_TRUE(game.renderer().screenshot(std::string(QT_TEST_BINARY_DIR) + "/main-menu-" + tag + ".png"));

    Picture menu = game.picture();
    ASSERT_EQ(menu.width, size.x);
    const engine::Rect play = rt.find("Play")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GT(countIn(menu, play, green), play.width * play.height * 0.4f) << "the Play control is not drawn";
    const engine::Rect title = rt.find("Quobble")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GT(countIn(menu, title, white), title.width * title.height * 0.12f) << "the title is not drawn";

    const glm::vec2 credits = *engine::ScreenProbe::uiCentre(*rt.find("Credits"));
    rt.input().pointerDown(credits);
    game.frames(1);
    rt.input().pointerUp(credits);
    game.hurry(45);
    EXPECT_TRUE(game.renderer().screenshot(std::string(QT_TEST_BINARY_DIR) + "/main-menu-credits-" + tag + ".png"));
    Picture shown = game.picture();
    // The Achievements control at the corner, outside the credits, is under the half-drawn
    // loading picture now.
    const glm::vec2 corner = *engine::ScreenProbe::uiCentre(*rt.find("Achievements"));
    const glm::vec4 before = menu.around(corner, 8), after = shown.around(corner, 8);
    EXPECT_GT(glm::length(glm::vec3(after) - glm::vec3(before)), 40.0f);
    // The credits' title, bright yellow over the dark panel.
    const engine::Rect heading = rt.find("Creditos")->findChild("Title")->getComponent<engine::RectTransform>()->screenRect();
    const int yellow = countIn(shown, heading, [](glm::vec4 c) { return c.x > 200 && c.y > 170 && c.z < 110; });
    EXPECT_GT(yellow, heading.width * heading.height * 0.08f) << "the credits are not drawn";
    game::Global::resetForTests();
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuWindowTest, ::testing::Values(glm::ivec2(1136, 640), glm::ivec2(1024, 768)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

} // namespace

#endif
