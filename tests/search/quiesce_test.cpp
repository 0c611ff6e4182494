// The capture search below the horizon.

#include <cstring>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "search/history.h"
#include "search/quiesce.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

namespace {

class Quiesce : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        useClassicEvalWeights();
        resetHistory();
        searchControl.stopSearch = 0;
        mainSearch().quiesces = 0;
    }
    void TearDown() override {
        searchControl.stopSearch = 0;
        setDefaultSettings();
    }

    int32_t run(const char* diagram, int32_t alpha = -INFINITE_SCORE, int32_t beta = INFINITE_SCORE, int ply = 0,
                Rules rules = Rules::CRAZYHOUSE) {
        searchPosition = *positionFromDiagram(diagram, rules);
        static Position before;
        before = searchPosition;
        const int32_t v = quiesce(mainSearch(), alpha, beta, ply);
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
    EXPECT_EQ(mainSearch().quiesces, 0);
}

TEST_F(Quiesce, WinsAHangingQueen) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    const int32_t v = run(diagram);
    EXPECT_GT(v, standPat + 300);
    EXPECT_GE(mainSearch().quiesces, 1);
}

TEST_F(Quiesce, AtThePlyLimitTheStaticScoreStands) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    EXPECT_EQ(run(diagram, -INFINITE_SCORE, INFINITE_SCORE, SEARCH_PLIES), eval(*positionFromDiagram(diagram)));
    EXPECT_EQ(mainSearch().quiesces, 0);
}

TEST_F(Quiesce, StandPatAtBetaSearchesNothing) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    EXPECT_EQ(run(diagram, standPat - 10, standPat), standPat);
    EXPECT_EQ(mainSearch().quiesces, 1);  // counted, but no capture was tried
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
    EXPECT_EQ(mainSearch().quiesces, 0);
}

TEST_F(Quiesce, InCheckTheEvasionsDecideWhenAsked) {
    // Expected scores beyond the exact ones.
    constexpr int32_t LOSES_A_PIECE = 1, SURVIVES = 2;
    const struct {
        const char* name;
        const char* diagram;
        Rules rules;
        int32_t withEvasions;
    } cases[] = {
        {"crazyhouse mate", "R5k1/5ppp/8/8/8/8/8/6K1 b", Rules::CRAZYHOUSE, -29990},
        {"bughouse, a drop could block the check", "R6k/6pp/8/8/8/8/8/6K1 b", Rules::BUGHOUSE, STUCK_SCORE},
        {"bughouse, smothered, the winner lacks a rook", "6rk/5Npp/8/8/8/8/8/6K1[NP] b", Rules::BUGHOUSE, -29790},
        // The king must step away from the knight's check and the queen falls.
        {"forked", "q3k3/2N5/8/8/8/8/8/4K3 b", Rules::CRAZYHOUSE, LOSES_A_PIECE},
        // Only a drop between king and rook saves it.
        {"a drop blocks", "R6k/6pp/8/8/8/8/8/6K1[n] b", Rules::CRAZYHOUSE, SURVIVES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t standPat = eval(*positionFromDiagram(c.diagram, c.rules));
        searchParams.qsevasion = 0;
        EXPECT_EQ(run(c.diagram, -INFINITE_SCORE, INFINITE_SCORE, 0, c.rules), standPat);
        for (int32_t plies : {1, 4}) {
            searchParams.qsevasion = plies;
            const int32_t v = run(c.diagram, -INFINITE_SCORE, INFINITE_SCORE, 0, c.rules);
            if (c.withEvasions == LOSES_A_PIECE)
                EXPECT_LT(v, standPat - 150) << "qsevasion " << plies;
            else if (c.withEvasions == SURVIVES)
                EXPECT_FALSE(isMateScore(v)) << "qsevasion " << plies << ": " << v;
            else
                EXPECT_EQ(v, c.withEvasions) << "qsevasion " << plies;
        }
    }
}

TEST_F(Quiesce, ACaptureThatMatesScoresAsAMateInOne) {
    // Ra1xa8 takes a rook and mates on the back rank.
    const char* diagram = "r5k1/5ppp/8/8/8/8/8/R5K1 w";
    // The mated side is one ply below the horizon.
    for (int32_t plies : {0, 1}) {
        searchParams.qsevasion = plies;
        EXPECT_LT(run(diagram), MATE_THRESHOLD) << "qsevasion " << plies;
    }
    searchParams.qsevasion = 2;
    EXPECT_EQ(run(diagram), mateIn(1));
    // A window far below the mate is cut off by the capture, still with a mate's score.
    EXPECT_EQ(run(diagram, -100, -99), mateIn(1));
}

TEST_F(Quiesce, AContactDropCheckMatesWhenChecksAreAsked) {
    // Qf8, guarded by the f1 rook, mates; nothing can be captured.
    const char* diagram = "6k1/6pp/8/8/8/8/8/5RK1[Q] w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    searchParams.qsevasion = 2;
    searchParams.qschecks = 0;
    EXPECT_EQ(run(diagram), standPat);
    for (int32_t kinds : {1, 2}) {
        SCOPED_TRACE(kinds);
        searchParams.qschecks = kinds;
        EXPECT_EQ(run(diagram), mateIn(1));
        EXPECT_GE(mainSearch().quiesces, 1);
    }
}

TEST_F(Quiesce, ADistantDropCheckMatesOnlyWhenThoseChecksAreAsked) {
    // A rook dropped on the back rank mates; the drop beside the king would be taken.
    const char* diagram = "7k/6pp/8/8/8/8/8/6K1[R] w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    searchParams.qsevasion = 2;
    const int32_t expected[] = {standPat, standPat, mateIn(1)};
    for (int32_t kinds : {0, 1, 2}) {
        searchParams.qschecks = kinds;
        EXPECT_EQ(run(diagram), expected[kinds]) << "qschecks " << kinds;
    }
}

TEST_F(Quiesce, DeltaSkipsACaptureThatCannotReachAlpha) {
    // exd5 wins a pawn; alpha lies 250 above the static score. The pawn in hand would also
    // open holes in front of the bare black king, so that term is left out.
    evalWeights.kingholes = 0;
    const char* diagram = "4k3/8/8/3p4/4P3/8/8/4K3 w";
    const int32_t standPat = eval(*positionFromDiagram(diagram));
    const int32_t alpha = standPat + 250;
    const struct {
        int32_t delta;
        bool tried;
    } cases[] = {{0, true}, {151, true}, {150, false}, {100, false}, {10, false}};
    for (const auto& c : cases) {
        searchParams.delta = c.delta;
        const int32_t v = run(diagram, alpha, alpha + 1);
        EXPECT_EQ(v != standPat, c.tried) << "delta " << c.delta << ": " << v;
        EXPECT_LE(v, alpha);
    }
}

TEST_F(Quiesce, AStoredBoundSettlesTheNodeWhenTheTableIsRead) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    const int32_t searched = run(diagram);
    const struct {
        int32_t score, storedAlpha, storedBeta;  // the window gives the bound
        int32_t alpha, beta;
        bool settles;
    } cases[] = {
        {-777, -INFINITE_SCORE, INFINITE_SCORE, -INFINITE_SCORE, INFINITE_SCORE, true},  // exact
        {-777, -INFINITE_SCORE, -777, -INFINITE_SCORE, -800, true},                      // lower, above beta
        {-777, -INFINITE_SCORE, -777, -INFINITE_SCORE, INFINITE_SCORE, false},           // lower, below beta
        {-777, -777, INFINITE_SCORE, -700, INFINITE_SCORE, true},                        // upper, below alpha
        {-777, -777, INFINITE_SCORE, -800, INFINITE_SCORE, false},                       // upper, above alpha
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedAlpha << " " << c.storedBeta << " " << c.alpha << " " << c.beta);
        for (int32_t qstt : {0, 1}) {
            prepareSearch();
            useClassicEvalWeights();  // as the searched score was found
            mainSearch().quiesces = 0;
            searchParams.qstt = qstt;
            ttStore(*positionFromDiagram(diagram), 0, NO_MOVE, c.score, c.storedAlpha, c.storedBeta);
            const int32_t v = run(diagram, c.alpha, c.beta);
            if (qstt == 1 && c.settles) {
                EXPECT_EQ(v, c.score);
                EXPECT_EQ(mainSearch().quiesces, 0);
            } else {
                EXPECT_NE(v, c.score);
                if (c.alpha < searched && searched < c.beta) {
                    EXPECT_EQ(v, searched);
                }
            }
        }
    }
}

TEST_F(Quiesce, TheResultAndItsMoveAreStored) {
    const char* diagram = "4k3/8/8/3q4/4P3/8/8/4K3 w";
    const auto p = positionFromDiagram(diagram);
    for (int32_t qstt : {0, 1}) {
        prepareSearch();
        searchParams.qstt = qstt;
        const int32_t v = run(diagram);
        const TTEntry* e = ttProbe(*p);
        if (qstt == 0) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->score, v);
        EXPECT_EQ(entryBound(*e), EXACT);
        EXPECT_EQ(Move(e->move), parseTestMove(*p, "e4d5"));
    }
}
