// Built for the browser only (QT_HAVE_BROWSER).
#if defined(QT_HAVE_BROWSER)

#include "app/BrowserApp.h"

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/render/gl/GLRenderBackend.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace app {

namespace {

// What the page's frames need, alive for the rest of the page's life.
struct BrowserGame {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::BrowserPage> page;
    std::optional<FrameLoop> loop;
    std::optional<ScriptRunner> probe; // the state dump the page's tests read
    double holdingSince = -1;
};

BrowserGame* g_game = nullptr;

void frame(void* context, double now) {
    auto& game = *static_cast<BrowserGame*>(context);
    if (engine::BrowserStorage::syncing()) {
        if (game.holdingSince < 0) game.holdingSince = now;
        if (now - game.holdingSince < BrowserApp::kMaxHoldSeconds) {
            game.loop->hold(now);
            return;
        }
    }
    game.holdingSince = -1;
    // A page cannot close itself: the back key on the main menu leaves the game where it is.
    if (engine::Application::quitRequested()) engine::Application::clearQuitRequest();
    game.loop->frame(now);
}

bool touchScreen() {
    return EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 || 'ontouchstart' in window ? 1 : 0; }) != 0;
}

} // namespace

int BrowserApp::start(const CommandLine& cl, const char* argv0) {
    auto game = std::make_unique<BrowserGame>();
    std::string scene;
    int exitCode = 0;
    game->runtime = createGame(cl, argv0, touchScreen(), scene, exitCode);
    if (!game->runtime) return exitCode;

    std::string why;
    game->page = engine::BrowserPage::open({}, why);
    if (!game->page) {
        std::fprintf(stderr, "quobble-tennis: %s\n", why.c_str());
        return 1;
    }
    engine::GLRenderSettings settings;
    settings.fontDirectory = game->runtime->resources().root() / "Fonts";
    // The quality tier is the player's setting, "auto" by default: phones' GPUs and the
    // software renderer step down the tiers as their frame times ask.
    game->runtime->setRenderBackend(std::make_unique<engine::GLRenderBackend>(settings));
    game->page->attach(game->runtime.get());
    game->runtime->loadSceneNow(scene);

    game->probe.emplace(*game->runtime, cl.fps);
    addGameDumpSections(*game->probe);
    game->loop.emplace(*game->runtime, engine::BrowserPage::time());
    g_game = game.release();
    g_game->page->startFrames(frame, g_game);
    EM_ASM({ if (Module.qtStarted) Module.qtStarted(); });
    return 0;
}

} // namespace app

// The runtime's state as JSON (what the automation runner's `dump` writes), for the page's
// tests; empty before the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_state_json() {
    static std::string text;
    if (!app::g_game) return "";
    auto state = app::g_game->probe->dump();
    // The music object's state, which the page's tests follow across the late resources.
    engine::GameObject* music = app::g_game->runtime->findWithTag("Music");
    engine::AudioSource* source = music ? music->getComponent<engine::AudioSource>() : nullptr;
    state["music"] = {{"clip", source && source->clip}, {"playing", source && source->isPlaying()}};
    text = state.dump();
    return text.c_str();
}

// The page calls this once the resources that follow the first frame are in the game's
// files. The main menu asked for its music before then and found none: the music object
// (tagged "Music", kept across scenes) gets its clip now and starts.
extern "C" EMSCRIPTEN_KEEPALIVE void qt_resources_arrived() {
    if (!app::g_game) return;
    engine::Runtime& runtime = *app::g_game->runtime;
    engine::GameObject* music = runtime.findWithTag("Music");
    engine::AudioSource* source = music ? music->getComponent<engine::AudioSource>() : nullptr;
    if (!source || source->clip) return;
    source->clip = runtime.resources().load<engine::AudioClip>(app::BrowserApp::kMenuMusic);
    if (source->clip && !source->isPlaying()) source->play();
}

// Where a tap on the named object lands (what the runner's `tap` aims at): "x y" in the
// canvas's pixels from the bottom left, empty when nothing by that name is on the screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_screen_point(const char* name) {
    static std::string text;
    text.clear();
    if (!app::g_game || !name) return text.c_str();
    if (engine::GameObject* object = app::g_game->runtime->find(name)) {
        if (auto p = app::g_game->probe->screenCentre(*object)) text = std::to_string(p->x) + " " + std::to_string(p->y);
    }
    return text.c_str();
}

#endif
