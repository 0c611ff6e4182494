/*
 * Checks the piece-square tables: chosen entries, the symmetry between the colours, and the effect
 * of the factor they are built with. The tables and evalWeights are shared by the whole program,
 * so a test that rebuilds them must put them back.
 */
#include <gtest/gtest.h>

#include "eval/eval_settings.h"
#include "position/piece_square.h"
#include "support/engine_fixture.h"

namespace {

constexpr int square(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

} // namespace

TEST(PieceSquare, DefaultFactorValues) {
    initEngineForTests();
    struct Case {
        Colour colour;
        PieceType type;
        const char* at;
        int32_t value;
    };
    // The expected values are multiples of 3, the factor that the last test puts back.
    const Case cases[] = {
        {WHITE, PAWN, "g2", 24},   {WHITE, KING, "g1", 6},   {BLACK, KING, "g8", 6},
        {WHITE, PAWN, "e2", -18},  {BLACK, PAWN, "e7", -18}, {WHITE, QUEEN, "d1", -12},
        {BLACK, QUEEN, "d8", -12}, {WHITE, KING, "e1", 3},   {BLACK, KING, "e8", 3},
        {WHITE, QUEEN, "a8", -30}, {BLACK, QUEEN, "a1", -30}, {WHITE, PAWN, "d5", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieceSquare[c.colour][c.type][square(c.at)], c.value) << c.at;
}

TEST(PieceSquare, MirroredAlongRanksOnlyAndZeroForMinorPieces) {
    initEngineForTests();
    for (int s = 0; s < 64; ++s) {
        // The file is kept and the rank flipped, so g2 pairs with g7. The entries are equal, not
        // negated: each colour's table is written from its own side.
        const int mirrored = makeSquare(fileOf(s), 7 - rankOf(s));
        for (PieceType t = EMPTY; t <= KING; ++t)
            EXPECT_EQ(pieceSquare[WHITE][t][s], pieceSquare[BLACK][t][mirrored]);
        for (PieceType t : {EMPTY, ROOK, KNIGHT, BISHOP})
            for (Colour c = WHITE; c <= BLACK; ++c) EXPECT_EQ(pieceSquare[c][t][s], 0);
    }
}

TEST(PieceSquare, FactorZeroClearsEveryEntry) {
    initEngineForTests();
    evalWeights.defactor = 0;
    buildPieceSquareTables(evalWeights.defactor);
    // The result is only noted here and asserted after the tables are rebuilt.
    bool allZero = true;
    for (auto& colour : pieceSquare)
        for (auto& type : colour)
            for (int32_t v : type) allZero = allZero && v == 0;
    evalWeights.defactor = 3;
    buildPieceSquareTables(evalWeights.defactor);
    EXPECT_TRUE(allZero);
    EXPECT_EQ(pieceSquare[WHITE][PAWN][square("g2")], 24);
}
