// What the full-width node returns and which moves it looks at, seen from outside:
// scores, node counts and the depths it leaves in the table.

#include <vector>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "eval/eval.h"
#include "movegen/legality.h"
#include "search/alphabeta.h"
#include "search/history.h"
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

// A node below a root: its position has two earlier plies (passes here) to look back on.
std::unique_ptr<Position> node(const std::string& diagram, Rules rules = Rules::CRAZYHOUSE) {
    auto p = positionFromDiagram(diagram, rules);
    p->ply = 3;
    return p;
}

struct AlphaBeta : testing::Test {
    void SetUp() override { useClassicEvalWeights(); }
    void TearDown() override {
        setDefaultSettings();
    }

    // The node's score with a full window, the position left as it was.
    static int32_t fullWindow(const std::string& diagram, int32_t depth, Rules rules = Rules::CRAZYHOUSE) {
        searchPosition = *node(diagram, rules);
        const uint64_t key = searchPosition.hashKey;
        const int32_t v = alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, depth, 1, 0);
        EXPECT_EQ(searchPosition.hashKey, key);
        return v;
    }

    // Nodes visited by one call on a fresh table and history.
    static int64_t nodes(const Position& p, int32_t alpha, int32_t beta, int32_t depth, int searchPly) {
        ttClear();
        resetHistory();
        searchPosition = p;
        mainSearch().searches = 0;
        alphaBeta(mainSearch(), alpha, beta, depth, searchPly, 0);
        return mainSearch().searches;
    }
};

}  // namespace

TEST_F(AlphaBeta, TakingTheKingScoresInfinite) {
    prepareSearch();
    // Black to move with the white king en prise: the last move was illegal.
    EXPECT_EQ(fullWindow("4k3/8/8/8/8/8/8/r3K3 b", 8), INFINITE_SCORE);
    EXPECT_EQ(fullWindow("4k3/8/8/8/8/8/8/r3K3 b", 0), INFINITE_SCORE);
}

TEST_F(AlphaBeta, NoLegalMoveScoresAsTheRulesOfTheVariantSay) {
    // Checked nodes look for replies at any depth; a stalemate shows only where quiet moves
    // are searched, above the last three plies.
    const std::vector<int32_t> anyDepth = {0, 4, 16}, fullWidth = {16};
    const struct {
        const char* name;
        const char* diagram;
        bool bughouse;
        const std::vector<int32_t>& depths;
        int32_t score;
    } cases[] = {
        {"crazyhouse mate", "R5k1/5ppp/8/8/8/8/8/6K1 b", false, anyDepth, -29990},
        {"crazyhouse stalemate counts as mate", "7k/5Q2/6K1/8/8/8/8/8 b", false, fullWidth, -29990},
        {"bughouse, a drop could block the check", "R6k/6pp/8/8/8/8/8/6K1 b", true, anyDepth, STUCK_SCORE},
        {"bughouse stalemate", "7k/5Q2/6K1/8/8/8/8/8 b", true, fullWidth, STUCK_SCORE},
        // Smothered by a knight: no drop helps. White holds knights and pawns but no rook.
        {"bughouse, unblockable check", "6rk/5Npp/8/8/8/8/8/6K1[NP] b", true, anyDepth, -29790},
        {"bughouse, unblockable, every piece type in hand", "6rk/5Npp/8/8/8/8/8/6K1[NPRBQ] b", true, anyDepth,
         -29990},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        useClassicEvalWeights();  // the mate scores less the missing rook's classic value
        const Rules rules = c.bughouse ? Rules::BUGHOUSE : Rules::CRAZYHOUSE;
        for (int32_t depth : c.depths) EXPECT_EQ(fullWindow(c.diagram, depth, rules), c.score) << "depth " << depth;
    }
}

TEST_F(AlphaBeta, MateScoresGrowByTenPerMoveOfTheLoser) {
    prepareSearch();
    // The winner sees 29990 one ply above the mate (a quiet mating move needs full width).
    EXPECT_EQ(fullWindow("6k1/5ppp/8/8/8/8/8/R5K1 w", 16), 29990);
    // Mate in two: the losing side's node in between adds 10.
    EXPECT_EQ(fullWindow("6k1/5p1p/6p1/8/8/8/5PPP/6K1[QR] w", 28), 29980);
}

TEST_F(AlphaBeta, TheLastThreePliesSearchNoNullMoveAndNoQuietMove) {
    prepareSearch();
    auto start = startPosition();
    start->ply = 3;
    const int32_t s = eval(*start);
    // A window above the static score, so that nothing cuts the node short.
    const int32_t alpha = s + 100, beta = s + 101;
    for (int32_t nullreduct : {0, 2}) {
        searchParams.nullreduct = nullreduct;
        // No capture and no contact check exists, and no quiet move may be tried: one node.
        EXPECT_EQ(nodes(*start, alpha, beta, 12, 1), 1) << "nullreduct " << nullreduct;
    }
    searchParams.nullreduct = 0;
    const int64_t withoutNull = nodes(*start, alpha, beta, 13, 1);
    // Every quiet reply is searched, and each is cut off at once by its stand-pat score.
    EXPECT_EQ(withoutNull, 1 + 20);
    searchParams.nullreduct = 2;
    EXPECT_EQ(nodes(*start, alpha, beta, 13, 1), withoutNull + 1) << "one null move on top";
}

TEST_F(AlphaBeta, ChecksAreExtendedOnlyBelowTwiceTheIteration) {
    prepareSearch();
    // White is in check from h4 with two replies, g2g3 and e1e2.
    const auto p = node("rnb1kbnr/pppp1ppp/8/4p3/4P2q/5P2/PPPP2PP/RNBQKBNR w KQkq -");
    const int32_t a = -INFINITE_SCORE, b = INFINITE_SCORE;
    mainSearch().currentIteration = 3;
    searchParams.checkext = 0;
    const int64_t plain = nodes(*p, a, b, 16, 5);
    EXPECT_EQ(nodes(*p, a, b, 16, 6), plain);
    searchParams.checkext = 3;
    EXPECT_EQ(nodes(*p, a, b, 16, 6), plain) << "search ply 6 is not below 2 * 3";
    EXPECT_NE(nodes(*p, a, b, 16, 5), plain) << "search ply 5 is";
    mainSearch().currentIteration = 4;
    EXPECT_NE(nodes(*p, a, b, 16, 6), plain) << "search ply 6 is below 2 * 4";
}

TEST_F(AlphaBeta, ASingleEvasionIsExtendedByForceext) {
    prepareSearch();
    mainSearch().currentIteration = 10;
    const struct {
        const char* diagram;
        const char* reply;
        int32_t forceext;
        int replyDepth;
    } cases[] = {
        // Taking the knight is the only reply: one ply less, plus checkext 3 and forceext 2.
        {"4k3/8/8/8/8/8/5nPP/4B1RK w", "e1f2", 2, 4 - 4 + 3 + 2},
        // Without forceext the reply is left to the quiescence search, stored at depth 3.
        {"4k3/8/8/8/8/8/5nPP/4B1RK w", "e1f2", 0, 3},
        // Two replies: checkext only, which leaves the quiescence search too.
        {"rnb1kbnr/pppp1ppp/8/4p3/4P2q/5P2/PPPP2PP/RNBQKBNR w KQkq -", "e1e2", 2, 3},
        {"rnb1kbnr/pppp1ppp/8/4p3/4P2q/5P2/PPPP2PP/RNBQKBNR w KQkq -", "g2g3", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.diagram) + " " + c.reply);
        searchParams.forceext = c.forceext;
        ttClear();
        searchPosition = *node(c.diagram);
        alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 4, 1, 0);
        searchPosition.makeMove(parseTestMove(searchPosition, c.reply));
        const TTEntry* e = ttProbe(searchPosition);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->depth, c.replyDepth);
    }
}

TEST_F(AlphaBeta, AStoppedSearchReturnsAtOnceAndStoresNothing) {
    prepareSearch();
    auto start = startPosition();
    start->ply = 3;
    searchPosition = *start;
    searchControl.stopSearch = 1;
    mainSearch().searches = 0;
    EXPECT_EQ(alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 40, 1, 0), 0);
    EXPECT_EQ(mainSearch().searches, 1);
    EXPECT_EQ(ttProbe(searchPosition), nullptr);
    searchControl.stopSearch = 0;
}

TEST_F(AlphaBeta, ChainsOfChecksNeverRunPastThePerPlyStorage) {
    prepareSearch();
    // White is in check and Rxd1 answers with check: checked nodes follow each other
    // into the last slots of the per-ply storage.
    const auto p = node("3k4/8/8/8/8/8/8/R2qK3 w");
    for (int searchPly : {SEARCH_PLIES - 3, SEARCH_PLIES - 2, SEARCH_PLIES - 1}) {
        ttClear();
        searchPosition = *p;
        const int32_t v = alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 16, searchPly, 0);
        EXPECT_GT(v, -MATE_THRESHOLD) << "search ply " << searchPly;
        EXPECT_LT(v, MATE_THRESHOLD) << "search ply " << searchPly;
        EXPECT_EQ(searchPosition.hashKey, p->hashKey);
        EXPECT_EQ(searchPosition.ply, p->ply);
    }
}

TEST_F(AlphaBeta, TheVariationFollowsTheBestMoves) {
    prepareSearch();
    searchPosition = *node("6k1/5ppp/8/8/8/8/8/R5K1 w");
    alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 16, 1, 0);
    ASSERT_GE(mainSearch().pvLength[1], 1);
    EXPECT_EQ(mainSearch().pvMoves[1][0], parseTestMove(searchPosition, "a1a8"));
    EXPECT_EQ(mainSearch().pvLength[1], 1) << "nothing follows a mate";
}
