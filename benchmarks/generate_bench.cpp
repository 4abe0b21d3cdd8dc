// Time to a new puzzle at each level, over a run of seeds: the median and
// the 90th percentile in milliseconds, and the median count of givens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/generate.h"

namespace {

using puzzle::logic::Level;

template <class T>
T Percentile(std::vector<T> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

void MakePuzzle(benchmark::State& state, Level level, bool symmetric) {
    const int seeds = static_cast<int>(state.range(0));
    std::vector<double> took;
    std::vector<int> givens;
    for (auto _ : state) {
        for (int seed = 1; seed <= seeds; ++seed) {
            const auto start = std::chrono::steady_clock::now();
            const auto made =
                puzzle::MakePuzzle({level, std::nullopt, symmetric}, static_cast<std::uint64_t>(seed));
            const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;
            if (!made) return state.SkipWithError("no puzzle");
            took.push_back(time.count());
            int count = 0;
            for (const auto& column : made->board)
                for (int value : column) count += value != 0;
            givens.push_back(count);
        }
    }
    state.counters["median_ms"] = Percentile(took, 50);
    state.counters["p90_ms"] = Percentile(took, 90);
    state.counters["max_ms"] = *std::max_element(took.begin(), took.end());
    state.counters["median_givens"] = Percentile(givens, 50);
}

struct Run {
    const char* name;
    Level level;
    bool symmetric;
    int seeds;
};

// Without the symmetry ("_free") every given is tried on its own.
constexpr Run kRuns[] = {
    {"beginner", Level::Beginner, true, 100},    {"intermediate", Level::Intermediate, true, 100},
    {"advanced", Level::Advanced, true, 100},    {"expert", Level::Expert, true, 100},
    {"extreme", Level::Extreme, true, 50},       {"beginner_free", Level::Beginner, false, 100},
    {"extreme_free", Level::Extreme, false, 50},
};

const bool kRegistered = [] {
    for (const Run& run : kRuns)
        benchmark::RegisterBenchmark((std::string("MakePuzzle/") + run.name).c_str(), MakePuzzle, run.level,
                                     run.symmetric)
            ->Arg(run.seeds)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
