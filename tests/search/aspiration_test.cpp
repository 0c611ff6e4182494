// The root's first window: where it starts, how it widens, and that the score it settles on
// is the one an open search finds.

#include <memory>

#include <gtest/gtest.h>

#include "io/clock.h"

#include "driver/settings.h"
#include "search/aspiration.h"
#include "search/history.h"
#include "search/root.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

namespace {

struct Aspiration : testing::Test {
    void TearDown() override { setDefaultSettings(); }
};

void expectWindow(const Window& w, int32_t low, int32_t high, int32_t half) {
    EXPECT_EQ(w.low, low);
    EXPECT_EQ(w.high, high);
    EXPECT_EQ(w.half, half);
}

}  // namespace

TEST_F(Aspiration, TheFirstWindowCentresOnTheLastScoreAndGrowsWithItsSize) {
    searchParams.aspiration = 30;
    const struct {
        int32_t previous, low, high, half;
    } cases[] = {
        {0, -30, 30, 30},
        {255, 225, 285, 30},
        {512, 480, 544, 32},
        {-1024, -1058, -990, 34},
        {mateIn(3), -INFINITE_SCORE, INFINITE_SCORE, 0},
        {-mateIn(3), -INFINITE_SCORE, INFINITE_SCORE, 0},
        {-INFINITE_SCORE, -INFINITE_SCORE, INFINITE_SCORE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous);
        expectWindow(firstWindow(c.previous), c.low, c.high, c.half);
    }
    searchParams.aspiration = 0;
    expectWindow(firstWindow(0), -INFINITE_SCORE, INFINITE_SCORE, 0);
}

TEST_F(Aspiration, AFailWidensOnlyItsOwnSideAndOpensItPastTheWidest) {
    const Window w{-30, 30, 30};
    expectWindow(widenWindow(w, -30), -75, 30, 45);
    expectWindow(widenWindow(w, -200), -245, 30, 45);
    expectWindow(widenWindow(w, 30), -30, 75, 45);
    expectWindow(widenWindow(w, 500), -30, 545, 45);
    // Half-widths of 667 and 1000 still close the window; 1500 opens it.
    expectWindow(widenWindow({-700, 700, 667}, 700), -700, 1700, 1000);
    expectWindow(widenWindow({-700, 700, 1000}, 700), -700, INFINITE_SCORE, 1500);
    expectWindow(widenWindow({-700, 700, 1000}, -700), -INFINITE_SCORE, 700, 1500);
    // A mate is searched in an open window at once.
    expectWindow(widenWindow(w, mateIn(2)), -30, INFINITE_SCORE, 45);
    expectWindow(widenWindow(w, -mateIn(2)), -INFINITE_SCORE, 30, 45);
}

// Wherever the last score lies, below, inside or far above the move's, the windows end on
// the score the search without them finds. At five plies these trees do not depend on the
// window; deeper, pruning that reads the window can change what a search finds.
TEST_F(Aspiration, TheFirstMoveGetsTheOpenSearchsScoreFromAnyStart) {
    const struct {
        const char* diagram;
        const char* move;
    } cases[] = {
        {"4k3/8/8/3q4/8/8/8/3RK3 w", "d1d5"},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w", "f1c4"},
        {"r1b1k2r/ppp2ppp/2n5/3qp3/1b6/2N2N2/PPPP1PPP/R1BQKB1R[Pp] w", "c3d5"},
        {"r2qk2r/ppp2ppp/2n1bn2/4p3/2B1P3/2N2N2/PPP2PPP/R2QK2R[BPbp] w", "c4e6"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagram);
        prepareSearch();
        const auto p = positionFromDiagram(c.diagram);
        const Move m = parseTestMove(*p, c.move);
        mainSearch().currentIteration = 4;
        auto scoreFrom = [&](int32_t aspiration, int32_t previous) {
            searchParams.aspiration = aspiration;
            ttClear();
            resetHistory();
            searchPosition = *p;
            searchControl.stopSearch = 0;
            searchControl.timeAllotment = UNLIMITED_MS;
            searchStartMs = nowMs();
            return searchFirstRootMove(mainSearch(), m, 20, previous);
        };
        const int32_t open = scoreFrom(0, 0);
        for (const int32_t previous : {-3000, -40, 0, open - 5, open, open + 5, 700, 5000}) {
            SCOPED_TRACE(previous);
            EXPECT_EQ(scoreFrom(25, previous), open);
        }
    }
}
