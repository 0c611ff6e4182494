// Check detection, contact checks and evasions.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/check.h"
#include "movegen/legality.h"
#include "search/history.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"

namespace {

using Generator = int (*)(Position&, Move*);

std::vector<Move> listed(Position& p, Generator generator) {
    MoveList list;
    const int n = generator(p, list.moves);
    EXPECT_GE(list.moves[n], NO_MOVE) << "end not marked";
    return std::vector<Move>(list.moves, list.moves + n);
}

int contactChecks(Position& p, Move* list) { return generateContactChecks(p, list); }
int evasionBlocks(Position& p, Move* list) { return generateEvasionBlocks(p, list); }

std::vector<Move> legalOnly(Position& p, std::vector<Move> moves) {
    std::vector<Move> out;
    for (Move m : moves) {
        const Colour mover = p.sideToMove;
        p.makeMove(m);
        if (!isInCheck(p, mover)) out.push_back(m);
        p.unmakeMove();
    }
    return out;
}

bool contains(const std::vector<Move>& list, Move m) { return std::find(list.begin(), list.end(), m) != list.end(); }

class Checks : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        resetHistory();
    }
};

} // namespace

TEST_F(Checks, IsInCheckCountsTheAttackers) {
    EXPECT_EQ(isInCheck(*positionFromDiagram("4k3/8/8/8/8/8/8/4K3 w"), WHITE), 0);
    EXPECT_EQ(isInCheck(*positionFromDiagram("4k3/4r3/8/8/8/8/8/4K3 w"), WHITE), 1);
    EXPECT_EQ(isInCheck(*positionFromDiagram("4k3/4r3/8/8/7b/8/8/4K3 w"), WHITE), 2);
    EXPECT_EQ(isInCheck(*positionFromDiagram("4k3/4r3/8/8/7b/8/8/4K3 w"), BLACK), 0);
}

TEST_F(Checks, BlocksAgainstADistantRook) {
    auto p = positionFromDiagram("4r2k/8/8/8/8/8/4K3/8[N] w");
    const std::vector<Move> blocks = listed(*p, evasionBlocks);
    // Knight drops on e3 to e7, then the king steps no black piece attacks.
    EXPECT_EQ(blocks, parseTestMoves(*p, "N@e3 N@e4 N@e5 N@e6 N@e7 e2d1 e2d2 e2d3 e2e1 e2f1 e2f2 e2f3"));
    // The step straight away from the rook passes the count test but is not legal.
    const std::vector<Move> legal = legalOnly(*p, blocks);
    EXPECT_FALSE(contains(legal, parseTestMove(*p, "e2e1")));
    EXPECT_EQ(legal.size(), blocks.size() - 1);
}

TEST_F(Checks, InterpositionByBoardMovesAndPromotion) {
    // The rook checks along the 8th rank: the bishop can block on c8, the pawn by promoting.
    auto p = positionFromDiagram("K3r2k/2P5/8/8/6B1/8/8/8 w");
    EXPECT_EQ(listed(*p, evasionBlocks), parseTestMoves(*p, "g4c8 c7c8q c7c8n a8a7 a8b7"));
}

TEST_F(Checks, DoubleCheckLeavesOnlyKingMoves) {
    // Rook e7 and bishop h4 both check e1; the white queen could take either but may not.
    auto p = positionFromDiagram("4k3/4r3/8/8/7b/8/3Q4/4K3[QN] w");
    for (Generator g : {&generateEvasionCaptures, &evasionBlocks})
        for (Move m : listed(*p, g)) EXPECT_EQ(movedPiece(m), KING);
    EXPECT_EQ(listed(*p, generateEvasionCaptures), std::vector<Move>{});
    EXPECT_EQ(listed(*p, evasionBlocks), parseTestMoves(*p, "e1d1 e1f1"));
}

TEST_F(Checks, PinnedPiecesCaptureNotButMayBlock) {
    // The rook on e4 checks; the knight on c3 is pinned by the a5 bishop.
    auto p = positionFromDiagram("4k3/7B/8/b7/4r3/2N5/8/4K3 w");
    EXPECT_EQ(listed(*p, generateEvasionCaptures), parseTestMoves(*p, "h7e4"));
    EXPECT_EQ(listed(*p, evasionBlocks), parseTestMoves(*p, "c3e2 e1d1 e1d2 e1f1 e1f2"));
    EXPECT_TRUE(legalOnly(*p, {parseTestMove(*p, "c3e2")}).empty());
}

TEST_F(Checks, LastRankCheckerTakenByPromotionToQueenThenKnight) {
    auto p = positionFromDiagram("5r1K/3NP3/k7/8/8/8/8/8 w");
    EXPECT_EQ(listed(*p, generateEvasionCaptures), parseTestMoves(*p, "d7f8 e7f8q e7f8n"));
}

TEST_F(Checks, KingTakesOnlyUndefendedNeighbours) {
    struct Case {
        const char* diagram;
        const char* expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4r3/4K3 w", "e1e2"},
        {"4k3/8/8/8/8/2n5/4r3/4K3 w", ""},     // the knight defends the checker
        {"4k3/8/8/8/8/4r3/3n4/4K3 w", "e1d2"},  // a piece beside the king that does not check
    };
    for (const Case& c : cases) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(listed(*p, generateEvasionCaptures), parseTestMoves(*p, c.expected)) << c.diagram;
    }
}

TEST_F(Checks, EvasionsGiveEveryLegalReplyInRandomGames) {
    int positionsInCheck = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE})
        playRandomGames(rules, 31, 40, 120, [&](Position& p) {
            if (!isInCheck(p, p.sideToMove)) return;
            ++positionsInCheck;
            std::vector<Move> evasions = listed(p, generateEvasionCaptures);
            for (Move m : listed(p, evasionBlocks)) {
                EXPECT_FALSE(contains(evasions, m)) << "listed by both";
                evasions.push_back(m);
            }
            std::vector<Move> found = legalOnly(p, evasions);
            MoveList all;
            const int n = legalMoves(p, all.moves);
            std::vector<Move> expected;
            for (int i = 0; i < n; ++i) {
                const Move m = all.moves[i];
                const bool enPassant = isPawnMove(m) && moveTo(m) == p.enPassantSquare;
                if (!enPassant && promotionOf(m) != ROOK && promotionOf(m) != BISHOP) expected.push_back(m);
            }
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(found, expected) << "at ply " << p.ply;
        });
    EXPECT_GT(positionsInCheck, 100);
}

TEST_F(Checks, ContactChecks) {
    struct Case {
        const char* diagram;
        const char* expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3[Q] w", ""},                 // nothing covers the drop squares
        {"4k3/8/2N5/8/8/8/8/4K3[Q] w", "Q@d8 Q@e7"},      // the knight covers d8 and e7
        {"4k3/8/2N5/8/8/8/8/4K3[R] w", "R@d8 R@e7"},
        {"4k3/8/2N5/8/8/8/8/4K3[B] w", ""},               // d7 and f7 are not covered
        {"4k3/8/1N6/8/8/8/8/4K3[B] w", "B@d7"},
        {"4k3/4p3/8/8/8/8/8/4K3[N] w", "N@c7 N@g7"},      // d6 and f6 are guarded by the pawn
        {"4k3/8/1N6/8/8/8/8/4K3[P] w", "P@d7"},
        {"4k3/8/8/8/7Q/8/8/4K3 w", "h4d8 h4e7"},          // the moving queen covers its own square
        {"4k3/8/2n5/8/7Q/8/8/4K3 w", ""},                 // both squares also guarded by the knight
        {"4k3/8/8/5N2/8/8/8/4K3 w", "f5d6 f5g7"},         // knight jumps onto unguarded squares
        {"4k3/8/8/8/8/8/8/3RK3[P] w", "d1d8 P@d7"},       // moves come before drops
        {"4K3/8/8/8/8/8/4k3/R7[P] w", "a1e1"},            // no pawn drop onto d1 or f1
    };
    for (const Case& c : cases) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(listed(*p, contactChecks), parseTestMoves(*p, c.expected)) << c.diagram;
    }
}

TEST_F(Checks, ContactChecksAlwaysCheckInRandomGames) {
    int offered = 0;
    playRandomGames(Rules::CRAZYHOUSE, 12, 20, 120, [&](Position& p) {
        for (Move m : listed(p, contactChecks)) {
            ++offered;
            p.makeMove(m);
            EXPECT_GT(isInCheck(p, p.sideToMove), 0) << "no check after " << m << " at ply " << p.ply;
            p.unmakeMove();
        }
    });
    EXPECT_GT(offered, 100);
}
