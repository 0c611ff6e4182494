// Static evaluation of middlegame positions of the bench game, with pieces in hand.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"

namespace {

// Bughouse (argument 0) also pays for the hand-presence term.
void BM_Eval(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    const Rules rules = state.range(0) ? Rules::CRAZYHOUSE : Rules::BUGHOUSE;
    std::vector<Rules> own;
    for (Position& p : positions) {
        own.push_back(p.rules);
        p.rules = rules;
    }
    int64_t hands = 0;
    for (const Position& p : positions)
        for (Colour c = WHITE; c <= BLACK; ++c)
            for (PieceType t = PAWN; t <= QUEEN; ++t) hands += p.holdings[c][t];
    for (auto _ : state)
        for (const Position& p : positions) benchmark::DoNotOptimize(eval(p));
    for (size_t i = 0; i < positions.size(); ++i) positions[i].rules = own[i];
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
    state.counters["pieces in hand/position"] = double(hands) / int64_t(positions.size());
}
BENCHMARK(BM_Eval)->Arg(1)->Arg(0);

// Crazyhouse with at most one of the drop-game weights on: 0 none, 1 pieces in hand,
// 2 tempo, 3 drop checks.
void BM_EvalDropTerm(benchmark::State& state) {
    const EvalWeights saved = evalWeights;
    evalWeights.handbonus = evalWeights.tempo = evalWeights.dropchecks = 0;
    int32_t* weights[] = {&evalWeights.handbonus, &evalWeights.tempo, &evalWeights.dropchecks};
    if (state.range(0) > 0) *weights[state.range(0) - 1] = 10;
    const std::span<Position> positions = benchMiddlegames();
    for (auto _ : state)
        for (const Position& p : positions) benchmark::DoNotOptimize(eval(p));
    evalWeights = saved;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
}
BENCHMARK(BM_EvalDropTerm)->DenseRange(0, 3);

} // namespace

namespace {

// Crazyhouse with one drop-game term on at a typical weight: 0 none, 1 mobility,
// 2 drop squares, 3 far pieces, 4 all three.
void BM_EvalTerms(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    const EvalWeights saved = evalWeights;
    const int64_t which = state.range(0);
    evalWeights.mobility = which == 1 || which == 4 ? 3 : 0;
    evalWeights.dropsquares = which == 2 || which == 4 ? 3 : 0;
    evalWeights.farpieces = which == 3 || which == 4 ? 10 : 0;
    for (auto _ : state)
        for (const Position& p : positions) benchmark::DoNotOptimize(eval(p));
    evalWeights = saved;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
}
BENCHMARK(BM_EvalTerms)->DenseRange(0, 4);

} // namespace
