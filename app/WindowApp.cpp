// Built with the window only (QT_HAVE_WINDOW): the headless build has no GL or GLFW.
#if defined(QT_HAVE_WINDOW)

#include "app/WindowApp.h"

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "game/scenes/ScenePreload.h"

#include <cstdio>

namespace app {

std::unique_ptr<WindowApp> WindowApp::open(engine::Runtime& runtime, const std::filesystem::path& resources, int width, int height,
                                           std::string& error) {
    return open(runtime, resources, width, height, Options{}, error);
}

std::unique_ptr<WindowApp> WindowApp::open(engine::Runtime& runtime, const std::filesystem::path& resources, int width, int height,
                                           const Options& o, std::string& error) {
    // The first screen's pictures and music decode while the window and its context come up.
    game::ScenePreload::install(runtime);
    engine::GlfwWindow::Options options;
    options.width = width;
    options.height = height;
    options.visible = o.visible;
    options.vsync = o.vsync;
    auto window = engine::GlfwWindow::open(options, error);
    // Here `error` is whatever the window's own open reported. The runtime's render backend has
    // not been touched yet, though the preload above is already installed.
    if (!window) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<WindowApp>(new WindowApp(runtime, std::move(window), resources / "Fonts", o.quality));
}

WindowApp::WindowApp(engine::Runtime& runtime, std::unique_ptr<engine::GlfwWindow> window, const std::filesystem::path& fonts,
                     const std::string& quality)
    : _runtime(runtime), _window(std::move(window)) {
    engine::GLRenderSettings settings;
    settings.fontDirectory = fonts;
    settings.quality = quality;
    auto renderer = std::make_unique<engine::GLRenderBackend>(settings);
    // Taken before the move below hands ownership to the runtime; the pointer is good until the
    // destructor has the runtime drop its backend.
    _renderer = renderer.get();
    // The lambda captures nothing and gets the window as its context pointer, so the window must
    // outlive any frame the renderer presents.
    _renderer->setPresent([](void* w) { static_cast<engine::GlfwWindow*>(w)->present(); }, _window.get());
    _runtime.setRenderBackend(std::move(renderer));
    _window->attach(&_runtime);
}

// The body runs before the members are destroyed, so `_window` still exists while it is detached
// from the runtime and the backend is replaced.
WindowApp::~WindowApp() {
    _window->attach(nullptr);
    _runtime.setRenderBackend(nullptr);
}

int WindowApp::run() {
    FrameLoop loop(_runtime, engine::GlfwWindow::time());
    // Both conditions are looked at between frames only: a quit asked for during a frame still
    // lets that frame and its hook finish.
    while (!_window->shouldClose() && !engine::Application::quitRequested()) {
        // Nobody sees an iconified window's frames: draw a few a second, not hundreds.
        if (_window->iconified()) _window->waitEvents(kMaxFrameSeconds);
        loop.frame(engine::GlfwWindow::time()); // draws and presents through the renderer
        // The clock is read again, so the hook's time includes the frame just run.
        if (_afterFrame) _afterFrame(_afterFrameContext, engine::GlfwWindow::time());
    }
    return 0;
}

// The context is kept as a bare pointer and must stay valid while the hook is set; a null function
// turns the hook off.
void WindowApp::setAfterFrame(AfterFrame afterFrame, void* context) {
    _afterFrame = afterFrame;
    _afterFrameContext = context;
}

int WindowApp::runScript(const std::string& path, int fps) {
    ScriptRunner runner(_runtime, fps);
    addGameDumpSections(runner);
    runner.screenshot = [this](const std::string& png) { return screenshot(png); };
    // Whether there is a hook is decided once, here, so it has to be set before the script starts.
    if (_afterFrame) runner.afterFrame = [this] { _afterFrame(_afterFrameContext, engine::GlfwWindow::time()); };
    const auto result = runner.runFile(path);
    if (!result.ok) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), result.line, result.message.c_str());
        return 1;
    }
    return 0;
}

bool WindowApp::screenshot(const std::string& pngPath) { return _renderer->screenshot(pngPath); }

} // namespace app

#endif
