// The generator: how long one stage takes to make, for each of a run of seeds, and the median
// over them, for the usual request (10 x 12, 20 grey blocks, 6 fewest moves, 1 to spare) and for
// a smaller one with a difficulty range, which has every candidate at the fewest moves rated.
#include "core/generator.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace quandor;

namespace {

constexpr int Seeds = 25;

// Makes the stage of every seed once an iteration; counters: the median and the slowest seconds
// of one stage, and how many seeds met the request.
void generate(benchmark::State& state, StageRequest request) {
    std::vector<double> seconds;
    int made = 0;
    for (auto _ : state) {
        seconds.clear();
        made = 0;
        for (int seed = 1; seed <= Seeds; ++seed) {
            request.seed = static_cast<std::uint64_t>(seed);
            const auto started = std::chrono::steady_clock::now();
            const auto stage = generateStage(request);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            benchmark::DoNotOptimize(stage);
            seconds.push_back(took.count());
            made += stage.has_value();
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["slowest_s"] = seconds.back();
    state.counters["made"] = made;
}

// 8 x 9 cells, 10 grey blocks, 4 fewest moves, 1 to spare, a difficulty of 10 to 14.
StageRequest withinARange() {
    StageRequest request;
    request.rows = 8;
    request.cols = 9;
    request.greyBlocks = 10;
    request.fewest = 4;
    request.minDifficulty = 10;
    request.maxDifficulty = 14;
    return request;
}

} // namespace

// The usual request is the generator's default.
BENCHMARK_CAPTURE(generate, 10x12_fewest6, StageRequest{})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(generate, 8x9_fewest4_difficulty10to14, withinARange())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
