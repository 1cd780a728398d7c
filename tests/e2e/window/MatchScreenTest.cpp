// What a player sees of a match in the real window, read back from screenshots: the
// venue's court where the court lies, the referee's call in the banner's place, and the
// score boards at the same place and proportion of the screen at two window sizes.
#if defined(QT_HAVE_WINDOW)

#include "tests/e2e/window/WindowedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"
#include "game/match/RefereeAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

using engine_test::Picture;
using engine_test::WindowedGame;

namespace {

glm::vec3 chroma(glm::vec4 c) {
    const float sum = c.x + c.y + c.z;
    return sum > 0 ? glm::vec3(c) / sum : glm::vec3(1.0f / 3);
}

glm::vec4 meanColour(const engine::Texture& t) {
    const std::vector<std::uint8_t>& px = t.loadPixels(); // drawn already: the GPU has the only copy
    glm::dvec4 sum(0);
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) sum += glm::dvec4(px[i], px[i + 1], px[i + 2], px[i + 3]);
    return glm::vec4(sum / static_cast<double>(px.size() / 4));
}

engine::Rect screenRectOf(engine::Runtime& rt, const char* name) {
    engine::GameObject* o = rt.findIncludingInactive(name);
    auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr;
    return r ? r->screenRect() : engine::Rect{};
}

bool yellow(glm::vec4 c) { return c.x > 200 && c.y > 160 && c.z < 110; }

class WindowMatchScreenTest : public testing::Test {
protected:
    void SetUp() override {
        if (!game.open()) GTEST_SKIP() << "no display: " << game.error();
    }
    WindowedGame game;
};

class CourtColourTest : public WindowMatchScreenTest, public testing::WithParamInterface<int> {};

TEST_P(CourtColourTest, TheVenuesSurfaceShowsWhereTheCourtProjects) {
    const int venue = GetParam();
    game.loadMatch(venue);
    ASSERT_TRUE(game.runUntilPlay());
    // Through the screenshot file, as a script takes it: the PNG must hold the frame.
    const std::filesystem::path png = std::filesystem::temp_directory_path() / ("court-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(game.renderer().screenshot(png.string()));
    auto shot = engine::loadTexture(png);
    std::filesystem::remove(png);
    ASSERT_TRUE(shot);
    const Picture frame = game.picture();
    ASSERT_EQ(shot->width, frame.width);
    ASSERT_EQ(shot->height, frame.height);
    EXPECT_EQ(shot->pixels, frame.rgba);
    Picture picture{shot->width, shot->height, shot->pixels};

    auto skin = game.runtime().resources().load<engine::Texture>("nivel" + std::to_string(venue));
    ASSERT_TRUE(skin);
    const glm::vec4 expected = meanColour(*skin);
    engine::Camera* camera = engine::Camera::main(game.runtime());
    ASSERT_NE(camera, nullptr);
    // In the user's half, clear of the lines, the net, and the ball waiting at the serve
    // (on the -x side, and its shadow behind it).
    for (const glm::vec3 world : {glm::vec3(1.3f, 0, 1.5f), glm::vec3(-2.0f, 0, 1.0f), glm::vec3(1.3f, 0, 4.25f)}) {
        SCOPED_TRACE(testing::Message() << "court point " << world.x << ", " << world.z);
        const glm::vec3 s = camera->worldToScreenPoint(world);
        ASSERT_GT(s.z, 0);
        ASSERT_TRUE(s.x >= 0 && s.y >= 0 && s.x < static_cast<float>(picture.width) && s.y < static_cast<float>(picture.height));
        const glm::vec4 seen = picture.around({s.x, s.y}, 3);
        // Light changes how bright the surface looks, not its hue.
        const glm::vec3 d = glm::abs(chroma(seen) - chroma(expected));
        EXPECT_LT(std::max(d.x, std::max(d.y, d.z)), 0.05f) << "seen " << seen.x << " " << seen.y << " " << seen.z << ", texture " << expected.x
                                                             << " " << expected.y << " " << expected.z;
        const float brightness = (seen.x + seen.y + seen.z) / (expected.x + expected.y + expected.z);
        EXPECT_GT(brightness, 0.6f);
        EXPECT_LT(brightness, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Venues, CourtColourTest, testing::Values(1, 3), [](const auto& info) {
    return info.param == 1 ? std::string("Grass") : std::string("Clay");
});

TEST_F(WindowMatchScreenTest, TheRefereesCallShowsInTheBanner) {
    game.loadMatch();
    ASSERT_TRUE(game.runUntilPlay());
    const engine::Rect banner = screenRectOf(game.runtime(), "state"); // hidden until a call
    ASSERT_GT(banner.width, 0);
    auto inBanner = [&](const Picture& p) {
        return p.count(static_cast<int>(banner.x), static_cast<int>(banner.y), static_cast<int>(banner.x + banner.width),
                       static_cast<int>(banner.y + banner.height), yellow);
    };
    // The ball waits for the serve inside the banner's rectangle: its yellow is not the banner's.
    game.runtime().find("Ball")->getComponent<engine::MeshRenderer>()->setEnabled(false);
    game.frames(1);
    const int before = inBanner(game.picture());

    auto* referee = game.runtime().findObjectOfType<game::Referee>();
    ASSERT_NE(referee, nullptr);
    referee->takeAction(game::RefereeAction::Out, game::Global::player2, false);
    game.hurry(40); // the banner's pop-in takes half a second
    const Picture after = game.picture();
    const int lit = inBanner(after);
    EXPECT_LT(before, 50);
    // "OUT" at 96 pixels covers thousands of pixels in the banner's yellow.
    EXPECT_GT(lit, 2000) << "before the call: " << before;
    // Centred in the banner: as much of it left of the middle as right of it.
    const int mid = static_cast<int>(banner.x + banner.width / 2);
    const int left = after.count(static_cast<int>(banner.x), static_cast<int>(banner.y), mid, static_cast<int>(banner.y + banner.height), yellow);
    EXPECT_NEAR(static_cast<double>(left) / lit, 0.5, 0.12);
}

TEST_F(WindowMatchScreenTest, TheScoreBoardsScaleWithTheWindow) {
    ASSERT_TRUE(game.resize(640, 360));
    game.loadMatch();
    ASSERT_TRUE(game.runUntilPlay());
    struct Look {
        engine::Rect board;
        Picture picture;
    };
    auto look = [&] { return Look{screenRectOf(game.runtime(), "score_player"), game.picture()}; };
    const Look small = look();
    ASSERT_TRUE(game.resize(1136, 640));
    const Look large = look();

    ASSERT_EQ(small.picture.width, 640);
    ASSERT_EQ(large.picture.width, 1136);
    const float factor = 1136.0f / 640.0f;
    EXPECT_NEAR(large.board.width, small.board.width * factor, 1.0f);
    EXPECT_NEAR(large.board.height, small.board.height * factor, 1.0f);
    EXPECT_NEAR(large.board.x, small.board.x * factor, 1.0f);
    for (const Look* l : {&small, &large}) {
        SCOPED_TRACE(testing::Message() << "window " << l->picture.width << " x " << l->picture.height);
        const engine::Rect& b = l->board;
        // The board's dark panel at its left end, and the white points ("0") in it.
        const glm::vec4 panel = l->picture.around({b.x + b.width * 0.12f, b.y + b.height * 0.5f}, 1);
        EXPECT_LT(panel.x + panel.y + panel.z, 240.0f);
        EXPECT_GT(panel.z, panel.x);
        const int white = l->picture.count(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.x + b.width),
                                           static_cast<int>(b.y + b.height), [](glm::vec4 c) { return c.x > 220 && c.y > 220 && c.z > 220; });
        EXPECT_GT(white, static_cast<int>(b.width * b.height * 0.03f));
    }
}

} // namespace

#endif
