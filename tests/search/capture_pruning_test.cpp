// The predicates that skip captures: by exchange loss near the horizon, and by the gain a
// capture could bring at most in quiescence.

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "movegen/exchange.h"
#include "position/piece_values.h"
#include "search/alphabeta.h"
#include "search/capture_pruning.h"
#include "search/history.h"
#include "search/scores.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

TEST(CapturePruning, AnExchangeLossIsCutAtItsDepthsEdges) {
    const struct {
        int32_t exchange, depth, margin;
        bool skipped;
    } cases[] = {
        {-10000, 16, 0, false},  // 0 never skips
        {-401, 16, 100, true},   // 4 plies at 100 a ply allow a loss of 400
        {-400, 16, 100, false},
        {-601, SEE_PRUNE_MAX_DEPTH, 100, true},
        {-600, SEE_PRUNE_MAX_DEPTH, 100, false},
        {-10000, SEE_PRUNE_MAX_DEPTH + 1, 100, false},  // deeper nodes search every capture
        {-53, 13, 16, true},     // quarter plies count: 13 x 16 / 4 = 52
        {-52, 13, 16, false},
        {-56, 13, 17, true},     // 13 x 17 / 4 = 55, rounded down
        {-55, 13, 17, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exchangeLosesTooMuch(c.exchange, c.depth, c.margin), c.skipped)
            << c.exchange << " at " << c.depth << " with " << c.margin;
}

TEST(CapturePruning, ACapturesGainIsItsVictimAndItsPromotion) {
    initEngineForTests();
    resetHistory();
    const int32_t* value = pieceValues.pieceValue;
    const struct {
        const char* diagram;
        const char* move;
        int32_t gain;
    } cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w", "e4d5", value[QUEEN]},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", value[PAWN]},  // en passant
        {"1r2k3/P7/8/8/8/8/8/4K3 w", "a7b8q", value[ROOK] + value[QUEEN] - value[PAWN]},
        {"4k3/P7/8/8/8/8/8/4K3 w", "a7a8q", value[QUEEN] - value[PAWN]},
        {"4k3/P7/8/8/8/8/8/4K3 w", "a7a8n", value[KNIGHT] - value[PAWN]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagram);
        const auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(captureGainBound(*p, parseTestMove(*p, c.move)), c.gain);
    }
}

TEST(CapturePruning, ACaptureFallsShortOnlyBeyondTheMargin) {
    // Stand pat 0, a pawn's gain, alpha 150.
    EXPECT_TRUE(captureFallsShort(0, 100, 150, 50));
    EXPECT_FALSE(captureFallsShort(0, 100, 150, 51));
    EXPECT_FALSE(captureFallsShort(0, 100, 150, 0));
    EXPECT_FALSE(captureFallsShort(0, 100, 99, 1));
}

TEST(CapturePruning, TheFullWidthNodeSkipsALosingCaptureOnlyWhenAsked) {
    prepareSearch();
    // Rxg1 wins a knight first; Qxd5, taking a pawn the e6 pawn guards, loses the queen.
    auto p = positionFromDiagram("4k3/8/4p3/3p4/8/8/8/3QK1nR w");
    p->ply = 3;
    const Move losing = parseTestMove(*p, "d1d5");
    ASSERT_LT(staticExchange(*p, WHITE, losing), -200);
    int64_t counted[2];
    for (int32_t margin : {0, 50}) {
        searchParams.seeprune = margin;
        ttClear();
        resetHistory();
        searchPosition = *p;
        mainSearch().searches = 0;
        alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 16, 1, 0);
        counted[margin != 0] = mainSearch().searches;
    }
    setDefaultSettings();
    EXPECT_LT(counted[1], counted[0]);
}
