#include "app/GameApp.h"

#include "app/MatchSimulation.h"
#include "app/ScriptRunner.h"
#include "app/TournamentSimulation.h"
#if defined(QT_HAVE_WINDOW)
#include "app/ShaderWarmUp.h"
#include "app/WarmUpTour.h"
#include "app/WindowApp.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/gl/GLRenderBackend.h"
#endif
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserStorage.h"
#endif
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/career/DataStore.h"
#include "game/match/Global.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ScenePreload.h"
#if defined(QT_HAVE_WINDOW) || defined(QT_HAVE_BROWSER)
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenALBackend.h"
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace app {

void addGameDumpSections(ScriptRunner& runner) {
    runner.addDumpSection("game", [] { return game::Global::dumpState(); });
    runner.addDumpSection("save", [] { return game::DataStore::dumpState(); });
    runner.addDumpSection("gameServices", [] {
        auto* services = engine::GameServices::active();
        return services ? services->dumpState() : nlohmann::ordered_json();
    });
}

void installResourceLoaders(engine::Resources& r) {
    r.setFileLoader<engine::Texture>({".png"}, [](const std::filesystem::path& p) { return engine::loadTexture(p); });
    // A picture used both as a sprite and as a texture is decoded and uploaded once: the
    // sprite takes the texture the resources hold under the same path.
    r.setDerivedLoader<engine::Sprite, engine::Texture>(
        [](std::shared_ptr<engine::Texture> t) { return engine::Sprite::fromTexture(std::move(t)); });
    r.setFileLoader<engine::AudioClip>({".ogg", ".wav"}, [](const std::filesystem::path& p) { return engine::loadAudioClip(p); });
}

namespace {
std::filesystem::path resourceDirectory(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    return exe.parent_path() / "Resources";
}

// Sound through OpenAL when this build has it and a device answers; otherwise the null
// backend stays and the game runs silently (OpenALBackend::create says so once).
void installAudio(engine::Runtime& rt) {
#if defined(QT_HAVE_WINDOW) || defined(QT_HAVE_BROWSER)
    if (auto backend = engine::OpenALBackend::create()) rt.audio().setBackend(std::move(backend));
#else
    (void)rt;
#endif
}

int runHeadless(engine::Runtime& rt, const CommandLine& cl) {
    ScriptRunner runner(rt, cl.fps);
    addGameDumpSections(runner);
    if (cl.script.empty()) {
        // The demo: a few seconds of play, with what happens written to the log.
        runner.runText("wait 4\n");
        return 0;
    }
    auto result = runner.runFile(cl.script);
    if (!result.ok) {
        std::fprintf(stderr, "%s:%d: %s\n", cl.script.c_str(), result.line, result.message.c_str());
        return 1;
    }
    return 0;
}

#if defined(QT_HAVE_WINDOW)
// After each frame of the windowed game: the shader warm-up's turn and, with --time-switches,
// one line for the first frame.
struct WindowedFrames {
    ShaderWarmUp& warmUp;
    std::chrono::steady_clock::time_point began;
    bool timeFirst;

    static void after(void* context, double now) {
        auto& self = *static_cast<WindowedFrames*>(context);
        if (self.timeFirst) {
            self.timeFirst = false;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - self.began).count();
            char line[96];
            std::snprintf(line, sizeof line, "first frame on screen %.1f ms after the game began", ms);
            engine::Log::debug(line);
        }
        self.warmUp.afterFrame(now);
    }
};
#endif
} // namespace

std::unique_ptr<engine::Runtime> createGame(const CommandLine& cl, const char* argv0, bool handheld, std::string& scene,
                                            int& exitCode) {
    engine::Random::seed(cl.seed);
#ifdef __EMSCRIPTEN__
    // The page mounts the IndexedDB-backed data directory before main() runs.
    const std::filesystem::path dataDir = cl.dataDir.empty() ? engine::BrowserStorage::kDataDirectory : std::filesystem::path(cl.dataDir);
    engine::SettingsStore::setActive(std::make_shared<engine::FileSettingsStore>(dataDir, engine::BrowserStorage::persist));
#else
    if (cl.warmShaders) {
        // The warm-up keeps nothing and must not take the data directory from the game.
        engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
    } else {
        const std::filesystem::path dataDir = cl.dataDir.empty() ? engine::defaultDataDirectory() : std::filesystem::path(cl.dataDir);
        engine::SettingsStore::setActive(std::make_shared<engine::FileSettingsStore>(dataDir));
    }
#endif

    auto rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{cl.width, cl.height, handheld});
    rt->setSwitchTiming(cl.timeSwitches);
    rt->resources().setRoot(resourceDirectory(argv0));
    installResourceLoaders(rt->resources());
    game::registerGame(*rt);

    rt->addPlatformPump([] {
        if (auto* services = engine::GameServices::active()) services->pump();
    });
    if (!game::setUpMatch(cl.player, cl.opponent, cl.venue)) {
        std::fprintf(stderr, "quobble-tennis: unknown character or venue (player \"%s\", opponent \"%s\", venue %d)\n",
                     cl.player.c_str(), cl.opponent.c_str(), cl.venue);
        exitCode = 2;
        return nullptr;
    }
    scene = cl.scene.empty() ? game::firstScene() : cl.scene;
    if (!rt->hasScene(scene)) {
        std::fprintf(stderr, "quobble-tennis: no scene named \"%s\"\n", scene.c_str());
        exitCode = 2;
        return nullptr;
    }
    if (!cl.headless && !cl.warmShaders) installAudio(*rt);
    return rt;
}

int runGame(const CommandLine& cl, const char* argv0) {
    [[maybe_unused]] const auto began = std::chrono::steady_clock::now();
    if (cl.simulate == "match") return runMatchSimulation(cl);
    if (cl.simulate == "tournament") return runTournamentSimulation(cl);
    std::string scene;
    int exitCode = 0;
    auto game = createGame(cl, argv0, false, scene, exitCode);
    if (!game) return exitCode;
    engine::Runtime& rt = *game;
#if defined(QT_HAVE_WINDOW)
    if (cl.warmShaders) return WarmUpTour::run(rt, cl);
    if (!cl.headless) {
        std::string why;
        game::ScenePreload::prefetch(rt, scene); // decoded while the window opens
        WindowApp::Options options;
        options.quality = cl.quality;
        if (auto window = WindowApp::open(rt, rt.resources().root(), cl.width, cl.height, options, why)) {
            rt.loadSceneNow(scene);
            const glm::ivec2 size = window->window().windowSize();
            const std::string tier = window->renderer().quality().name();
            ShaderWarmUp warmUp(engine::SettingsStore::active(),
                                ShaderWarmUp::marker(window->window().glRenderer(), window->window().glVersion(), ShaderWarmUp::rendererHash()),
                                tier, ShaderWarmUp::helperCommand(size.x, size.y, tier));
            // Started before the first frame: the helper runs at idle priority, so it only
            // takes what the game's own first compiles leave free, and begins on the screens
            // after the main menu (ShaderWarmUp, WarmUpTour).
            warmUp.afterFrame(engine::GlfwWindow::time());
            WindowedFrames frames{warmUp, began, cl.timeSwitches};
            window->setAfterFrame(&WindowedFrames::after, &frames);
            return cl.script.empty() ? window->run() : window->runScript(cl.script, cl.fps);
        }
        std::fprintf(stderr, "quobble-tennis: cannot open a window (%s): running the headless demo\n", why.c_str());
    }
#else
    if (!cl.headless) engine::Log::debug("this build has no window: running the headless demo");
#endif
    rt.loadSceneNow(scene);
    return runHeadless(rt, cl);
}

} // namespace app
