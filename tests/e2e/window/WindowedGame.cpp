#if defined(QT_HAVE_WINDOW)

#include "app/GameApp.h"
#include "tests/e2e/window/WindowedGame.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "game/presentation/CameraEvents.h"
#include "game/scenes/GameScenes.h"

#include <algorithm>

namespace engine_test {

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kHurriedDrawEvery = 15;
}

glm::vec4 Picture::at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

glm::vec4 Picture::around(glm::vec2 p, int radius) const {
    glm::vec4 sum(0);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx, ++n) sum += at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
    return sum / static_cast<float>(n);
}

const std::filesystem::path& WindowedGame::resources() {
    static const std::filesystem::path dir = std::filesystem::path(QT_TEST_BINARY_DIR) / "Resources";
    return dir;
}

WindowedGame::WindowedGame() {
    engine::Random::seed(11);
    // A fixed quality tier: what the tests see must not depend on how fast this machine draws.
    auto settings = std::make_shared<engine::MemorySettingsStore>();
    settings->setString(engine::RenderQuality::kSettingKey, "high");
    engine::SettingsStore::setActive(settings);
    _runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{1136, 640, false});
    engine::Resources& r = _runtime->resources();
    r.setRoot(resources());
    app::installResourceLoaders(r);
    game::registerGame(*_runtime);
}

WindowedGame::~WindowedGame() {
    _app.reset(); // the renderer goes while its context is still there
    _runtime.reset();
}

bool WindowedGame::open(int width, int height) {
    _app = app::WindowApp::open(*_runtime, resources(), width, height, _error);
    if (_app) _app->window().setVsync(false);
    return _app != nullptr;
}

void WindowedGame::loadMatch(int venue) {
    game::setUpMatch("dedalez", "ecce", venue);
    game::CameraEvents::isGameStarted = false; // an earlier match's start says nothing of this one
    _runtime->loadSceneNow("game");
}

bool WindowedGame::runUntilPlay() {
    // The opening steps at every frame as ever, but is drawn only every kHurriedDrawEvery-th:
    // no test looks at its pictures. Each of its shots is still drawn, and everything from
    // play on is drawn frame by frame.
    for (int i = 0; i < 900 && !game::CameraEvents::isGameStarted; ++i) {
        _runtime->setDrawing(i % kHurriedDrawEvery == 0);
        _runtime->frame(kFrame);
    }
    _runtime->setDrawing(true);
    frames(30);
    return game::CameraEvents::isGameStarted;
}

void WindowedGame::frames(int count) { _runtime->runFrames(count, kFrame); }

void WindowedGame::hurry(int count) {
    for (int i = 0; i < count; ++i) {
        _runtime->setDrawing(i % kHurriedDrawEvery == 0 || i >= count - 2);
        _runtime->frame(kFrame);
    }
    _runtime->setDrawing(true);
}

Picture WindowedGame::picture() {
    Picture p;
    glm::ivec2 size;
    if (renderer().readPixels(p.rgba, size)) {
        p.width = size.x;
        p.height = size.y;
    }
    return p;
}

bool WindowedGame::resize(int width, int height) {
    window().setSize(width, height);
    for (int i = 0; i < 120; ++i) {
        window().pollEvents();
        if (_runtime->screenSize() == glm::ivec2(width, height)) break;
    }
    frames(2); // the renderer's targets follow on the next frame
    return _runtime->screenSize() == glm::ivec2(width, height);
}

} // namespace engine_test

#endif
