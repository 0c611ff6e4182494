// The capture search below the horizon.

#include <cstring>

#include <gtest/gtest.h>

#include "eval/eval.h"
#include "search/history.h"
#include "search/quiesce.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"

namespace {

class Quiesce : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        resetHistory();
        searchControl.stopSearch = 0;
        quiesces = 0;
    }
    void TearDown() override { searchControl.stopSearch = 0; }

    int32_t run(const char* diagram, int32_t alpha = -INFINITE_SCORE, int32_t beta = INFINITE_SCORE, int ply = 0) {
        searchPosition = *positionFromDiagram(diagram);
        static Position before;
        before = searchPosition;
        const int32_t v = quiesce(alpha, beta, ply);
        EXPECT_EQ(std::memcmp(searchPosition.board, before.board, sizeof before.board), 0);
        EXPECT_EQ(searchPosition.hashKey, before.hashKey);
        return v;
    }
};

} // namespace

TEST_F(Quiesce, NoCapturesGivesTheStaticScoreUncounted) {
    const char* quiet = "4k3/8/8/8/8/8/4P3/4K3[N] w";
    const int32_t v = run(quiet);
    EXPECT_EQ(v, eval(*positionFromDiagram(quiet)));
    EXPECT_EQ(quiesces, 0);
}

TEST_F(Quiesce, WinsAHangingQueen) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    const int32_t v = run(diagram);
    EXPECT_GT(v, standPat + 300);
    EXPECT_GE(quiesces, 1);
}

TEST_F(Quiesce, AtThePlyLimitTheStaticScoreStands) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    EXPECT_EQ(run(diagram, -INFINITE_SCORE, INFINITE_SCORE, SEARCH_PLIES), eval(*positionFromDiagram(diagram)));
    EXPECT_EQ(quiesces, 0);
}

TEST_F(Quiesce, StandPatAtBetaSearchesNothing) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    EXPECT_EQ(run(diagram, standPat - 10, standPat), standPat);
    EXPECT_EQ(quiesces, 1);  // counted, but no capture was tried
}

TEST_F(Quiesce, ACaptureThatExposesTheKingIsNeverChosen) {
    // The d2 knight could take the queen on b3 (a good capture by exchange value) but is pinned.
    const char* diagram = "4k3/8/8/8/1q6/8/3N4/4K2r w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    EXPECT_EQ(run(diagram), standPat);
}

TEST_F(Quiesce, CapturingTheKingScoresInfinite) {
    // Black to move with the white king already attacked: the previous move was illegal.
    EXPECT_EQ(run("4k3/8/8/8/8/8/8/r3K3 b"), INFINITE_SCORE);
}

TEST_F(Quiesce, StopReturnsTheStaticScore) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    searchControl.stopSearch = 1;
    EXPECT_EQ(run(diagram), eval(*positionFromDiagram(diagram)));
    EXPECT_EQ(quiesces, 0);
}
