// Static evaluation of the bench game's middlegames with one drop-chess king term weighed in
// (argument: 0 none, 1 drop danger, 2 shelter, 3 holes, 4 the kings' squares, 5 all four).

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"

namespace {

void BM_EvalKing(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    const EvalWeights saved = evalWeights;
    const int64_t term = state.range(0);
    evalWeights.kingdrop = term == 1 || term == 5 ? 4 : 0;
    evalWeights.kingshelter = term == 2 || term == 5 ? 4 : 0;
    evalWeights.kingholes = term == 3 || term == 5 ? 4 : 0;
    evalWeights.kingpsq = term == 4 || term == 5 ? 1 : 0;
    for (auto _ : state)
        for (const Position& p : positions) benchmark::DoNotOptimize(eval(p));
    evalWeights = saved;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
}
BENCHMARK(BM_EvalKing)->DenseRange(0, 5);

} // namespace
