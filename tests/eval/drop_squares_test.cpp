// Safe drop squares in the enemy half: hand-counted positions, the pawn-only hand, the mirror.

#include <gtest/gtest.h>

#include "eval/drop_squares.h"
#include "support/mirror.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"

namespace {

class DropSquares : public ::testing::Test {
protected:
    void SetUp() override { initEngineForTests(); }
};

struct DropCase {
    const char* diagram;
    int32_t white, black;
};

const DropCase CASES[] = {
    // Nothing in hand, nothing counted.
    {"7k/8/8/8/8/8/8/K7 w", 0, 0},
    // 31 empty squares in ranks 5 to 8; the king on h8 alone holds g7, g8 and h7.
    {"7k/8/8/8/8/8/8/K7[N] w", 28, 0},
    // The rook on g1 meets the king on g7 and g8 one for one, which is safe enough; h7 is not.
    {"7k/8/8/8/8/8/8/K5R1[N] w", 30, 0},
    // Pawns alone cannot go to the last rank: a8 to f8 drop out.
    {"7k/8/8/8/8/8/8/K7[P] w", 22, 0},
    {"7k/8/8/8/8/8/8/K7[PN] w", 28, 0},
    // Black's half is ranks 1 to 4; for its pawns rank 1 is out (b1 was unsafe anyway).
    {"7k/8/8/8/8/8/8/K7[p] b", 0, 22},
    // The rook on d8 sweeps the eighth rank, where nothing of white's answers; d5 to d7 are
    // held one for one by the white rook. Black's bishop sees the same from the other side.
    {"3r3k/8/8/8/8/8/8/K2R4[Qb] w", 22, 22},
};

} // namespace

TEST_F(DropSquares, HandCountedPositions) {
    for (const DropCase& c : CASES) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(dropSquaresOf(*p, WHITE), c.white) << c.diagram;
        EXPECT_EQ(dropSquaresOf(*p, BLACK), c.black) << c.diagram;
        EXPECT_EQ(dropSquaresTerm(*p), c.white - c.black) << c.diagram;
        auto m = mirroredPosition(*p);
        EXPECT_EQ(dropSquaresOf(*m, BLACK), c.white) << c.diagram;
        EXPECT_EQ(dropSquaresOf(*m, WHITE), c.black) << c.diagram;
    }
}

TEST_F(DropSquares, RandomGamesCountSquareBySquareAndMirror) {
    int nonZero = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 43, 6, 120, [&](Position& p) {
            for (Colour c = WHITE; c <= BLACK; ++c) {
                int held = 0;
                for (PieceType t = PAWN; t <= QUEEN; ++t) held += p.holdings[c][t];
                const int32_t n = dropSquaresOf(p, c);
                // Square by square: empty, in c's far half, off the last rank for pawns alone.
                int32_t naive = 0;
                for (int s = 0; s < 64 && held; ++s) {
                    const int r = c == WHITE ? rankOf(s) : 7 - rankOf(s);
                    const bool pawnsOnly = held == p.holdings[c][PAWN];
                    if (p.board[s] == EMPTY && r >= 4 && !(pawnsOnly && r == 7) &&
                        p.attackCount[opposite(c)][s] <= p.attackCount[c][s])
                        ++naive;
                }
                ASSERT_EQ(n, naive) << "at ply " << p.ply;
                if (held == 0) {
                    EXPECT_EQ(n, 0);
                }
                EXPECT_GE(n, 0);
                EXPECT_LE(n, 32);
            }
            nonZero += dropSquaresTerm(p) != 0;
            if (p.ply % 7 == 3) {
                EXPECT_EQ(dropSquaresTerm(*mirroredPosition(p)), -dropSquaresTerm(p)) << "at ply " << p.ply;
            }
        });
    }
    EXPECT_GT(nonZero, 100);
}
