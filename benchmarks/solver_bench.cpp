#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "puzzle/check.h"
#include "puzzle/examples.h"
#include "puzzle/solver.h"
#include "support/boards.h"
#include "support/oracle.h"

namespace {

template <void (*Solve)(puzzle::Board&)>
void SolveExample(benchmark::State& state) {
    const puzzle::Board given = boards::Example(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        puzzle::Board board = given;
        Solve(board);
        benchmark::DoNotOptimize(board);
    }
}

// Half subsets of solved grids, half repeat-free fills without solutions.
template <void (*Solve)(puzzle::Board&)>
void SolveCorpus(benchmark::State& state) {
    static const std::vector<puzzle::Board> corpus = boards::MixedCorpus(4242, 1000);
    std::size_t i = 0;
    for (auto _ : state) {
        puzzle::Board board = corpus[i];
        Solve(board);
        benchmark::DoNotOptimize(board);
        i = (i + 1) % corpus.size();
    }
}

void CheckAndSolveExample(benchmark::State& state) {
    const puzzle::Board given = boards::Example(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        puzzle::Board board = given;
        if (puzzle::CheckProblem(board, [](std::string_view) {})) puzzle::SolveProblem(board);
        benchmark::DoNotOptimize(board);
    }
}

BENCHMARK(SolveExample<puzzle::SolveProblem>)->Name("Solve/shipped/example")->DenseRange(1, 8);
BENCHMARK(SolveExample<oracle::SolveProblem>)->Name("Solve/reference/example")->DenseRange(1, 8);
BENCHMARK(SolveCorpus<puzzle::SolveProblem>)->Name("Solve/shipped/random");
BENCHMARK(SolveCorpus<oracle::SolveProblem>)->Name("Solve/reference/random");
BENCHMARK(CheckAndSolveExample)->Name("CheckAndSolve/example")->DenseRange(1, 8);

}  // namespace

BENCHMARK_MAIN();
