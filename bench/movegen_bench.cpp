// Generator speed on middlegame positions of the bench game, and perft below them.

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "movegen/generate.h"
#include "search/history.h"
#include "tools/perft.h"

namespace {

// The generator is a template argument, so both benchmarks share this loop and differ only in the
// function it calls.
template <int (*Generator)(const Position&, Move*)>
void generatorBench(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    MoveList list;
    int64_t moves = 0;
    for (auto _ : state)
        for (const Position& p : positions) {
            // Each call writes from the start of the list again, so the list needs room for one
            // position only, while the sum runs over all of them.
            moves += Generator(p, list.moves);
            benchmark::DoNotOptimize(list.moves[0]);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
    // The average over iterations and positions: 2000 moves in 10 iterations over 5 positions
    // would give 40.
    state.counters["moves/position"] = double(moves) / double(state.iterations() * int64_t(positions.size()));
}

void BM_GenerateQuiet(benchmark::State& state) { generatorBench<generateQuiet>(state); }
void BM_GenerateCaptures(benchmark::State& state) { generatorBench<generateCaptures>(state); }
BENCHMARK(BM_GenerateQuiet);
BENCHMARK(BM_GenerateCaptures);

void BM_PerftMiddlegames(benchmark::State& state) {
    const std::span<Position> positions = benchMiddlegames();
    uint64_t nodes = 0;
    for (auto _ : state)
        for (Position& p : positions) nodes += perft(p, 3);
    // The count covers every iteration, so the reported rate is leaves per second and not
    // positions per second.
    state.SetItemsProcessed(int64_t(nodes));
    state.SetLabel("items = perft leaves");
}
BENCHMARK(BM_PerftMiddlegames)->Unit(benchmark::kMillisecond);

} // namespace
