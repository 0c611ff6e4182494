// Pieces far from both kings: the distance boundary, what counts as a piece, the mirror.

#include <gtest/gtest.h>

#include "eval/far_pieces.h"
#include "support/mirror.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"

namespace {

class FarPieces : public ::testing::Test {
protected:
    void SetUp() override { initEngineForTests(); }
};

struct FarCase {
    const char* diagram;
    int32_t white, black;
};

const FarCase CASES[] = {
    // a1 is four files from e1; b1 is three.
    {"4k3/8/8/8/8/8/8/R3K3 w", 1, 0},
    {"4k3/8/8/8/8/8/8/1R2K3 w", 0, 0},
    // Pawns are never counted.
    {"4k3/8/8/8/P7/8/8/4K3 w", 0, 0},
    // a5 is four steps from both kings; b5 is within three of the enemy's, which is near enough.
    {"4k3/8/8/N7/8/8/8/4K3 w", 1, 0},
    {"4k3/8/8/1N6/8/8/8/4K3 w", 0, 0},
    // With the kings in opposite corners, e4 and d5 are four from each; the queen on c3 is near.
    {"7k/8/8/3b4/4N3/2Q5/8/K7 w", 1, 1},
    // Every kind counts: the a8 queen and a4 rook are far, the b8 knight and h1 bishop near.
    {"qn2k3/8/8/8/r7/8/8/4K2B b", 0, 2},
};

} // namespace

TEST_F(FarPieces, HandCountedPositions) {
    for (const FarCase& c : CASES) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(farPiecesOf(*p, WHITE), c.white) << c.diagram;
        EXPECT_EQ(farPiecesOf(*p, BLACK), c.black) << c.diagram;
        EXPECT_EQ(farPiecesTerm(*p), c.black - c.white) << c.diagram;
        auto m = mirroredPosition(*p);
        EXPECT_EQ(farPiecesOf(*m, BLACK), c.white) << c.diagram;
        EXPECT_EQ(farPiecesOf(*m, WHITE), c.black) << c.diagram;
    }
}

TEST_F(FarPieces, RandomGamesMirror) {
    int nonZero = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 47, 6, 120, [&](Position& p) {
            nonZero += farPiecesTerm(p) != 0;
            if (p.ply % 5 == 2) {
                EXPECT_EQ(farPiecesTerm(*mirroredPosition(p)), -farPiecesTerm(p)) << "at ply " << p.ply;
            }
        });
    }
    EXPECT_GT(nonZero, 50);
}
