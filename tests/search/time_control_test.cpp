// The time a move may take, from the clocks.

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "position/piece_values.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/time_control.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"

TEST(TimeControl, AllotmentsFollowTheClocks) {
    const struct {
        const char* name;
        bool bughouse;
        int32_t initial, own, opponent;
        double allotment;
    } cases[] = {
        {"3-minute crazyhouse, first moves", false, 180000, 180000, 180000, 4500.0},
        {"crazyhouse, the opponent's clock does not matter", false, 180000, 180000, 1000, 4500.0},
        {"crazyhouse at 20 s: a fiftieth", false, 180000, 20000, 180000, 400.0},
        {"crazyhouse at 20.001 s: still the shares", false, 180000, 20001, 180000, 2250.0 + 250.0},
        {"crazyhouse at 3.5 s", false, 180000, 3500, 180000, 100.0},
        {"crazyhouse at 0.7 s", false, 180000, 700, 180000, 20.0},
        {"crazyhouse at 20 ms", false, 180000, 20, 180000, 20.0},
        // Less than the least allotment left: the engine moves at once.
        {"crazyhouse at 19 ms", false, 180000, 19, 180000, 0.0},
        {"crazyhouse with an overdrawn clock", false, 180000, -500, 180000, 0.0},
        {"3-minute bughouse", true, 180000, 180000, 180000, 1000.0},
        {"bughouse plans on the lower clock", true, 60000, 60000, 10000, 55.0},
        {"bughouse, own clock lower", true, 60000, 10000, 60000, 55.0},
        {"bughouse at 3 s", true, 60000, 3000, 60000, 40.0},
        {"bughouse at 0.5 s", true, 60000, 60000, 500, 5.0},
        {"bughouse at 5 ms", true, 60000, 5, 60000, 5.0},
        {"bughouse at 4 ms", true, 60000, 4, 60000, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        searchParams.timerule = 0;  // the allotments of the sudden-death rule of old
        auto p = startPosition(c.bughouse ? Rules::BUGHOUSE : Rules::CRAZYHOUSE);
        p->setEngineColour(BLACK);
        p->setClock(BLACK, c.own);
        p->setClock(WHITE, c.opponent);
        searchPosition = *p;
        initialClock = c.initial;
        allocateTime();
        EXPECT_EQ(searchControl.timeAllotment, c.allotment);
    }
}

TEST(TimeControl, DepthLimitAndAnalysisLiftTheLimit) {
    for (bool analysis : {false, true}) {
        prepareSearch();
        auto p = startPosition();
        p->setClock(WHITE, 700);
        p->setClock(BLACK, 700);
        searchPosition = *p;
        initialClock = 700;
        searchParams.searchDepthLimit = analysis ? 0 : 4;
        gameModes.analyzeMode = analysis;
        allocateTime();
        EXPECT_EQ(searchControl.timeAllotment, UNLIMITED_MS);
    }
    gameModes.analyzeMode = 0;
    searchParams.searchDepthLimit = 0;
}

// A lost position (two rooks of 6000 against a bare king) doubles the allotment at every
// iteration from the sixth, and learned values of -3276 for every reply add 13 s a move
// searched; neither may take the allotment past a quarter of the clock, nor below the
// clock's own least allotment. With less than that left, the engine moves at once.
TEST(TimeControl, DoublingsAndLearnedShiftsKeepToAQuarterOfTheClock) {
    prepareSearch();
    const ScopedStateRestore restore;
    const struct {
        const char* name;
        int32_t clockMs;
        bool learned;
        double lowest, highest;
    } cases[] = {
        {"lost with 0.71 s", 710, false, 20.0, 710 / 4.0},
        {"lost with 50 ms", 50, false, 20.0, 20.0},
        {"learned with 0.71 s", 710, true, 20.0, 710 / 4.0},
        {"lost with 15 ms", 15, false, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        searchParams.timerule = 0;  // the allotments of the sudden-death rule of old
        pieceValues.pieceValue[ROOK] = 6000;
        auto p = positionFromDiagram("8/8/8/3k4/8/8/8/RR2K3 b");
        if (c.learned) {
            gameModes.learningOn = 1;
            MoveList replies;
            const int n = legalMoves(*p, replies.moves);
            for (int i = 0; i < n; ++i) {
                p->makeMove(replies.moves[i]);
                TTEntry& e = learnTable[p->sideToMove][p->hashKey & learnMask];
                e.keyCheck = keyCheckOf(p->hashKey);
                e.keyCheckHigh = keyCheckHighOf(p->hashKey);
                e.score = INT16_MIN;
                p->unmakeMove();
            }
        }
        const RootResult r = searchRootOn(*p, 0, c.clockMs);
        EXPECT_TRUE(isMove(r.move));
        EXPECT_GE(searchControl.timeAllotment, c.lowest) << r.output;
        EXPECT_LE(searchControl.timeAllotment, c.highest) << r.output;
        if (c.learned) {
            for (auto& table : learnTable)
                for (uint64_t i = 0; i <= learnMask; ++i) table[i] = TTEntry{};
        }
    }
}
