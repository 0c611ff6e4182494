// Static evaluation of middlegame positions of the bench game, with pieces in hand.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "eval/eval_terms.h"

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

// The drop-game terms one at a time, each at weight 4 with every other one off (argument k
// for the k-th), beside all of them off (0) and the defaults as they stand (the last).
int dropTermCount() {
    int n = 0;
    for (const EvalTerm& term : evalTerms()) n += !term.classic;
    return n;
}

void BM_EvalTerm(benchmark::State& state) {
    const EvalWeights saved = evalWeights;
    const int which = int(state.range(0));
    if (which <= dropTermCount()) {
        int k = 0;
        for (const EvalTerm& term : evalTerms()) {
            if (term.classic) continue;
            *term.weight = ++k == which ? 4 : 0;
            if (k == which) state.SetLabel(term.name);
        }
    } else {
        state.SetLabel("defaults");
    }
    const std::span<Position> positions = benchMiddlegames();
    for (auto _ : state)
        for (const Position& p : positions) benchmark::DoNotOptimize(eval(p));
    evalWeights = saved;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
}
BENCHMARK(BM_EvalTerm)->DenseRange(0, dropTermCount() + 1);

} // namespace
