// The two selection screens in a window: the 3-D window's picture lands inside the layout's
// framed window (the court's grass for the first venue, the finger's skin for the first
// character), at the reference size and on 19.5:9 and 4:3 screens. Each case leaves its
// screenshot in the build folder (carousel-<scene>-<width>x<height>.png).
#if defined(QT_HAVE_WINDOW)

#include "WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using engine_test::WindowedGame;

bool grass(glm::vec4 c) { return c.y > c.x + 25 && c.y > c.z + 25; }
bool skinTone(glm::vec4 c) { return c.x > 150 && c.x > c.y + 15 && c.y > c.z; }
bool gold(glm::vec4 c) { return c.x > 170 && c.y > 110 && c.z < 110; }

class CarouselScreenTest : public ::testing::TestWithParam<std::tuple<const char*, int, int>> {};

TEST_P(CarouselScreenTest, TheModelIsDrawnInsideTheFramedWindow) {
    const auto [scene, width, height] = GetParam();
    WindowedGame game;
    if (!game.open(width, height)) GTEST_SKIP() << "no display: " << game.error();
    game.runtime().loadSceneNow(scene);
    game.hurry(45); // past the opening fade
    const std::string file = std::string(QT_TEST_BINARY_DIR) + "/carousel-" + scene + "-" + std::to_string(width) + "x" +
                             std::to_string(height) + ".png";
    EXPECT_TRUE(game.renderer().screenshot(file));

    const auto picture = game.picture();
    ASSERT_EQ(picture.width, width);
    const engine::Rect w = game.runtime().find("Window")->getComponent<engine::RectTransform>()->screenRect();
    const bool venue = std::string(scene) == "menu_selectlocation";
    // The model fills the middle of the window...
    const int x0 = static_cast<int>(w.x + w.width * 0.35f), x1 = static_cast<int>(w.x + w.width * 0.65f);
    const int y0 = static_cast<int>(w.y + w.height * 0.3f), y1 = static_cast<int>(w.y + w.height * 0.7f);
    const int model = picture.count(x0, y0, x1, y1, venue ? grass : skinTone);
    EXPECT_GT(model, (x1 - x0) * (y1 - y0) / 8) << (venue ? "no court" : "no finger") << " in the window";
    // ...and nothing of it shows beyond the frame, which is drawn round the window.
    const int frame = picture.count(static_cast<int>(w.x) - 12, static_cast<int>(w.y + w.height * 0.3f), static_cast<int>(w.x) - 4,
                                    static_cast<int>(w.y + w.height * 0.7f), gold);
    EXPECT_GT(frame, 8 * static_cast<int>(w.height * 0.4f) / 2);
    const engine::Rect arrow = game.runtime().find("Previous")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_EQ(picture.count(0, y0, static_cast<int>(arrow.x) - 4, y1, venue ? grass : skinTone), 0);
}

std::string caseName(const ::testing::TestParamInfo<CarouselScreenTest::ParamType>& info) {
    const auto [scene, width, height] = info.param;
    return std::string(std::string(scene) == "menu_selectlocation" ? "Venues" : "Characters") + "At" + std::to_string(width) + "x" +
           std::to_string(height);
}

INSTANTIATE_TEST_SUITE_P(Screens, CarouselScreenTest,
                         ::testing::Combine(::testing::Values("menu_selectlocation", "menu_selectplayer"), ::testing::Values(1136),
                                            ::testing::Values(640)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(NineteenAndAHalfByNine, CarouselScreenTest,
                         ::testing::Combine(::testing::Values("menu_selectlocation", "menu_selectplayer"), ::testing::Values(1560),
                                            ::testing::Values(720)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(FourByThree, CarouselScreenTest,
                         ::testing::Combine(::testing::Values("menu_selectlocation", "menu_selectplayer"), ::testing::Values(1024),
                                            ::testing::Values(768)),
                         caseName);

} // namespace

#endif
