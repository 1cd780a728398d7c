#pragma once
// The game in a window: opens it, puts the OpenGL ES 3 renderer in the runtime (which
// then shows every frame it draws), and runs the windowed loop: take the events, step one
// frame with the real time since the last one (clamped, so a stall does not fast-forward
// the game), show it. A --script plays in the window too, with `screenshot` available.

#include "app/FrameLoop.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Runtime;
class GlfwWindow;
class GLRenderBackend;
} // namespace engine

namespace app {

class WindowApp {
public:
    // The longest frame time the game is stepped with.
    static constexpr float kMaxFrameSeconds = FrameLoop::kMaxFrameSeconds;

    struct Options {
        bool visible = true;
        bool vsync = true;
        std::string quality; // the renderer's tier: empty for the player's setting (GLRenderSettings)
    };

    // Null, with the reason in `error`, when no window can be opened (no display).
    static std::unique_ptr<WindowApp> open(engine::Runtime& runtime, const std::filesystem::path& resourceDirectory, int width,
                                           int height, std::string& error);
    static std::unique_ptr<WindowApp> open(engine::Runtime& runtime, const std::filesystem::path& resourceDirectory, int width,
                                           int height, const Options& options, std::string& error);
    // Gives the runtime back a null renderer before the window and its context go.
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Until the window is closed or the game quits; the process's exit code.
    int run();
    // Plays an automation script in the window; the exit code as in the headless runner.
    int runScript(const std::string& path, int fps);
    bool screenshot(const std::string& pngPath);
    // Called after each frame the loop or a script runs, with the time on the window's clock.
    using AfterFrame = void (*)(void* context, double nowSeconds);
    void setAfterFrame(AfterFrame afterFrame, void* context);

    engine::GlfwWindow& window() { return *_window; }
    engine::GLRenderBackend& renderer() { return *_renderer; }

private:
    WindowApp(engine::Runtime& runtime, std::unique_ptr<engine::GlfwWindow> window, const std::filesystem::path& fonts,
              const std::string& quality);

    engine::Runtime& _runtime;
    std::unique_ptr<engine::GlfwWindow> _window;
    engine::GLRenderBackend* _renderer = nullptr; // owned by the runtime
    AfterFrame _afterFrame = nullptr;
    void* _afterFrameContext = nullptr;
};

} // namespace app
