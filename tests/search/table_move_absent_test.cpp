// A node without a table move searched a ply shallower: where it starts, and what it spares.

#include <memory>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "search/alphabeta.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/time_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/table_move_absent.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

namespace {

struct NoTableMove : testing::Test {
    void TearDown() override { setDefaultSettings(); }
};

}  // namespace

TEST_F(NoTableMove, APlyOffFromTheSetDepthWithoutAMoveOutOfCheckWithAnOpenWindow) {
    auto quiet = startPosition();
    auto checked = positionFromDiagram("4k3/8/8/8/8/8/4r3/4K3[Q] w");
    const Move e2e4 = parseTestMove(*quiet, "e2e4");
    searchParams.iir = 5;
    const struct {
        const Position* p;
        int32_t depth;
        Move hashMove;
        int32_t alpha, beta;
        int32_t reduction;
    } cases[] = {
        {quiet.get(), 19, NO_MOVE, -50, 50, 0},
        {quiet.get(), 20, NO_MOVE, -50, 50, 4},
        {quiet.get(), 120, NO_MOVE, 10, 12, 4},
        {quiet.get(), 120, NO_MOVE, 10, 11, 0},  // a null window
        {quiet.get(), 40, e2e4, -50, 50, 0},
        {quiet.get(), 40, e2e4 | NO_MOVE, -50, 50, 4},  // a move kept only as a hint of none
        {checked.get(), 40, NO_MOVE, -50, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(noTableMoveReduction(*c.p, c.depth, c.hashMove, c.alpha, c.beta), c.reduction)
            << c.depth << " " << c.hashMove << " " << c.alpha << " " << c.beta;
    searchParams.iir = 0;
    EXPECT_EQ(noTableMoveReduction(*quiet, 120, NO_MOVE, -50, 50), 0);
}

// The same search visits fewer nodes with it, and still finds the drop mates.
TEST_F(NoTableMove, TheSearchIsSmallerAndMatesAreStillFound) {
    auto middle = positionFromDiagram("r1b1k2r/ppp2ppp/2n5/3qp3/1b6/2NP1N2/PPP2PPP/R1BQKB1R[Pn] w KQkq -");
    int64_t counted[2];
    for (int on = 0; on < 2; ++on) {
        prepareSearch();
        searchParams.iir = on ? 4 : 0;
        searchPosition = *middle;
        searchPosition.ply = 3;
        mainSearch().currentIteration = 10;
        mainSearch().searches = 0;
        searchParams.searchDepthLimit = 10;
        allocateTime();  // unlimited for a depth limit, so no poll of the clock stops it
        alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 36, 1, 0);
        ASSERT_EQ(searchControl.stopSearch, 0);
        counted[on] = mainSearch().searches;
    }
    EXPECT_LT(counted[1], counted[0]);
    for (const char* diagram : {"6k1/5p1p/6p1/8/8/8/5PPP/6K1[QR] w", "6k1/5p1p/6p1/8/8/8/5PPP/6K1[QN] w"}) {
        SCOPED_TRACE(diagram);
        prepareSearch();
        searchParams.iir = 4;
        const RootResult r = searchRootOn(*positionFromDiagram(diagram), 0);
        EXPECT_GT(r.score, MATE_THRESHOLD) << r.output;
    }
}
