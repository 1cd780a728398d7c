// The window as the runtime's platform: its framebuffer is the runtime's screen, and going
// to the background (focus lost or iconified) pauses the game once, coming back resumes it
// once, while the focus bounce X11 makes on mapping a window changes nothing.
#if defined(QT_HAVE_WINDOW)

#include "tests/e2e/window/WindowedGame.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/glfw/GlfwWindow.h"

#include <gtest/gtest.h>

#include <vector>

using engine_test::WindowedGame;

namespace {

class PauseProbe : public engine::Component {
public:
    std::vector<bool> heard;
    void onApplicationPause(bool paused) override { heard.push_back(paused); }
};

class GlfwWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!game.open()) GTEST_SKIP() << "no display: " << game.error();
        probe = &game.runtime().createObject("probe").addComponent<PauseProbe>();
        // Start from the foreground whatever the X server did on mapping the window (without a
        // window manager, focus may arrive late or not at all).
        game.window().onFocus(true);
        game.window().onIconify(false);
        game.window().pollEvents();
        game.frames(1);
        if (game.window().inBackground()) GTEST_SKIP() << "the X server keeps the window in the background";
        probe->heard.clear();
        engine::Application::setPaused(false);
        listener = engine::Application::subscribePause([this](bool p) { told.push_back(p); });
    }
    void TearDown() override {
        engine::Application::unsubscribePause(listener);
        engine::Application::setPaused(false);
    }
    WindowedGame game;
    PauseProbe* probe = nullptr;
    int listener = 0;
    std::vector<bool> told;
};

TEST_F(GlfwWindowTest, TheFramebufferIsTheScreen) {
    EXPECT_EQ(game.runtime().screenSize(), game.window().framebufferSize());
    ASSERT_TRUE(game.resize(800, 450));
    EXPECT_EQ(game.window().framebufferSize(), glm::ivec2(800, 450));
    EXPECT_EQ(game.picture().width, 800);
}

TEST_F(GlfwWindowTest, AFocusBounceWithinOnePollChangesNothing) {
    game.window().onFocus(false);
    game.window().onFocus(true);
    game.window().pollEvents();
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(engine::Application::paused());
}

TEST_F(GlfwWindowTest, TheBackgroundPausesOnceAndTheForegroundResumesOnce) {
    engine::GlfwWindow& w = game.window();
    w.onFocus(false);
    w.pollEvents();
    EXPECT_TRUE(engine::Application::paused());
    w.onIconify(true); // still in the background: nothing more to tell
    w.pollEvents();
    w.onFocus(true);   // focused but iconified: still in the background
    w.pollEvents();
    EXPECT_TRUE(w.inBackground());
    w.onIconify(false);
    w.pollEvents();
    EXPECT_FALSE(engine::Application::paused());
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

} // namespace

#endif
