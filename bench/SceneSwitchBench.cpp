// The change of scene in a window (release build, OpenGL ES 3 renderer): from the end of the
// loader's fade to the next scene's first frame on screen, per scene. That is the frame in
// which the old scene goes and the new one is built, and the new scene's first frame with
// its uploads. Skipped when no display can be opened. The first switch is the cold one:
// the first visit to the scene in the process (its pictures decoded, uploaded and drawn for
// the first time), reported apart from the later, warm ones.
#if defined(QT_HAVE_WINDOW)

#include "app/GameApp.h"
#include "app/WindowApp.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

void BM_SceneSwitch(benchmark::State& state, const char* from, const char* to) {
    engine::LogCapture quiet;
    engine::Random::seed(5);
    engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
    game::Global::resetForTests();
    game::DataStore::resetForTests();
    engine::Runtime rt({1136, 640, false});
    const std::filesystem::path resources = std::filesystem::path(QT_BENCH_BINARY_DIR) / "Resources";
    rt.resources().setRoot(resources);
    app::installResourceLoaders(rt.resources());
    game::registerGame(rt);
    game::setUpMatch("dedalez", "ecce", 1);
    game::DataStore::setSavedPlayer(0);
    game::Global::tournament = std::make_shared<game::Tournament>(1);
    std::string error;
    auto window = app::WindowApp::open(rt, resources, 1136, 640, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->window().setVsync(false);
    constexpr float dt = 1.0f / 60;
    double worst = 0, total = 0, steady = 0, cold = 0;
    int switches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rt.loadSceneNow(from);
        rt.runFrames(90, dt); // the old screen settled, as the fade out ends on it
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        rt.loadScene(to);
        rt.frame(dt); // the old scene goes, the new one is built
        rt.frame(dt); // its first frame on screen
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        worst = std::max(worst, ms);
        if (switches == 0) cold = ms;
        total += ms;
        ++switches;
        // Two ordinary frames of the new scene, for comparison: what drawing costs alone.
        state.PauseTiming();
        const auto steadyBegin = std::chrono::steady_clock::now();
        rt.frame(dt);
        rt.frame(dt);
        steady += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - steadyBegin).count();
        state.ResumeTiming();
    }
    state.counters["switch_ms"] = total / switches;
    state.counters["cold_ms"] = cold;
    state.counters["warm_ms"] = switches > 1 ? (total - cold) / (switches - 1) : 0;
    state.counters["worst_ms"] = worst;
    state.counters["two_steady_frames_ms"] = steady / switches;
}
BENCHMARK_CAPTURE(BM_SceneSwitch, to_menu_main, "game", "menu_main")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SceneSwitch, to_menu_selectlocation, "menu_main", "menu_selectlocation")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SceneSwitch, to_menu_selectplayer, "menu_selectlocation", "menu_selectplayer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SceneSwitch, to_menu_tournament, "menu_selectplayer", "menu_tournament")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SceneSwitch, to_game, "menu_tournament", "game")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

#endif
