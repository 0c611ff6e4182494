#include "eval/mobility.h"

#include "position/attacks.h"
#include "position/tables.h"

namespace {

constexpr Bitboard RANK_1 = 0x0101010101010101ULL;
constexpr Bitboard RANK_8 = RANK_1 << 7;

} // namespace

// A square is file * 8 + rank: a file step is 8 bits, a rank step 1. The edge rank is masked
// off first so that a shift cannot carry a pawn into the next file.
Bitboard pawnAttackSet(const Position& p, Colour colour) {
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[colour];
    if (colour == WHITE) {
        const Bitboard b = pawns & ~RANK_8;
        return (b << 9) | (b >> 7);
    }
    const Bitboard b = pawns & ~RANK_1;
    return (b >> 9) | (b << 7);
}

int32_t mobilityOf(const Position& p, Colour colour) {
    const Bitboard open = ~(p.occupiedBy[colour] | pawnAttackSet(p, opposite(colour)));
    const Bitboard own = p.occupiedBy[colour];
    int32_t count = 0;
    for (Bitboard b = own & p.piecesOfType[KNIGHT]; b;) count += popCount(knightAttacks[popLowest(b)] & open);
    for (Bitboard b = own & p.piecesOfType[BISHOP]; b;) count += popCount(bishopAttacksFrom(p, popLowest(b)) & open);
    for (Bitboard b = own & p.piecesOfType[ROOK]; b;) count += popCount(rookAttacksFrom(p, popLowest(b)) & open);
    for (Bitboard b = own & p.piecesOfType[QUEEN]; b;) {
        const int s = popLowest(b);
        count += popCount((rookAttacksFrom(p, s) | bishopAttacksFrom(p, s)) & open);
    }
    return count;
}

int32_t boardMobilityTerm(const Position& p) { return mobilityOf(p, WHITE) - mobilityOf(p, BLACK); }
