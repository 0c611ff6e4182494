// Generator speed on middlegame positions of the bench game, and perft below them.

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "movegen/generate.h"
#include "search/history.h"
#include "tools/perft.h"

namespace {

constexpr int MIDDLEGAME_PLIES[] = {20, 40, 60, 80, 100};
constexpr int POSITIONS = sizeof MIDDLEGAME_PLIES / sizeof MIDDLEGAME_PLIES[0];

Position positions[POSITIONS];

void setUpPositions() {
    static bool done = false;
    if (done) return;
    for (int i = 0; i < POSITIONS; ++i) benchPositionAfter(positions[i], MIDDLEGAME_PLIES[i]);
    resetHistory();
    done = true;
}

template <int (*Generator)(const Position&, Move*)>
void generatorBench(benchmark::State& state) {
    setUpPositions();
    MoveList list;
    int64_t moves = 0;
    for (auto _ : state)
        for (const Position& p : positions) {
            moves += Generator(p, list.moves);
            benchmark::DoNotOptimize(list.moves[0]);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * POSITIONS);
    state.counters["moves/position"] = double(moves) / double(state.iterations() * POSITIONS);
}

void BM_GenerateQuiet(benchmark::State& state) { generatorBench<generateQuiet>(state); }
void BM_GenerateCaptures(benchmark::State& state) { generatorBench<generateCaptures>(state); }
BENCHMARK(BM_GenerateQuiet);
BENCHMARK(BM_GenerateCaptures);

void BM_PerftMiddlegames(benchmark::State& state) {
    setUpPositions();
    uint64_t nodes = 0;
    for (auto _ : state)
        for (Position& p : positions) nodes += perft(p, 3);
    state.SetItemsProcessed(int64_t(nodes));
    state.SetLabel("items = perft leaves");
}
BENCHMARK(BM_PerftMiddlegames)->Unit(benchmark::kMillisecond);

} // namespace
