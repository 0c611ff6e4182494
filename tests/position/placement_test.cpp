/*
 * Drives the placement primitives directly, below the level of makeMove, and checks the
 * incremental data they maintain: attack counts, newly attacked squares, key, material and
 * piece-square sum. The tests save the counts, place, replace or remove a piece, and compare the
 * affected squares, while checkConsistency looks at the position as a whole.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "position/attacks.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"

namespace {

constexpr int sq(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

// An empty board with the two kings out of the way, built with the primitives themselves.
std::unique_ptr<Position> kingsOnly() {
    // Starting from the full array and emptying it square by square makes removePiece take part in
    // the set-up. The colour comes from black's occupancy bit, and kingSquare is then written by
    // hand to match the new king squares.
    auto p = startPosition();
    for (int s = 0; s < 64; ++s)
        if (p->board[s]) p->removePiece((p->occupiedBy[BLACK] >> s) & 1, p->board[s], s, true, true);
    p->putPiece(WHITE, KING, sq("h1"), true, true);
    p->putPiece(BLACK, KING, sq("h8"), true, true);
    p->kingSquare[WHITE] = sq("h1");
    p->kingSquare[BLACK] = sq("h8");
    return p;
}

CheckOptions noKey() {
    CheckOptions o;
    o.key = false;
    return o;
}

Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= squareMask[sq(n)];
    return b;
}

} // namespace

TEST(Placement, PieceOnARookFileCutsTheRayAndRemovalRestoresIt) {
    auto p = kingsOnly();
    p->putPiece(WHITE, ROOK, sq("a1"), true, true);
    int16_t before[2][64];
    std::memcpy(before, p->attackCount, sizeof before);
    p->putPiece(WHITE, KNIGHT, sq("a4"), true, true);
    ASSERT_EQ(checkConsistency(*p, noKey()), "");
    // The rook on a1 still attacks a4 itself, so only the squares beyond the knight lose one
    // attack. The knight adds one on each of its four targets, none of which the rook reaches.
    for (const char* beyond : {"a5", "a6", "a7", "a8"})
        EXPECT_EQ(p->attackCount[WHITE][sq(beyond)], before[WHITE][sq(beyond)] - 1) << beyond;
    for (int s : {sq("b2"), sq("c3"), sq("c5"), sq("b6")})
        EXPECT_EQ(p->attackCount[WHITE][s], before[WHITE][s] + 1);
    p->removePiece(WHITE, KNIGHT, sq("a4"), true, true);
    // The whole array is compared, so a count wrongly changed on an unrelated square fails too.
    EXPECT_EQ(std::memcmp(before, p->attackCount, sizeof before), 0);
}

TEST(Placement, BlockingAndReplacingBetweenSlidersOfBothColours) {
    auto p = kingsOnly();
    p->putPiece(WHITE, ROOK, sq("d1"), true, true);
    p->putPiece(BLACK, QUEEN, sq("d8"), true, true);
    int16_t before[2][64];
    std::memcpy(before, p->attackCount, sizeof before);
    p->putPiece(BLACK, PAWN, sq("d4"), true, true);
    ASSERT_EQ(checkConsistency(*p, noKey()), "");
    // The pawn on d4 cuts both lines: the white rook loses d5 to d8 and the black queen loses d3
    // to d1. Both still attack d4.
    for (const char* s : {"d5", "d6", "d7", "d8"}) EXPECT_EQ(p->attackCount[WHITE][sq(s)], before[WHITE][sq(s)] - 1);
    for (const char* s : {"d3", "d2", "d1"}) EXPECT_EQ(p->attackCount[BLACK][sq(s)], before[BLACK][sq(s)] - 1);

    int16_t blocked[2][64];
    std::memcpy(blocked, p->attackCount, sizeof blocked);
    const Bitboard a = p->replacePiece(BLACK, PAWN, WHITE, BISHOP, sq("d4"), true, true);
    ASSERT_EQ(checkConsistency(*p, noKey()), "");
    // The returned set joins the attacks of both pieces, the old pawn's c3 and e3 as well as the
    // new bishop's diagonals.
    EXPECT_EQ(a, pawnAttacks[BLACK][sq("d4")] | attacksFrom(*p, BISHOP, sq("d4")));
    // The file stays blocked throughout, and a bishop on d4 attacks nothing on it, so the counts
    // must not move.
    for (const char* s : {"d5", "d6", "d7", "d8", "d3", "d2", "d1"})
        for (Colour c = WHITE; c <= BLACK; ++c) EXPECT_EQ(p->attackCount[c][sq(s)], blocked[c][sq(s)]) << s;
}

TEST(Placement, KnightMoveRecordsItsNewTargets) {
    auto p = startPosition();
    p->movePiece(WHITE, KNIGHT, sq("g1"), sq("f3"), true, true);
    // movePiece is called without makeMove, so ply has not risen yet and the record goes one above
    // it. From g1 the knight reached e2, f3 and h3, none of them among its new targets, so all
    // eight count as new.
    EXPECT_EQ(p->newlyAttacked[p->ply + 1], knightAttacks[sq("f3")] & ~knightAttacks[sq("g1")]);
    EXPECT_EQ(p->newlyAttacked[p->ply + 1], squares({"d2", "d4", "e1", "e5", "g1", "g5", "h2", "h4"}));
    EXPECT_EQ(checkConsistency(*p), "");
}

TEST(Placement, RightsHandsAndKingsChangeOnlyWhatTheyShould) {
    initEngineForTests();
    // The weights are global and changed below, so they are saved first. The checks here are
    // EXPECTs, which carry on after a failure, so the restore at the end is reached.
    const StateSnapshot saved = takeSnapshot();
    useClassicEvalWeights();
    auto p = startPosition();
    const uint64_t key = p->hashKey;
    p->setCastlingRight(WHITE, KING_SIDE, 1, true);
    // The right was already 1. Toggling the key without comparing old and new values would fail
    // here.
    EXPECT_EQ(p->hashKey, key);
    p->setCastlingRight(WHITE, KING_SIDE, 0, true);
    EXPECT_NE(p->hashKey, key);
    p->setCastlingRight(WHITE, KING_SIDE, 0, true);
    p->setCastlingRight(WHITE, KING_SIDE, 1, true);
    EXPECT_EQ(p->hashKey, key);

    const int32_t material = p->material;
    p->addToHoldings(BLACK, BISHOP, true);
    // A black bishop in hand lowers material by its full value, as the sum is kept from white's
    // side.
    EXPECT_EQ(p->material, material - 195);
    EXPECT_NE(p->hashKey, key);
    p->takeFromHoldings(BLACK, BISHOP, true);
    EXPECT_EQ(p->holdings[BLACK][BISHOP], 0);
    EXPECT_EQ(p->material, material);
    EXPECT_EQ(p->hashKey, key);

    const int32_t psq = p->pieceSquareSum;
    p->removePiece(WHITE, KING, sq("e1"), true, true);
    p->putPiece(WHITE, KING, sq("g1"), true, true);
    EXPECT_EQ(p->material, material);
    // The king's entry goes from 3 on e1 to 6 on g1, a net gain of 3, while material ends where it
    // was.
    EXPECT_EQ(p->pieceSquareSum, psq - 3 + 6);
    restoreSnapshot(saved);
}
