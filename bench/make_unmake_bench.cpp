// Make+unmake pairs over a fixed crazyhouse game full of captures and drops.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace {

Position benchPosition;

void BM_MakeUnmakeGame(benchmark::State& state) {
    const std::vector<Move> moves = benchGameMoves(benchPosition);
    for (auto _ : state) {
        for (Move m : moves) benchPosition.makeMove(m);
        for (size_t i = 0; i < moves.size(); ++i) benchPosition.unmakeMove();
        benchmark::DoNotOptimize(benchPosition.hashKey);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(moves.size()));
    state.counters["plies"] = double(moves.size());
}
BENCHMARK(BM_MakeUnmakeGame);

} // namespace
