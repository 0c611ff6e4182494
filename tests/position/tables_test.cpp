/*
 * Checks the precomputed board tables against hand-written squares, independent formulas and
 * board-wide totals. The fixture fills the global tables once, and the tests then only read them,
 * so they can run in any order. The diagonal maps come first, because they give each diagonal a
 * run of consecutive bits; the slider tables are then indexed by a square and an occupancy byte
 * for its line. The pair tables and the king zone are checked last, against ray walks and the
 * king's step table.
 */
#include "position/tables.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "movegen/square_names.h"

namespace {

using namespace square_names;

class Tables : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; without it the tests would read tables that
    // nothing here has filled.
    static void SetUpTestSuite() { initTables(); }
};

std::string name(int s) { return {char('a' + fileOf(s)), char('1' + rankOf(s))}; }

// ---- packed diagonal maps ----

TEST_F(Tables, A8H1BitMatchesReferenceGrid) {
    // Rows from rank 8 down to rank 1, columns a to h.
    const int grid[8][8] = {
        {39, 46, 52, 57, 9, 60, 62, 63}, {31, 38, 45, 51, 56, 8, 59, 61},
        {24, 30, 37, 44, 50, 55, 7, 58}, {18, 23, 29, 36, 43, 49, 54, 6},
        {13, 17, 22, 28, 35, 42, 48, 53}, {5, 12, 16, 21, 27, 34, 41, 47},
        {2, 4, 11, 15, 20, 26, 33, 40},  {0, 1, 3, 10, 14, 19, 25, 32},
    };
    // The grid is written with rank 8 on top, so rank r is row 7 - r: a1 is grid[7][0], bit 0.
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file)
            EXPECT_EQ(a8h1Bit[makeSquare(file, rank)], grid[7 - rank][file]) << name(makeSquare(file, rank));
}

TEST_F(Tables, A8H1RunsStartWhereTheOrderSaysAndRiseByRank) {
    // Indexed by k = file + rank, from a1 (0) to h8 (14). Runs 0 to 6 hold 28 squares, and the
    // four-square run 11 takes bits 6 to 9 between them, which fills the low 32 bits exactly. The
    // other runs make up the upper 32.
    const int runStart[15] = {0, 1, 3, 10, 14, 19, 25, 32, 40, 47, 53, 6, 58, 61, 63};
    for (int k = 0; k < 15; ++k) {
        int i = 0;
        for (int rank = 0; rank < 8; ++rank) {
            int file = k - rank;
            // For this k the diagonal has no square on this rank; i stays put, so it counts board
            // squares and not ranks. For k = 11 the first square is h5 at bit 6, then g6 at 7.
            if (file < 0 || file > 7) continue;
            int s = makeSquare(file, rank);
            EXPECT_EQ(a8h1Bit[s], runStart[k] + i) << name(s);
            EXPECT_EQ(a8h1Start[s], runStart[k]) << name(s);
            ++i;
        }
    }
}

TEST_F(Tables, A1H8MapsMirrorTheFiles) {
    for (int s = 0; s < 64; ++s) {
        // Flipping the file turns an a1-h8 diagonal into an a8-h1 one and keeps the rank, so bits
        // still rise with rank: a1 takes the value of h1, which is 32.
        int mirror = makeSquare(7 - fileOf(s), rankOf(s));
        EXPECT_EQ(a1h8Bit[s], a8h1Bit[mirror]) << name(s);
        EXPECT_EQ(a1h8Start[s], a8h1Start[mirror]) << name(s);
    }
    // The main diagonal a1-h8 is the 8-square run at bit 32, in increasing rank.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a1h8Bit[makeSquare(i, i)], 32 + i);
}

TEST_F(Tables, EveryRunStaysInsideOneHalf) {
    for (int s = 0; s < 64; ++s) {
        // Comparing each square with its run's start covers the whole run. A run that crossed bit
        // 32 could not be read from a single 32-bit half.
        EXPECT_EQ(a8h1Bit[s] / 32, a8h1Start[s] / 32) << name(s);
        EXPECT_EQ(a1h8Bit[s] / 32, a1h8Start[s] / 32) << name(s);
        EXPECT_LE(a8h1Start[s], a8h1Bit[s]);
        EXPECT_LE(a1h8Start[s], a1h8Bit[s]);
    }
}

TEST_F(Tables, EachMapUsesEveryBitOnce) {
    for (const int32_t* map : {a8h1Bit, a1h8Bit}) {
        int uses[64] = {};
        for (int s = 0; s < 64; ++s) {
            // These two must be fatal, since map[s] indexes uses on the next lines. With 64
            // squares in range and each bit used once, the map is a permutation.
            ASSERT_GE(map[s], 0);
            ASSERT_LT(map[s], 64);
            ++uses[map[s]];
        }
        for (int bit = 0; bit < 64; ++bit) EXPECT_EQ(uses[bit], 1) << "bit " << bit;
    }
}

// ---- single-step tables ----

TEST_F(Tables, SquareMaskIsOneBit) {
    // The one is widened before the shift; a plain int could not be shifted as far as bit 63.
    for (int s = 0; s < 64; ++s) EXPECT_EQ(squareMask[s], Bitboard(1) << s);
}

// Pawn entries exist for squares where no pawn can stand, such as a white pawn on h1 or h8. A
// missing file or rank must shorten the set, not carry it to the opposite edge.
TEST_F(Tables, StepTablesAtTheEdges) {
    struct Case {
        const char* what;
        Bitboard actual, expected;
    } cases[] = {
        {"white pawn g8", pawnAttacks[WHITE][sq("g8")], 0},
        {"white pawn h8", pawnAttacks[WHITE][sq("h8")], 0},
        {"white pawn a2", pawnAttacks[WHITE][sq("a2")], squares({"b3"})},
        {"white pawn h1", pawnAttacks[WHITE][sq("h1")], squares({"g2"})},
        {"white pawn e4", pawnAttacks[WHITE][sq("e4")], squares({"d5", "f5"})},
        {"black pawn h7", pawnAttacks[BLACK][sq("h7")], squares({"g6"})},
        {"black pawn a8", pawnAttacks[BLACK][sq("a8")], squares({"b7"})},
        {"black pawn b1", pawnAttacks[BLACK][sq("b1")], 0},
        {"knight h1", knightAttacks[sq("h1")], squares({"f2", "g3"})},
        {"knight a8", knightAttacks[sq("a8")], squares({"b6", "c7"})},
        {"knight h5", knightAttacks[sq("h5")], squares({"g3", "f4", "f6", "g7"})},
        {"knight d4", knightAttacks[sq("d4")], squares({"b3", "b5", "c2", "c6", "e2", "e6", "f3", "f5"})},
        {"king h8", kingAttacks[sq("h8")], squares({"g8", "g7", "h7"})},
        {"king a5", kingAttacks[sq("a5")], squares({"a4", "a6", "b4", "b5", "b6"})},
        {"orthogonal a8", orthogonalNeighbours[sq("a8")], squares({"a7", "b8"})},
        {"orthogonal h4", orthogonalNeighbours[sq("h4")], squares({"h3", "h5", "g4"})},
        {"diagonal h1", diagonalNeighbours[sq("h1")], squares({"g2"})},
        {"diagonal a4", diagonalNeighbours[sq("a4")], squares({"b3", "b5"})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(Tables, StepTablesNeverWrapAround) {
    // Board-wide totals; a single wrap past a file or rank edge changes them.
    int pawns[2] = {}, knights = 0, kings = 0, orthogonal = 0, diagonal = 0;
    for (int s = 0; s < 64; ++s) {
        pawns[WHITE] += popCount(pawnAttacks[WHITE][s]);
        pawns[BLACK] += popCount(pawnAttacks[BLACK][s]);
        knights += popCount(knightAttacks[s]);
        kings += popCount(kingAttacks[s]);
        orthogonal += popCount(orthogonalNeighbours[s]);
        diagonal += popCount(diagonalNeighbours[s]);
        // The king's steps are the two neighbour tables joined, and the next check shows they
        // share no square, so their totals must add up: 224 + 196 = 420.
        EXPECT_EQ(kingAttacks[s], orthogonalNeighbours[s] | diagonalNeighbours[s]) << name(s);
        EXPECT_EQ(orthogonalNeighbours[s] & diagonalNeighbours[s], 0u) << name(s);
    }
    // Seven ranks have a rank ahead of them; on each, six inner files attack two squares and the
    // two edge files one: 7 * (6 * 2 + 2) = 98.
    EXPECT_EQ(pawns[WHITE], 98);
    EXPECT_EQ(pawns[BLACK], 98);
    // Each of the eight knight jumps fits on the board from 6 * 7 squares: 8 * 42 = 336.
    EXPECT_EQ(knights, 336);
    EXPECT_EQ(kings, 420);
    // Each of four directions works from 7 * 8 squares, giving 224; each diagonal direction works
    // from 7 * 7, giving 196.
    EXPECT_EQ(orthogonal, 224);
    EXPECT_EQ(diagonal, 196);
}

// ---- slider tables ----

TEST_F(Tables, EmptyBoardRookAndBishop) {
    EXPECT_EQ(fileAttacks[sq("a1")][0] | rankAttacks[sq("a1")][0],
              squares({"a2", "a3", "a4", "a5", "a6", "a7", "a8", "b1", "c1", "d1", "e1", "f1", "g1", "h1"}));
    EXPECT_EQ(a1h8Attacks[sq("d4")][0] | a8h1Attacks[sq("d4")][0],
              squares({"a1", "b2", "c3", "e5", "f6", "g7", "h8", "a7", "b6", "c5", "e3", "f2", "g1"}));
}

// The nearest blocker on each side belongs to the attack set, whatever its colour, as the tables
// know only occupancy. In the first case bits 1 and 5 are d2 and d6, so the rays from d4 end
// there. On the diagonal g1 to a7, the same byte means f2 and b6.
TEST_F(Tables, BlockersAreIncludedAndStopTheRay) {
    struct Case {
        const char* what;
        Bitboard actual, expected;
    } cases[] = {
        // Occupancy bytes: bit j is the j-th square of the line from its lowest rank (file a for ranks).
        {"file d4, d2 d6", fileAttacks[sq("d4")][0b00100010], squares({"d2", "d3", "d5", "d6"})},
        {"file a1, a2", fileAttacks[sq("a1")][0b00000010], squares({"a2"})},
        {"file h8, h1", fileAttacks[sq("h8")][0b00000001], squares({"h1", "h2", "h3", "h4", "h5", "h6", "h7"})},
        {"rank c5, a5 f5", rankAttacks[sq("c5")][0b00100001], squares({"a5", "b5", "d5", "e5", "f5"})},
        {"rank h3, g3", rankAttacks[sq("h3")][0b01000000], squares({"g3"})},
        {"a1h8 d4, b2 f6", a1h8Attacks[sq("d4")][0b00100010], squares({"b2", "c3", "e5", "f6"})},
        {"a1h8 e3, d2 g5", a1h8Attacks[sq("e3")][0b00010010], squares({"d2", "f4", "g5"})},
        {"a8h1 d4, f2 b6", a8h1Attacks[sq("d4")][0b00100010], squares({"f2", "e3", "c5", "b6"})},
        {"a8h1 e8, f7", a8h1Attacks[sq("e8")][0b00000100], squares({"f7"})},
        // Short diagonals: bits at or past the length belong to another run.
        {"a8h1 b1, all set", a8h1Attacks[sq("b1")][0xFF], squares({"a2"})},
        {"a1h8 g1, all but own", a1h8Attacks[sq("g1")][0xFE], squares({"h2"})},
        {"a1h8 a7, high bits", a1h8Attacks[sq("a7")][0xFC], squares({"b8"})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Lets one test run over all four slider tables: each is indexed by square and then occupancy
// byte, and the two functions give the square's bit in that byte and the number of meaningful
// bits.
struct SliderTable {
    const char* what;
    Bitboard (*table)[256];
    int (*indexOnLine)(int s);
    int (*lineLength)(int s);
};

int rankIndex(int s) { return rankOf(s); }
int fileIndex(int s) { return fileOf(s); }
// An a1-h8 diagonal starts on file a or rank 1, so the smaller coordinate is the distance from its
// low end: e3 has file 4 and rank 2, hence bit 2, after c1 and d2.
int a1h8Index(int s) { return std::min(fileOf(s), rankOf(s)); }
// Here the low end lies on rank 1 or file h, so the file is counted from h: d4 gives min(3, 4) =
// 3, after g1, f2 and e3.
int a8h1Index(int s) { return std::min(rankOf(s), 7 - fileOf(s)); }
int fullLine(int) { return 8; }
// The length drops by one for each step away from the main diagonal: g1 gives 8 - 6 = 2, the
// squares g1 and h2.
int a1h8Length(int s) { return 8 - std::abs(fileOf(s) - rankOf(s)); }
int a8h1Length(int s) { return 8 - std::abs(fileOf(s) + rankOf(s) - 7); }

const SliderTable sliderTables[] = {
    {"file", fileAttacks, rankIndex, fullLine},
    {"rank", rankAttacks, fileIndex, fullLine},
    {"a1h8", a1h8Attacks, a1h8Index, a1h8Length},
    {"a8h1", a8h1Attacks, a8h1Index, a8h1Length},
};

TEST_F(Tables, OwnSquareAndBitsPastTheLineAreIgnored) {
    for (const SliderTable& t : sliderTables)
        for (int s = 0; s < 64; ++s) {
            // For g1 on its a1-h8 diagonal, own is 1 and line is 3: only bit 1, for h2, may affect
            // the result.
            unsigned own = 1u << t.indexOnLine(s), line = (1u << t.lineLength(s)) - 1;
            for (unsigned j = 0; j < 256; ++j) {
                // The XOR flips the square's own bit, so going through all 256 bytes compares both
                // states of it.
                ASSERT_EQ(t.table[s][j], t.table[s][j ^ own]) << t.what << " " << name(s) << " byte " << j;
                ASSERT_EQ(t.table[s][j], t.table[s][j & line]) << t.what << " " << name(s) << " byte " << j;
            }
        }
}

TEST_F(Tables, LengthOneDiagonalsAttackNothing) {
    for (unsigned j = 0; j < 256; ++j) {
        EXPECT_EQ(a8h1Attacks[sq("a1")][j], 0u);
        EXPECT_EQ(a8h1Attacks[sq("h8")][j], 0u);
        EXPECT_EQ(a1h8Attacks[sq("a8")][j], 0u);
        EXPECT_EQ(a1h8Attacks[sq("h1")][j], 0u);
    }
}

// ---- square-pair tables ----

TEST_F(Tables, PairTablesAtTheEdges) {
    // The path leaves out a and includes b; beyond runs from the square after b to the edge. A
    // knight's jump has line type 0 yet a path holding just b, while other unaligned pairs, and a
    // square paired with itself, are empty throughout.
    struct Case {
        const char *a, *b;
        int type;
        Bitboard path, beyond;
    } cases[] = {
        {"a1", "b3", 0, squares({"b3"}), 0},
        {"g1", "f3", 0, squares({"f3"}), 0},
        {"a1", "c4", 0, 0, 0},
        {"d4", "d4", 0, 0, 0},
        {"e1", "e8", ROOK, squares({"e2", "e3", "e4", "e5", "e6", "e7", "e8"}), 0},
        {"e4", "c4", ROOK, squares({"d4", "c4"}), squares({"b4", "a4"})},
        {"a1", "c3", BISHOP, squares({"b2", "c3"}), squares({"d4", "e5", "f6", "g7", "h8"})},
        {"a1", "h8", BISHOP, squares({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}), 0},
        {"h1", "g2", BISHOP, squares({"g2"}), squares({"f3", "e4", "d5", "c6", "b7", "a8"})},
        {"c5", "e3", BISHOP, squares({"d4", "e3"}), squares({"f2", "g1"})},
        {"h6", "h5", ROOK, squares({"h5"}), squares({"h4", "h3", "h2", "h1"})},
    };
    for (const Case& c : cases) {
        int a = sq(c.a), b = sq(c.b);
        EXPECT_EQ(lineType[a][b], c.type) << c.a << c.b;
        EXPECT_EQ(pathTo[a][b], c.path) << c.a << c.b;
        EXPECT_EQ(rayBeyond[a][b], c.beyond) << c.a << c.b;
    }
}

TEST_F(Tables, PairTablesAgreeWithRaysForEveryPair) {
    int straightPairs = 0, diagonalPairs = 0;
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            int df = fileOf(b) - fileOf(a), dr = rankOf(b) - rankOf(a);
            // A straight line changes exactly one coordinate. When a equals b both flags are
            // false, so the pair is checked as unaligned.
            bool straight = (df == 0) != (dr == 0), diagonal = df != 0 && std::abs(df) == std::abs(dr);
            EXPECT_EQ(lineType[a][b], lineType[b][a]) << name(a) << name(b);
            if (!straight && !diagonal) {
                // The product of the steps is 2 in size only for one by two, a knight's jump;
                // straight pairs never get here.
                Bitboard knight = std::abs(df * dr) == 2 ? Bitboard(1) << b : 0;
                ASSERT_EQ(lineType[a][b], 0) << name(a) << name(b);
                ASSERT_EQ(pathTo[a][b], knight) << name(a) << name(b);
                ASSERT_EQ(rayBeyond[a][b], 0u) << name(a) << name(b);
                continue;
            }
            straightPairs += straight;
            diagonalPairs += diagonal;
            ASSERT_EQ(lineType[a][b], straight ? ROOK : BISHOP) << name(a) << name(b);
            // The whole empty-board ray from a splits at b into pathTo and rayBeyond.
            int fileStep = (df > 0) - (df < 0), rankStep = (dr > 0) - (dr < 0);
            Bitboard ray = rayWalk(a, fileStep, rankStep, 0), bSquare = Bitboard(1) << b;
            // With b as the only blocker the walk ends on b, which stays in the set.
            Bitboard upToB = rayWalk(a, fileStep, rankStep, bSquare);
            ASSERT_EQ(pathTo[a][b], upToB) << name(a) << name(b);
            ASSERT_EQ(rayBeyond[a][b], ray & ~upToB) << name(a) << name(b);
            ASSERT_EQ(popCount(pathTo[a][b]), std::max(std::abs(df), std::abs(dr))) << name(a) << name(b);
        }
    // On an empty board a rook reaches 14 squares from anywhere.
    EXPECT_EQ(straightPairs, 64 * 14);
    // A bishop reaches 7, 9, 11 or 13 squares from the edge inwards, in rings of 28, 20, 12 and 4
    // squares: 196 + 180 + 132 + 52 = 560 ordered pairs.
    EXPECT_EQ(diagonalPairs, 560);
}

// ---- king zone ----

TEST_F(Tables, KingZoneReachesOneRankTowardsTheEnemy) {
    // The expected sets are the king's steps from its square joined with those from the square one
    // rank ahead. From e1 the steps of e2 add e1 itself and the third rank. White on g8 and Black
    // on a1 have no rank ahead, so only the plain steps remain and the king's own square is
    // absent.
    struct Case {
        const char* square;
        Colour colour;
        Bitboard expected;
    } cases[] = {
        {"g8", WHITE, squares({"f8", "h8", "f7", "g7", "h7"})},
        {"e1", WHITE, squares({"d1", "e1", "f1", "d2", "e2", "f2", "d3", "e3", "f3"})},
        {"h4", WHITE, squares({"g3", "h3", "g4", "h4", "g5", "h5", "g6", "h6"})},
        {"e8", BLACK, squares({"d8", "e8", "f8", "d7", "e7", "f7", "d6", "e6", "f6"})},
        {"a1", BLACK, squares({"a2", "b1", "b2"})},
    };
    for (const Case& c : cases) EXPECT_EQ(kingZone[sq(c.square)][c.colour], c.expected) << c.square;
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(kingZone[s][WHITE] & kingAttacks[s], kingAttacks[s]);
        EXPECT_EQ(kingZone[s][BLACK] & kingAttacks[s], kingAttacks[s]);
    }
}

}  // namespace
