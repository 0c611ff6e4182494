// The clocks of a "go" as the two clock rules read them.

#include <gtest/gtest.h>

#include "position/position.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/time_control.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"
#include "uci/uci_clock.h"

namespace {

// Builds a request with clocks and no move time. An increment or movesToGo of 0 means none was
// given.
GoRequest clockGo(int64_t white, int64_t black, int64_t whiteInc, int64_t blackInc, int32_t movesToGo) {
    GoRequest go{};
    go.time[WHITE] = white;
    go.time[BLACK] = black;
    go.increment[WHITE] = whiteInc;
    go.increment[BLACK] = blackInc;
    go.movesToGo = movesToGo;
    go.moveTime = -1;
    return go;
}

}  // namespace

TEST(UciClock, TheCountingRuleReadsTheMoversIncrementAndMovesToGoApart) {
    // The test overwrites global search settings and positions; this puts state back when the test
    // ends.
    const ScopedStateRestore restore;
    // Allotments are written as sums to show their parts. For white's increment, 10000 less 201 is
    // divided by 18 and four fifths of the 100 are added: 9799 / 18 + 80. With 5 moves to go the
    // divisor is 5. Under rule 0 the clock becomes 10000 + 100 = 10100, while 2000 with an
    // increment of 3000 stops at 4000.
    const struct {
        const char* name;
        int32_t rule;
        Colour mover;
        GoRequest go;
        int32_t ownClock, increment, movesToGo;
        double allotment;
    } cases[] = {
        {"white's increment", 1, WHITE, clockGo(10000, 9000, 100, 500, 0), 10000, 100, 0, 9799.0 / 18 + 80},
        {"black's increment", 1, BLACK, clockGo(10000, 9000, 100, 500, 0), 9000, 500, 0, 8799.0 / 18 + 400},
        {"moves to go", 1, WHITE, clockGo(10000, 9000, 0, 0, 5), 10000, 0, 5, 9799.0 / 5},
        {"20 ms left: half of it planned on", 1, WHITE, clockGo(20, 20, 0, 0, 0), 20, 0, 0, 9.5 / 18},
        {"15 ms and 10 more a move: the increment in proportion", 1, WHITE, clockGo(15, 15, 10, 10, 0), 15, 10, 0, 7.0 / 18 + 0.8 * 10 * 14 / 200},
        // The rule of old counts the increment into the clock, at most doubling it.
        {"of old, the increment in the clock", 0, WHITE, clockGo(10000, 9000, 100, 500, 0), 10100, 0, 0, 202.0},
        {"of old, moves to go ignored", 0, WHITE, clockGo(2000, 9000, 3000, 0, 3), 4000, 0, 0, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        // The rule and the side to move must be in place before feedClocks, whose results depend
        // on both.
        searchParams.timerule = c.rule;
        turnBudget.lagMs = 0;
        searchLimits = SearchLimits{};
        gamePosition = *startPosition();
        gamePosition.setSideToMove(c.mover);
        gamePosition.setEngineColour(c.mover);
        feedClocks(c.go);
        EXPECT_EQ(gamePosition.clockOf(c.mover), c.ownClock);
        EXPECT_EQ(searchLimits.incrementMs, c.increment);
        EXPECT_EQ(searchLimits.movesToGo, c.movesToGo);
        // The clocks were fed into gamePosition, so they are copied to the search's own position
        // before the time is allotted.
        searchPosition = gamePosition;
        allocateTime();
        EXPECT_DOUBLE_EQ(searchControl.timeAllotment, c.allotment);
    }
}
