// Each search thread keeps its state in its own record: records searching different
// positions side by side find what each finds alone.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "position/position.h"
#include "search/alphabeta.h"
#include "search/scores.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"

namespace {

struct Result {
    int32_t score;
    int64_t searches;
    int64_t quiesces;
    std::vector<Move> pv;
    bool operator==(const Result&) const = default;
};

const char* const POSITIONS[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbqkbnr/ppp2ppp/8/3pp3/4P3/2N5/PPPP1PPP/R1BQKBNR w KQkq -",
    "r2qkbnr/ppp2ppp/2np4/4p3/2B1P1b1/5N2/PPPP1PPP/RNBQK2R w KQkq -",
};

// The shared table would let one search read what the other stored: without it the
// searches meet only where a record or a global would leak.
struct WithoutTable {
    TTEntry* saved[2] = {ttTable[0], ttTable[1]};
    WithoutTable() { ttTable[0] = ttTable[1] = nullptr; }
    ~WithoutTable() {
        ttTable[0] = saved[0];
        ttTable[1] = saved[1];
    }
};

struct Searcher {
    std::unique_ptr<Position> position;
    SearchThread* record;
    Searcher(const Position& from, int index) : position(std::make_unique<Position>()) {
        copyPosition(*position, from);
        record = makeSearchThread(*position, index);
    }
    ~Searcher() { freeSearchThread(record); }
    Result search() {
        SearchThread& t = *record;
        t.currentIteration = 6;
        t.searches = t.quiesces = 0;
        const int32_t s = alphaBeta(t, -INFINITE_SCORE, INFINITE_SCORE, 28, 1, 0);
        return {s, t.searches, t.quiesces, std::vector<Move>(t.pvMoves[1], t.pvMoves[1] + t.pvLength[1])};
    }
};

}  // namespace

TEST(SearchThreads, RecordsSearchingSideBySideFindWhatEachFindsAlone) {
    ScopedStateRestore restore;
    prepareSearch();
    WithoutTable noTable;
    // Set up first: setting a position up is the game's business, and stops any helpers.
    std::vector<std::unique_ptr<Position>> positions;
    for (const char* diagram : POSITIONS) {
        positions.push_back(positionFromDiagram(diagram));
        positions.back()->ply = 3;  // a node below a root, with earlier plies to look back on
    }
    helpersStop = false;
    std::vector<Result> alone;
    for (int i = 0; i < 3; ++i) alone.push_back(Searcher(*positions[i], i + 1).search());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(POSITIONS[i]);
        EXPECT_GT(alone[i].searches, 1000);
        EXPECT_FALSE(alone[i].pv.empty());
    }
    // The same three at once, twice over, each on a record of its own.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<Searcher>> searchers;
        for (int i = 0; i < 3; ++i) searchers.push_back(std::make_unique<Searcher>(*positions[i], i + 1));
        std::vector<Result> together(3);
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i) threads.emplace_back([&, i] { together[i] = searchers[i]->search(); });
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(together[i], alone[i]) << POSITIONS[i] << " round " << round;
    }
}

// A helper's record is never the main one, so it never stops on the main thread's flag
// and a stop of the helpers leaves the main search running.
TEST(SearchThreads, HelpersStopOnTheirFlagAndTheMainThreadOnItsOwn) {
    ScopedStateRestore restore;
    prepareSearch();
    Searcher helper(*positionFromDiagram(POSITIONS[0]), 1);
    SearchThread& main = mainSearch();
    const struct {
        int32_t mainFlag;
        bool helpersFlag;
        bool mainStopped, helperStopped;
    } cases[] = {{0, false, false, false}, {1, false, true, false}, {0, true, false, true}, {1, true, true, true}};
    for (const auto& c : cases) {
        searchControl.stopSearch = c.mainFlag;
        helpersStop = c.helpersFlag;
        EXPECT_EQ(searchStopped(main), c.mainStopped);
        EXPECT_EQ(searchStopped(*helper.record), c.helperStopped);
    }
    searchControl.stopSearch = 0;
    helpersStop = false;
}
