// The rule that counts increments and moves to go: its target, its hard limit, how they
// follow the search, and the time a move costs outside the search.

#include <algorithm>

#include <gtest/gtest.h>

#include "io/clock.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/time_control.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"

namespace {

struct ClockRuleTest : testing::Test {
    ScopedStateRestore restore;
    void SetUp() override {
        prepareSearch();
        searchParams.timerule = 1;
        turnBudget = TurnBudget{0, 0, 1.0, 0.0, 0, 0.0};
    }
    void TearDown() override { turnBudget = TurnBudget{0, 0, 1.0, 0.0, 0, 0.0}; }

    // The engine, white, on move at the given ply with these clocks, and the rule's answer.
    static void allocateFor(Rules rules, int32_t own, int32_t other, int32_t ply = 1) {
        auto p = startPosition(rules);
        p->setEngineColour(WHITE);
        p->setClock(WHITE, own);
        p->setClock(BLACK, other);
        p->ply = ply;
        searchPosition = *p;
        gamePosition = *p;
        allocateTime();
    }
};

}  // namespace

TEST_F(ClockRuleTest, TargetAndCapFollowTheClockTheIncrementAndTheMovesToGo) {
    // One millisecond is always kept back for what no measurement sees, and 200 ms (at most
    // half the clock) are not planned on.
    const struct {
        const char* name;
        int32_t own, increment, movesToGo, session, ply, overhead;
        double target, cap;
    } cases[] = {
        {"10 s sudden death", 10000, 0, 0, 0, 1, 0, 9799.0 / 18, 9999.0 / 4},
        {"10 s + 0.1 s: most of the increment is spent", 10000, 100, 0, 0, 1, 0, 9799.0 / 18 + 80, 9999.0 / 4},
        {"40 moves to go plan on no more than the horizon", 60000, 0, 40, 0, 1, 0, 59799.0 / 18, 59999.0 / 4},
        {"5 moves to go", 60000, 0, 5, 0, 1, 0, 59799.0 / 5, 59999.0 / 4},
        {"2 moves to go: no more than the quarter", 60000, 0, 2, 0, 1, 0, 59999.0 / 4, 59999.0 / 4},
        {"the last move before the refill may spend half", 60000, 0, 1, 0, 1, 0, 59999.0 / 2, 59999.0 / 2},
        {"a session of 40, at white's 35th move", 10000, 0, 0, 40, 69, 0, 9799.0 / 6, 9999.0 / 4},
        {"a session of 40, first move of the next session", 10000, 0, 0, 40, 81, 0, 9799.0 / 18, 9999.0 / 4},
        // Below the cushion half the clock is planned on, and the increment in proportion.
        {"15 ms and a 10 ms increment", 15, 10, 0, 0, 1, 0, 7.0 / 18 + 0.8 * 10 * 14 / 200, 14.0 / 4},
        {"300 ms: half of it is the cushion", 301, 10, 0, 0, 1, 0, 150.0 / 18 + 8, 300.0 / 4},
        {"a large increment meets the quarter", 301, 100, 0, 0, 1, 0, 300.0 / 4, 300.0 / 4},
        {"the move overhead is kept back", 10000, 0, 0, 0, 1, 999, 8800.0 / 18, 9000.0 / 4},
        {"nothing left after the overhead", 500, 100, 0, 0, 1, 499, 0.0, 0.0},
        {"an overdrawn clock", -50, 100, 0, 0, 1, 0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        searchLimits.incrementMs = c.increment;
        searchLimits.movesToGo = c.movesToGo;
        searchLimits.movesPerSession = c.session;
        searchParams.moveoverhead = c.overhead;
        allocateFor(Rules::CRAZYHOUSE, c.own, 180000, c.ply);
        EXPECT_DOUBLE_EQ(searchControl.timeAllotment, c.target);
        EXPECT_DOUBLE_EQ(searchControl.allotmentCap, c.cap);
        EXPECT_EQ(turnBudget.byClock, 1);
        EXPECT_EQ(turnBudget.fixedTime, 0);
    }
}

TEST_F(ClockRuleTest, FixedTimesBughouseAndLiftedLimitsSpendTheAllotmentWhole) {
    const struct {
        const char* name;
        Rules rules;
        int32_t moveTime, own, other, depthLimit, controlSet, overhead;
        double allotment;
        int32_t byClock;
    } cases[] = {
        {"a fixed 100 ms, one kept back", Rules::CRAZYHOUSE, 100, 600000, 600000, 0, 0, 0, 99.0, 1},
        {"a fixed time whatever the clock", Rules::CRAZYHOUSE, 100, 50, 600000, 0, 0, 0, 99.0, 1},
        {"a fixed time with an overhead", Rules::CRAZYHOUSE, 100, 600000, 600000, 0, 0, 30, 69.0, 1},
        {"never below a millisecond", Rules::CRAZYHOUSE, 100, 600000, 600000, 0, 0, 500, 1.0, 1},
        // The old shares from the lower clock less what was kept back: 10000 - 1 over 180.
        {"bughouse keeps its shares", Rules::BUGHOUSE, 0, 60000, 10001, 0, 0, 0, 55.0, 1},
        {"a depth limit lifts an unnamed clock", Rules::CRAZYHOUSE, 0, 10000, 10000, 4, 0, 0, UNLIMITED_MS, 0},
        {"but not a named time control", Rules::CRAZYHOUSE, 100, 10000, 10000, 4, 1, 0, 99.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        searchLimits.moveTimeMs = c.moveTime;
        searchLimits.timeControlSet = c.controlSet;
        searchParams.searchDepthLimit = c.depthLimit;
        searchParams.moveoverhead = c.overhead;
        initialClock = 60000;
        allocateFor(c.rules, c.own, c.other);
        EXPECT_DOUBLE_EQ(searchControl.timeAllotment, c.allotment);
        EXPECT_EQ(turnBudget.byClock, c.byClock);
        if (c.byClock) {
            EXPECT_EQ(turnBudget.fixedTime, 1);
        }
    }
    searchParams.searchDepthLimit = 0;
}

// A target of 9799 / 18 = 544.4 ms (and the increment's share): the next iteration starts
// below half of it, the search runs to twice it, both times the stretch; never past the cap.
TEST_F(ClockRuleTest, TheTargetStretchesWhenUnsettledAndShrinksWhenSettled) {
    const struct {
        const char* name;
        struct Seen {
            bool changed;
            int32_t fall;
        } iterations[6];
        double lowest, highest;
        int32_t increment = 0;
    } cases[] = {
        {"the same move throughout", {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}, 0.70, 0.72},
        {"changed at the last two", {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {true, 0}, {true, 0}}, 1.45, 1.46},
        {"changes in the first three count for nothing",
         {{true, 0}, {true, 0}, {true, 0}, {false, 0}, {false, 0}, {false, 0}}, 0.70, 0.72},
        {"a fall of 100 at the last", {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 100}}, 1.05, 1.08},
        {"a fall of a mate is a doubling", {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 30000}}, 1.40, 1.44},
        {"a fall below the least counts for nothing",
         {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 19}}, 0.70, 0.72},
        {"unsettled and falling, within the most", {{false, 0}, {false, 0}, {true, 0}, {true, 0}, {true, 0}, {true, 30000}}, 2.5, 2.5},
        // 544.4 + 1600 ms twice is past the quarter of the clock.
        {"a large increment meets the cap", {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {true, 0}, {true, 0}}, 1.45, 1.46, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        searchLimits.incrementMs = c.increment;
        allocateFor(Rules::CRAZYHOUSE, 10000, 10000);
        for (int i = 0; i < 6; ++i) noteIteration(i + 1, c.iterations[i].changed, c.iterations[i].fall);
        EXPECT_GE(turnBudget.stretch, c.lowest);
        EXPECT_LE(turnBudget.stretch, c.highest);
        const double target = searchControl.timeAllotment * turnBudget.stretch;
        const double now = double(nowMs());
        const auto elapsed = [&](double ms) { gamePosition.turnStartTime = now - ms; };
        // Margins for a loaded machine, between reading the clock here and there.
        elapsed(target * 0.5 - 20);
        EXPECT_FALSE(iterationTimeUsedUp(gamePosition));
        elapsed(target * 0.5 + 1);
        EXPECT_TRUE(iterationTimeUsedUp(gamePosition));
        const double hard = std::min(2 * target, searchControl.allotmentCap);
        if (c.increment > 0) {
            EXPECT_EQ(hard, searchControl.allotmentCap);
        }
        elapsed(hard - 20);
        EXPECT_FALSE(turnTimeRanOut(gamePosition));
        elapsed(hard + 1);
        EXPECT_TRUE(turnTimeRanOut(gamePosition));
    }
}

TEST_F(ClockRuleTest, TheRuleOfOldKeepsItsOneLimitAndIgnoresTheSearchsView) {
    searchParams.timerule = 0;
    allocateFor(Rules::CRAZYHOUSE, 10000, 10000);
    EXPECT_EQ(searchControl.timeAllotment, 200.0);
    EXPECT_EQ(turnBudget.byClock, 0);
    noteIteration(6, true, 500);
    EXPECT_EQ(turnBudget.stretch, 1.0);
    gamePosition.turnStartTime = double(nowMs()) - 150;
    EXPECT_FALSE(iterationTimeUsedUp(gamePosition));
    EXPECT_FALSE(turnTimeRanOut(gamePosition));
    gamePosition.turnStartTime = double(nowMs()) - 250;
    EXPECT_TRUE(iterationTimeUsedUp(gamePosition));
    EXPECT_TRUE(turnTimeRanOut(gamePosition));
    // Nor is a turn dated back to its line.
    gamePosition.turnStartTime = 5000.0;
    dateTurnFromLine(gamePosition, 4000);
    EXPECT_EQ(gamePosition.turnStartTime, 5000.0);
}

// From the end of a timed search to its move leaving: kept back from the next clocks,
// at once in full, fading when the next move costs less, and never above 100 ms.
TEST_F(ClockRuleTest, WhatAMoveCostsAfterItsSearchIsKeptBackFromTheNextClock) {
    allocateFor(Rules::CRAZYHOUSE, 10000, 10000);
    noteSearchEnded();
    EXPECT_EQ(turnBudget.byClock, 0);
    turnBudget.stoppedAtMs = double(nowMs()) - 40;
    noteMoveSent();
    EXPECT_GE(turnBudget.lagMs, 40.0);
    EXPECT_LT(turnBudget.lagMs, 60.0);
    const double measured = turnBudget.lagMs;
    // A second move sent without a search measures nothing.
    noteMoveSent();
    EXPECT_EQ(turnBudget.lagMs, measured);

    allocateFor(Rules::CRAZYHOUSE, 200, 10000);
    EXPECT_DOUBLE_EQ(searchControl.allotmentCap, (200 - 1 - measured) / 4);
    noteSearchEnded();
    noteMoveSent();  // at once
    EXPECT_NEAR(turnBudget.lagMs, measured * 0.8, 2.0);

    allocateFor(Rules::CRAZYHOUSE, 200, 10000);
    noteSearchEnded();
    turnBudget.stoppedAtMs = double(nowMs()) - 5000;
    noteMoveSent();
    EXPECT_EQ(turnBudget.lagMs, 100.0);

    // An untimed search leaves nothing to measure.
    gameModes.analyzeMode = 1;
    allocateFor(Rules::CRAZYHOUSE, 200, 10000);
    gameModes.analyzeMode = 0;
    noteSearchEnded();
    turnBudget.lagMs = 0;
    noteMoveSent();
    EXPECT_EQ(turnBudget.lagMs, 0.0);
}

TEST_F(ClockRuleTest, ATurnIsDatedFromItsLineOnlyWhenTheLineCameEarlier) {
    Position& p = gamePosition;
    p.turnStartTime = 5000.0;
    const double marked = p.turnStartTime;
    dateTurnFromLine(p, -1);  // no line
    EXPECT_EQ(p.turnStartTime, marked);
    dateTurnFromLine(p, int64_t(marked) + 50);
    EXPECT_EQ(p.turnStartTime, marked);
    dateTurnFromLine(p, int64_t(marked) - 12);
    EXPECT_EQ(p.turnStartTime, double(int64_t(marked) - 12));
}
