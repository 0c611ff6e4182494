#include "position/hash_keys.h"

#include <cstdlib>
#include <ctime>

#include "position/position.h"

uint64_t pieceKeys[2][7][64];
uint64_t holdingsKeys[2][7][MAX_HAND_KEY_COUNT + 1];
uint64_t enPassantKeys[66];
uint64_t castlingKeys[2][2];

namespace {

// A fixed generator, not the host's rand(), so that keys match across platforms.
uint32_t keyState;

uint64_t drawKeyBits() {
    keyState = keyState * 214013u + 2531011u;
    return (keyState >> 16) & 0x7FFF;
}

} // namespace

uint64_t randomKey() {
    uint64_t r1 = drawKeyBits(), r2 = drawKeyBits(), r3 = drawKeyBits(), r4 = drawKeyBits();
    return r1 << 48 | r2 << 32 | r3 << 16 | r4;
}

// The drawing order decides every key, so unused entries are drawn as well.
void initHashKeys() {
    keyState = 80180;
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= KING; ++t)
            for (int s = 0; s < 64; ++s) pieceKeys[c][t][s] = randomKey();
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= KING; ++t)
            for (int n = 0; n <= MAX_HAND_COUNT; ++n) holdingsKeys[c][t][n] = randomKey();
    for (uint64_t& key : enPassantKeys) key = randomKey();
    castlingKeys[WHITE][KING_SIDE] = randomKey();
    castlingKeys[WHITE][QUEEN_SIDE] = randomKey();
    castlingKeys[BLACK][KING_SIDE] = randomKey();
    castlingKeys[BLACK][QUEEN_SIDE] = randomKey();
    // Drawn last, so that the keys of every count a report can set stay as they always were;
    // and only once, since every new game refills the tables and these are the most.
    static bool extendedDrawn = false;
    if (!extendedDrawn) {
        for (Colour c = WHITE; c <= BLACK; ++c)
            for (PieceType t = PAWN; t <= KING; ++t)
                for (int n = MAX_HAND_COUNT + 1; n <= MAX_HAND_KEY_COUNT; ++n) holdingsKeys[c][t][n] = randomKey();
        extendedDrawn = true;
    }
    std::srand(unsigned(std::time(nullptr)));
}

// Only valid for the initial array; the piece part is a sum, later changes are XORs.
void Position::computeHashKey() {
    initHashKeys();
    hashKey = 0;
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s)
            if (occupiedBy[c] & (Bitboard(1) << s)) hashKey += pieceKeys[c][board[s]][s];
    hashKey ^= castlingKeys[WHITE][KING_SIDE];
    hashKey ^= castlingKeys[WHITE][QUEEN_SIDE];
    hashKey ^= castlingKeys[BLACK][KING_SIDE];
    hashKey ^= castlingKeys[BLACK][QUEEN_SIDE];
}

void Position::rebuildHashKey() { hashKey = keyFromFields(); }

void Position::hashPiece(Colour colour, PieceType type, int square) { hashKey ^= pieceKeys[colour][type][square]; }

void Position::hashHoldingsUp(Colour colour, PieceType type) {
    hashKey ^= holdingsKeys[colour][type][holdings[colour][type]];
}

void Position::hashHoldingsDown(Colour colour, PieceType type) {
    hashKey ^= holdingsKeys[colour][type][holdings[colour][type] + 1];
}

void Position::hashEnPassant(int square) { hashKey ^= enPassantKeys[square]; }

void Position::hashCastling(Colour colour, int side) { hashKey ^= castlingKeys[colour][side]; }

// The start key sums the initial pieces; every later change XORs, so a piece that differs
// from the initial array flips the keys of both, and each right lost flips its own key.
uint64_t Position::keyFromFields() const {
    static constexpr PieceType backRank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
    PieceType start[2][64] = {};
    for (int f = 0; f < 8; ++f) {
        start[WHITE][makeSquare(f, 0)] = start[BLACK][makeSquare(f, 7)] = backRank[f];
        start[WHITE][makeSquare(f, 1)] = start[BLACK][makeSquare(f, 6)] = PAWN;
    }
    uint64_t key = 0;
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s)
            if (start[c][s]) key += pieceKeys[c][start[c][s]][s];
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int side = 0; side < 2; ++side) key ^= castlingKeys[c][side];
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s) {
            const PieceType now = (occupiedBy[c] >> s) & 1 ? board[s] : EMPTY;
            if (now == start[c][s]) continue;
            if (start[c][s]) key ^= pieceKeys[c][start[c][s]][s];
            if (now) key ^= pieceKeys[c][now][s];
        }
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= KING; ++t)
            for (int k = 1; k <= holdings[c][t] && k <= MAX_HAND_KEY_COUNT; ++k) key ^= holdingsKeys[c][t][k];
    if (enPassantSquare != NO_SQUARE) key ^= enPassantKeys[enPassantSquare] ^ enPassantKeys[NO_SQUARE];
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int side = 0; side < 2; ++side)
            if (!castlingRights[c][side]) key ^= castlingKeys[c][side];
    return key;
}
