// The match: a whole simulated match (game seconds per CPU second, with the null backends)
// and the steady-state frame of the match scene with and without the crowd (CPU time, and
// heap allocations per frame through operator new and Bullet's allocator).
#include "app/MatchSimulation.h"
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/players/AutoPlayer.h"
#include "game/presentation/GameGUI.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void prepare(engine::Runtime& rt, std::uint64_t seed) { app::prepareSimulation(rt, seed, "dedalez", "ecce", 1); }

void BM_SimulatedMatch(benchmark::State& state) {
    double gameSeconds = 0, cpu = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        engine::Runtime rt;
        prepare(rt, seed++);
        const double start = cpuSeconds();
        const app::MatchResult r = app::simulateMatch(rt, 0.7f, 60, nullptr);
        cpu += cpuSeconds() - start;
        gameSeconds += r.seconds;
    }
    state.counters["game_s_per_cpu_s"] = gameSeconds / cpu;
    state.counters["match_game_s"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulatedMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

// Counts the heap allocations of the frames run between start() and stop(), armed so that
// each one can be caught in a debugger (break in bench::allocationWhileArmed).
class FrameAllocations {
public:
    void start() {
        _before = bench::allocationCount();
        _bulletBefore = bench::bulletCount();
        bench::g_armed = true;
    }
    void stop(benchmark::State& state, std::size_t frames) {
        bench::g_armed = false;
        // Both read before the counters are written: writing one allocates.
        const std::size_t allocations = bench::allocationCount() - _before;
        const std::size_t bulletAllocations = bench::bulletCount() - _bulletBefore;
        state.counters["bullet_allocs"] = static_cast<double>(bulletAllocations);
        state.counters["allocs"] = static_cast<double>(allocations);
        state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    }

private:
    std::size_t _before = 0, _bulletBefore = 0;
};

// A match in play: the autoplayer keeps rallies going; every frame is measured, the frames
// with shots, calls and the referee's reactions included.
void matchFrames(benchmark::State& state, bool crowd) {
    engine::Runtime rt;
    prepare(rt, 3);
    rt.loadSceneNow("game");
    if (!crowd)
        if (auto* audience = rt.find("Audience")) rt.destroy(*audience);
    game::AutoPlayer autoplayer(rt, 1.0f);
    auto* gui = rt.findIncludingInactive("GameGUI")->getComponent<game::GameGUI>();
    // Warm up: the opening, a few points, every buffer at its working size.
    for (int i = 0; i < 60 * 40 && !gui->matchOver(); ++i) {
        autoplayer.tick();
        rt.frame(1.0f / 60);
    }
    FrameAllocations allocations;
    allocations.start();
    std::size_t frames = 0;
    for (auto _ : state) {
        if (gui->matchOver()) {
            state.SkipWithError("the match ended during the measurement");
            break;
        }
        autoplayer.tick();
        rt.frame(1.0f / 60);
        ++frames;
    }
    allocations.stop(state, frames);
}

void BM_MatchFrame(benchmark::State& state) { matchFrames(state, true); }
void BM_MatchFrameWithoutCrowd(benchmark::State& state) { matchFrames(state, false); }
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_MatchFrameWithoutCrowd)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The end sequence with the crowd still in the stands: a match played to its end, then ten
// seconds of real time from the frame after the decision (the camera's flight, the fall into
// slow motion, the music fading in, the end screen waiting for a touch).
void BM_EndSequenceFrame(benchmark::State& state) {
    engine::Runtime rt;
    prepare(rt, 3);
    const app::MatchResult result = app::simulateMatch(rt, 1.0f, 60, nullptr);
    if (!result.decided) {
        state.SkipWithError("the match was not decided");
        return;
    }
    FrameAllocations allocations;
    allocations.start();
    std::size_t frames = 0;
    for (auto _ : state) {
        rt.frame(1.0f / 60);
        ++frames;
    }
    allocations.stop(state, frames);
    state.counters["time_scale"] = rt.time().timeScale;
}
BENCHMARK(BM_EndSequenceFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
