// The benchmarks' entry point: the allocation counters go in before anything is created.
#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    bench::installCounters();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
