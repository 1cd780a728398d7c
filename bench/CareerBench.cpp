// The career loop: a whole simulated tournament played through the screens (game seconds
// per CPU second, null backends), and the idle frames of the main menu and of the
// tournament screen (heap allocations per frame; the budget is zero).
#include "app/TournamentSimulation.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A new installation: saved progress in memory, the game registered, services pumped.
void newInstallation(engine::Runtime& rt, std::uint64_t seed) {
    engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
    engine::Log::setEcho(false);
    game::Global::resetForTests();
    game::DataStore::resetForTests();
    engine::Random::seed(seed);
    game::registerGame(rt);
    rt.addPlatformPump([] {
        if (auto* s = engine::GameServices::active()) s->pump();
    });
    game::Global::ensureInitialised();
}

void BM_SimulatedTournament(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    double gameSeconds = 0, cpu = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        engine::Runtime rt;
        newInstallation(rt, seed++);
        app::TournamentRun run;
        const double start = cpuSeconds();
        app::simulateTournaments(rt, run, sink);
        cpu += cpuSeconds() - start;
        gameSeconds += rt.time().time;
    }
    std::fclose(sink);
    state.counters["game_s_per_cpu_s"] = gameSeconds / cpu;
    state.counters["tournament_game_s"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulatedTournament)->Unit(benchmark::kMillisecond)->Iterations(5);

// A screen left alone once its opening is over: every frame measured.
void idleScreen(benchmark::State& state, const char* scene, double warmUpSeconds) {
    engine::Runtime rt;
    newInstallation(rt, 4);
    if (std::string(scene) == "menu_tournament") {
        game::DataStore::setSavedPlayer(3);
        game::Global::player1 = game::Global::getParticipant(3);
        game::Global::tournament = std::make_shared<game::Tournament>(1);
        game::Global::tournament->playRound(true); // the staging of the won match plays too
    }
    rt.loadSceneNow(scene);
    rt.runFrames(static_cast<int>(warmUpSeconds * 60), 1.0f / 60);
    const std::size_t before = bench::allocationCount();
    bench::g_armed = true;
    std::size_t frames = 0;
    for (auto _ : state) {
        rt.frame(1.0f / 60);
        ++frames;
    }
    bench::g_armed = false;
    const std::size_t allocations = bench::allocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_IdleMenuFrame(benchmark::State& state) { idleScreen(state, "menu_main", 3); }
void BM_IdleTournamentScreenFrame(benchmark::State& state) { idleScreen(state, "menu_tournament", 20); }
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_IdleTournamentScreenFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
