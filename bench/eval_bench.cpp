// Static evaluation of middlegame positions of the bench game, with pieces in hand.

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "driver/engine_state.h"
#include "eval/eval.h"

namespace {

// Bughouse (mode 0) also pays for the hand-presence term.
void BM_Eval(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    const int32_t mode = engine.crazyhouseMode;
    engine.crazyhouseMode = int32_t(state.range(0));
    int64_t hands = 0;
    for (const Position& p : positions)
        for (Colour c = WHITE; c <= BLACK; ++c)
            for (PieceType t = PAWN; t <= QUEEN; ++t) hands += p.holdings[c][t];
    for (auto _ : state)
        for (const Position& p : positions) benchmark::DoNotOptimize(eval(p));
    engine.crazyhouseMode = mode;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
    state.counters["pieces in hand/position"] = double(hands) / int64_t(positions.size());
}
BENCHMARK(BM_Eval)->Arg(1)->Arg(0);

} // namespace
