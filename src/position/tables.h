#pragma once
// Precomputed square tables, built once by initTables and read-only afterwards.

#include "position/types.h"

extern Bitboard squareMask[64];
extern Bitboard pawnAttacks[2][64];
extern Bitboard knightAttacks[64];
extern Bitboard kingAttacks[64];
extern Bitboard orthogonalNeighbours[64];
extern Bitboard diagonalNeighbours[64];
extern Bitboard rankAttacks[64][256];
extern Bitboard fileAttacks[64][256];
extern Bitboard a1h8Attacks[64][256];
extern Bitboard a8h1Attacks[64][256];
extern int32_t lineType[64][64];
extern Bitboard pathTo[64][64];
extern Bitboard rayBeyond[64][64];
extern Bitboard kingZone[64][2];

// Packed diagonal maps: every diagonal is a run of bits inside one 32-bit half.
extern const int32_t a8h1Bit[64];
extern const int32_t a8h1Start[64];
extern const int32_t a1h8Bit[64];
extern const int32_t a1h8Start[64];

void initTables();

constexpr int transposeSquare(int s) { return rankOf(s) * 8 + fileOf(s); }

inline int popCount(Bitboard b) { return __builtin_popcountll(b); }
inline int lowestSquare(Bitboard b) { return __builtin_ctzll(b); }
inline int popLowest(Bitboard& b) {
    int s = __builtin_ctzll(b);
    b &= b - 1;
    return s;
}
