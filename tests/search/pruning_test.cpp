// Nodes and moves given up on the static score: where each rule starts, what the node
// returns when it gives up, and that a mate is still found with every rule on.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "eval/eval.h"
#include "search/alphabeta.h"
#include "search/history.h"
#include "search/pruning.h"
#include "search/scores.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

namespace {

struct Pruning : testing::Test {
    void SetUp() override {
        prepareSearch();
        searchParams.nullreduct = 0;
    }
    void TearDown() override { setDefaultSettings(); }

    // A null-window node below a root: its score and the nodes it took, on a fresh table.
    struct Result {
        int32_t score;
        int64_t nodes;
    };
    static Result nullWindow(const Position& p, int32_t alpha, int32_t depth) {
        ttClear();
        resetHistory();
        copyPosition(searchPosition, p);
        mainSearch().searches = 0;
        const int32_t v = alphaBeta(mainSearch(), alpha, alpha + 1, depth, 1, 0);
        EXPECT_EQ(searchPosition.hashKey, p.hashKey);
        return {v, mainSearch().searches};
    }

    // The position reached again by real moves, so that the plies the threat tests look back
    // on hold what a game would leave there: pieces step out and back.
    static std::unique_ptr<Position> node(const std::string& diagram, const char* out = "g1f3 g8f6 f3g1 f6g8") {
        auto p = diagram.empty() ? startPosition() : positionFromDiagram(diagram);
        std::istringstream moves(out);
        for (std::string m; moves >> m;) p->makeMove(parseTestMove(*p, m));
        return p;
    }
};

}  // namespace

TEST_F(Pruning, ThePredicatesNeedTheirMarginForEveryPlyAndAShallowNode) {
    searchParams.razor = 100;
    searchParams.futility = 100;
    const struct {
        int32_t score, alpha, depth;
        bool razors, futile;
    } cases[] = {
        {100, 500, 16, true, true},     {101, 500, 16, false, false}, {100, 600, 17, false, true},
        {0, 500, 20, false, true},      {-5000, 500, 21, false, false}, {500, 500, 0, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(razorTries(c.score, c.alpha, c.depth), c.razors) << c.score << " " << c.alpha << " " << c.depth;
        EXPECT_EQ(quietMovesFutile(c.score, c.alpha, c.depth), c.futile) << c.score << " " << c.alpha << " " << c.depth;
    }
    EXPECT_EQ(futilityScore(-200, 14), -200 + 350);
    searchParams.razor = searchParams.futility = 0;
    EXPECT_FALSE(razorTries(-5000, 500, 16));
    EXPECT_FALSE(quietMovesFutile(-5000, 500, 16));
}

TEST_F(Pruning, FutileNodesKeepNoQuietMoveEvenWithoutLateMovePruning) {
    searchParams.lmp = 0;
    EXPECT_GT(quietMovesKept(16), 10000);
    EXPECT_EQ(quietMovesKept(16, true), 0);
    EXPECT_EQ(quietMovesKept(40, true), 0);
}

TEST_F(Pruning, TheNullMoveWaitsForAStaticScoreAtBetaOnlyWhenAsked) {
    EXPECT_TRUE(nullMoveAllowed(-1000, 0));
    searchParams.nulleval = 1;
    EXPECT_TRUE(nullMoveAllowed(0, 0));
    EXPECT_FALSE(nullMoveAllowed(-1, 0));
}

TEST_F(Pruning, AFutileNodeSkipsItsIdleQuietMovesAndScoresTheirMargin) {
    const auto start = node("");
    const int32_t s = eval(*start);
    searchParams.lmp = 0;
    // Every quiet reply is searched, each cut off at once by its stand-pat score.
    const Result off = nullWindow(*start, s + 325, 13);
    EXPECT_EQ(off.nodes, 1 + 20);
    EXPECT_LT(off.score, s + 325 + 1);
    searchParams.futility = 100;
    // The margin for 13 quarter plies is 325: one short of alpha leaves every move in.
    EXPECT_EQ(nullWindow(*start, s + 324, 13).nodes, 1 + 20);
    // No opening move checks, threatens or parries: none is left.
    const Result on = nullWindow(*start, s + 325, 13);
    EXPECT_EQ(on.nodes, 1);
    EXPECT_EQ(on.score, s + 325);
    // In a full window nothing is given up.
    ttClear();
    copyPosition(searchPosition, *start);
    mainSearch().searches = 0;
    alphaBeta(mainSearch(), s + 325, s + 1000, 13, 1, 0);
    EXPECT_EQ(mainSearch().searches, 1 + 20);
}

TEST_F(Pruning, RazoringSettlesANodeByTheLastPliesOnlyWhenTheyStayUnderAlpha) {
    searchParams.razor = 100;
    // Nothing to capture and no contact check: the last plies stand pat, far under alpha.
    const auto start = node("");
    const int32_t s = eval(*start);
    const Result razored = nullWindow(*start, s + 400, 16);
    EXPECT_EQ(razored.score, nullWindow(*start, s + 400, 12).score);
    EXPECT_LE(razored.score, s + 400);
    EXPECT_EQ(razored.nodes, 2) << "the node and its last plies' search of the same position";
    searchParams.razor = 0;
    EXPECT_EQ(nullWindow(*start, s + 400, 16).nodes, 1 + 20);
    // A piece in hand is a quiet resource the last plies do not see: no razoring.
    const auto holding = node("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[N] w KQkq -");
    const int32_t hs = eval(*holding);
    const int64_t unrazored = nullWindow(*holding, hs + 400, 16).nodes;
    searchParams.razor = 100;
    EXPECT_EQ(nullWindow(*holding, hs + 400, 16).nodes, unrazored);
    // Black's queen hangs: the static score is far under alpha, the capture far over it.
    const auto hanging = node("rnb1kbnr/pppp1ppp/8/4q3/3P4/8/PPP1PPPP/RNBQKBNR w KQkq -");
    const int32_t h = eval(*hanging);
    for (int32_t razor : {0, 50}) {
        searchParams.razor = razor;
        EXPECT_GT(nullWindow(*hanging, h + 250, 13).score, h + 250) << "razor " << razor;
    }
}

TEST_F(Pruning, MatesAreStillFoundWithEveryRuleOn) {
    searchParams.nullreduct = 2;
    searchParams.rfp = 150;
    searchParams.futility = 100;
    // Smaller margins for these two lose the mate in two: the side that sacrificed for it
    // stands far under alpha, or far over beta for its opponent's null move.
    searchParams.razor = 200;
    searchParams.nulleval = 1;
    searchParams.nullmargin = 200;
    searchParams.nullgrow = 16;
    const struct {
        const char* diagram;
        int32_t depth, score;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w", 16, 29990},
        {"6k1/5p1p/6p1/8/8/8/5PPP/6K1[QR] w", 28, 29980},
    };
    for (const auto& c : cases) {
        ttClear();
        copyPosition(searchPosition, *node(c.diagram, "g1f1 g8f8 f1g1 f8g8"));
        // Past the first move every child is searched in a null window, where the rules apply.
        EXPECT_EQ(alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, c.depth, 1, 0), c.score) << c.diagram;
    }
}

TEST_F(Pruning, WithTheStaticScoreUnderBetaTheNullMoveIsNotTriedWhenAsked) {
    const auto start = node("");
    const int32_t s = eval(*start);
    searchParams.nullreduct = 2;
    for (int32_t beta : {s + 101, s - 100}) {
        searchParams.nulleval = 0;
        const int64_t withNull = nullWindow(*start, beta - 1, 13).nodes;
        searchParams.nulleval = 1;
        const int64_t asked = nullWindow(*start, beta - 1, 13).nodes;
        if (beta > s)
            EXPECT_EQ(asked, withNull - 1) << "beta over the static score";
        else
            EXPECT_EQ(asked, withNull) << "beta under it";
    }
}
