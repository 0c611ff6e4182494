// Setting up the initial array on a position.

#include "io/clock.h"
#include "position/attacks.h"
#include "position/hash_keys.h"
#include "position/piece_values.h"
#include "position/position.h"

void Position::resetToStart() {
    ply = 1;
    sideToMove = WHITE;
    pieceSquareSum = 0;

    castlingRights[WHITE][QUEEN_SIDE] = castlingRights[WHITE][KING_SIDE] = 1;
    castlingRights[BLACK][QUEEN_SIDE] = castlingRights[BLACK][KING_SIDE] = 1;
    enPassantSquare = NO_SQUARE;
    engineColour = BLACK;
    clock[WHITE] = clock[BLACK] = 60000;
    promoted = 0;

    setStartBitboards();
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t) setHoldings(c, t, 0);
    kingSquare[WHITE] = SQ_E1;
    kingSquare[BLACK] = SQ_E8;

    static constexpr PieceType backRank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
    for (int s = 0; s < 64; ++s) board[s] = EMPTY;
    for (int f = 0; f < 8; ++f) {
        board[makeSquare(f, 0)] = board[makeSquare(f, 7)] = backRank[f];
        board[makeSquare(f, 1)] = board[makeSquare(f, 6)] = PAWN;
    }

    countAttacks();
    material = 0;
    computeHashKey();
    turnStartTime = double(nowMs());
}

// attackersOf leaves kings out, so they are added with their neighbourhood.
void Position::countAttacks() {
    for (int s = 0; s < 64; ++s) {
        const Bitboard attackers = (kingAttacks[s] & piecesOfType[KING]) | attackersOf(*this, s);
        for (Colour c = WHITE; c <= BLACK; ++c) attackCount[c][s] = int16_t(popCount(attackers & occupiedBy[c]));
    }
}

void Position::setStartBitboards() {
    occupiedBy[WHITE] = 0x0303030303030303ULL;
    occupiedBy[BLACK] = 0xC0C0C0C0C0C0C0C0ULL;
    occupiedRot90 = occupiedA1H8 = occupiedA8H1 = 0;
    for (Bitboard b = occupiedBy[WHITE] | occupiedBy[BLACK]; b;) {
        const int s = popLowest(b);
        occupiedRot90 |= Bitboard(1) << transposeSquare(s);
        occupiedA1H8 |= Bitboard(1) << a1h8Bit[s];
        occupiedA8H1 |= Bitboard(1) << a8h1Bit[s];
    }
    piecesOfType[PAWN] = 0x4242424242424242ULL;
    piecesOfType[ROOK] = 0x8100000000000081ULL;
    piecesOfType[KNIGHT] = 0x0081000000008100ULL;
    piecesOfType[BISHOP] = 0x0000810000810000ULL;
    piecesOfType[QUEEN] = 0x0000000081000000ULL;
    piecesOfType[KING] = 0x0000008100000000ULL;
}

// Steps the key down to no pieces and up to the new count, as if the count had been stepped.
// No hand holds more than 16 of a kind, so a faulty report is clamped.
void Position::setHoldings(Colour colour, PieceType type, int32_t count) {
    count = count < 0 ? 0 : count > MAX_HAND_COUNT ? MAX_HAND_COUNT : count;
    const int32_t n = holdings[colour][type];
    for (int k = n; k >= 1; --k) hashKey ^= holdingsKeys[colour][type][k];
    for (int k = 1; k <= count; ++k) hashKey ^= holdingsKeys[colour][type][k];
    const int32_t change = (count - n) * pieceValues.pieceValue[type];
    material += colour == WHITE ? change : -change;
    holdings[colour][type] = count;
}
