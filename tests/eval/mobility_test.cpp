// Board mobility: hand-counted positions, the pawn guard set at the edges, and the mirror.

#include <gtest/gtest.h>

#include "eval/mobility.h"
#include "position/attacks.h"
#include "position/tables.h"
#include "support/mirror.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"

namespace {

class Mobility : public ::testing::Test {
protected:
    void SetUp() override { initEngineForTests(); }
};

// Square by square through the attack tables, for comparison.
int32_t naiveMobility(const Position& p, Colour c) {
    Bitboard guarded = 0;
    for (int s = 0; s < 64; ++s)
        if (p.board[s] == PAWN && ((p.occupiedBy[opposite(c)] >> s) & 1)) guarded |= pawnAttacks[opposite(c)][s];
    int32_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const PieceType t = p.board[s];
        if (!((p.occupiedBy[c] >> s) & 1) || t == PAWN || t == KING || t == EMPTY) continue;
        count += popCount(attacksFrom(p, t, s) & ~p.occupiedBy[c] & ~guarded);
    }
    return count;
}

struct MobilityCase {
    const char* diagram;
    int32_t white, black;
};

const MobilityCase CASES[] = {
    // The knight's eight jumps, all open.
    {"7k/8/8/8/3N4/8/8/K7 w", 8, 0},
    // d7 guards c6 and e6, and e2 is its own pawn's; pawns and kings count for nothing.
    {"7k/3p4/8/8/3N4/8/4P3/K7 w", 5, 0},
    // The rook on a1 takes a5 and stops, and stops short of its own king on e1; the black
    // rook reaches a1, a6, a7 (not its king's a8) and the whole fifth rank.
    {"k7/8/8/r7/8/8/8/R3K3 w", 7, 13},
    // The bishop's 13 diagonal squares less its own king's h8, g1 and a7 included as enemy
    // men; the queen's g-file, first rank, f2 e3 d4 and h2.
    {"7K/k7/8/8/3B4/8/8/6q1 w", 12, 18},
    // A pawn guard on an enemy man still shuts the square: c6 is guarded by d7; the black
    // knight takes the white one on d4.
    {"7k/3p4/2n5/8/3N4/8/8/K7 b", 6, 8},
};

} // namespace

TEST_F(Mobility, HandCountedPositions) {
    for (const MobilityCase& c : CASES) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(mobilityOf(*p, WHITE), c.white) << c.diagram;
        EXPECT_EQ(mobilityOf(*p, BLACK), c.black) << c.diagram;
        EXPECT_EQ(boardMobilityTerm(*p), c.white - c.black) << c.diagram;
        auto m = mirroredPosition(*p);
        EXPECT_EQ(mobilityOf(*m, BLACK), c.white) << c.diagram;
        EXPECT_EQ(mobilityOf(*m, WHITE), c.black) << c.diagram;
    }
}

TEST_F(Mobility, PawnGuardsStayOnTheBoardAtTheEdges) {
    auto p = positionFromDiagram("7k/p6p/8/8/8/8/P6P/K7 w");
    EXPECT_EQ(pawnAttackSet(*p, WHITE), squareMask[sq("b3")] | squareMask[sq("g3")]);
    EXPECT_EQ(pawnAttackSet(*p, BLACK), squareMask[sq("b6")] | squareMask[sq("g6")]);
    EXPECT_EQ(pawnAttackSet(*positionFromDiagram("7k/8/8/8/8/8/8/K7 w"), WHITE), 0u);
}

TEST_F(Mobility, RandomGamesAgreeWithTheTablesAndTheMirror) {
    int nonZero = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 41, 6, 120, [&](Position& p) {
            for (Colour c = WHITE; c <= BLACK; ++c) {
                Bitboard guards = 0;
                for (int s = 0; s < 64; ++s)
                    if (p.board[s] == PAWN && ((p.occupiedBy[c] >> s) & 1)) guards |= pawnAttacks[c][s];
                ASSERT_EQ(pawnAttackSet(p, c), guards) << "at ply " << p.ply;
                ASSERT_EQ(mobilityOf(p, c), naiveMobility(p, c)) << "at ply " << p.ply;
            }
            nonZero += boardMobilityTerm(p) != 0;
            if (p.ply % 7 == 3) {
                EXPECT_EQ(boardMobilityTerm(*mirroredPosition(p)), -boardMobilityTerm(p)) << "at ply " << p.ply;
            }
        });
    }
    EXPECT_GT(nonZero, 200);
}
