// The full-width search on middlegames of the bench game, to a fixed depth on a fresh table.

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "search/alphabeta.h"
#include "search/history.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "search/search_thread.h"

namespace {

// Nodes per second of alpha-beta and quiescence together, at depth state.range(0) quarter plies.
void BM_AlphaBeta(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    ensureBenchTables();
    // No time limit: the input poll inside the search must never stop it.
    searchControl.timeAllotment = UNLIMITED_MS;
    searchControl.stopSearch = 0;
    mainSearch().currentIteration = 31;
    int64_t nodes = 0;
    for (auto _ : state) {
        for (const Position& p : positions) {
            state.PauseTiming();
            ttClear();
            resetHistory();
            searchPosition = p;
            mainSearch().searches = mainSearch().quiesces = 0;
            state.ResumeTiming();
            benchmark::DoNotOptimize(alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, int32_t(state.range(0)), 1, 0));
            nodes += mainSearch().searches + mainSearch().quiesces;
        }
    }
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AlphaBeta)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
