// The match in a window: the "game" scene drawn by the OpenGL ES 3 renderer into a real
// 1136 x 640 window (under Xvfb that is Mesa's llvmpipe, every pixel made on the CPU).
// Reports, per steady-state frame of play: the wall time, the CPU time of the whole process
// (the rasteriser's threads included) and of the main thread alone, the renderer's own time
// issuing the frame, and the heap allocations (operator new and Bullet's; the budget is
// zero). Skipped when no display can be opened.
#if defined(QT_HAVE_WINDOW)

#include "app/GameApp.h"
#include "app/WindowApp.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/Sprite.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "game/presentation/CameraEvents.h"
#include "game/scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WindowedMatchFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Random::seed(5);
    auto settings = std::make_shared<engine::MemorySettingsStore>();
    settings->setString(engine::RenderQuality::kSettingKey, "high"); // the top tier's cost, not whatever auto settles on
    engine::SettingsStore::setActive(settings);
    engine::Runtime rt({1136, 640, false});
    const std::filesystem::path resources = std::filesystem::path(QT_BENCH_BINARY_DIR) / "Resources";
    rt.resources().setRoot(resources);
    app::installResourceLoaders(rt.resources());
    game::registerGame(rt);
    if (!game::setUpMatch("dedalez", "ecce", 1)) {
        state.SkipWithError("the match cannot be set up");
        return;
    }
    std::string error;
    auto window = app::WindowApp::open(rt, resources, 1136, 640, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->window().setVsync(false);
    rt.loadSceneNow("game");
    constexpr float dt = 1.0f / 60;
    for (int i = 0; i < 1200 && !game::CameraEvents::isGameStarted; ++i) rt.frame(dt);
    rt.runFrames(240, dt); // every buffer at its working size, every glyph in the atlas
    rt.resources().finishPrefetches(); // the next screens' pictures, decoded on the worker

    std::size_t frames = 0;
    double renderMs = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        rt.frame(dt);
        renderMs += window->renderer().lastFrame().renderMilliseconds;
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double n = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - allocationsBefore) / n;
    state.counters["wall_ms"] = wall * 1e3 / n;
    state.counters["process_cpu_ms"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) * 1e3 / n;
    state.counters["main_thread_cpu_ms"] = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore) * 1e3 / n;
    state.counters["renderer_issue_ms"] = renderMs / n;
    state.counters["draw_calls"] = static_cast<double>(window->renderer().lastFrame().drawCalls);
    state.counters["meshes_drawn"] = static_cast<double>(window->renderer().lastFrame().meshesDrawn);
}
BENCHMARK(BM_WindowedMatchFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

#endif
