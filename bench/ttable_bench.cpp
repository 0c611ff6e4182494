// Transposition-table probes and stores over keys spread across a default-sized table,
// where nearly every access misses the caches as in a real search.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "search/ttable.h"

namespace {

// Positions with keys scattered over the table: the bench middlegames with their keys
// stirred, since only the key decides where an entry lives.
std::vector<Position>& scatteredPositions() {
    static std::vector<Position> positions = [] {
        std::vector<Position> result;
        const std::span<Position> base = benchMiddlegames();
        uint64_t stir = 0x9E3779B97F4A7C15ULL;
        for (int i = 0; i < 4096; ++i) {
            result.push_back(base[size_t(i) % base.size()]);
            stir ^= stir << 13, stir ^= stir >> 7, stir ^= stir << 17;
            result.back().hashKey = stir;
        }
        return result;
    }();
    return positions;
}


void BM_TTStoreThenProbe(benchmark::State& state) {
    initBenchEngine();
    ensureBenchTables();
    std::vector<Position>& positions = scatteredPositions();
    int32_t depth = 0;
    for (auto _ : state) {
        for (const Position& p : positions) ttStore(p, depth & 63, NO_MOVE, depth, -50, 50);
        for (const Position& p : positions) benchmark::DoNotOptimize(ttProbe(p));
        ++depth;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()) * 2);
}
BENCHMARK(BM_TTStoreThenProbe);

} // namespace
