#pragma once
// Attack sets under a position's occupancy: one table lookup per line.

#include "position/position.h"
#include "position/tables.h"

inline Bitboard fileAttacksFrom(const Position& p, int s) {
    return fileAttacks[s][(p.occupied() >> (s & ~7)) & 0xFF];
}

inline Bitboard rankAttacksFrom(const Position& p, int s) {
    return rankAttacks[s][(p.occupiedRot90 >> (rankOf(s) * 8)) & 0xFF];
}

// Each diagonal lies inside one 32-bit half, so one 32-bit shift finds its byte.
inline unsigned diagonalByte(Bitboard occupancy, int start) {
    uint32_t half = start < 32 ? uint32_t(occupancy) : uint32_t(occupancy >> 32);
    return (half >> (start & 31)) & 0xFF;
}

inline Bitboard a8h1AttacksFrom(const Position& p, int s) {
    return a8h1Attacks[s][diagonalByte(p.occupiedA8H1, a8h1Start[s])];
}

inline Bitboard a1h8AttacksFrom(const Position& p, int s) {
    return a1h8Attacks[s][diagonalByte(p.occupiedA1H8, a1h8Start[s])];
}

inline Bitboard rookAttacksFrom(const Position& p, int s) {
    return rankAttacksFrom(p, s) | fileAttacksFrom(p, s);
}

inline Bitboard bishopAttacksFrom(const Position& p, int s) {
    return a1h8AttacksFrom(p, s) | a8h1AttacksFrom(p, s);
}

// Attack set of a rook to king on s; pawns use pawnAttacks instead.
inline Bitboard attacksFrom(const Position& p, PieceType type, int s) {
    switch (type) {
    case ROOK: return rookAttacksFrom(p, s);
    case KNIGHT: return knightAttacks[s];
    case BISHOP: return bishopAttacksFrom(p, s);
    case QUEEN: return rookAttacksFrom(p, s) | bishopAttacksFrom(p, s);
    case KING: return kingAttacks[s];
    default: return 0;
    }
}

// Squares next to s (a knight jump away for the knight) from which that type attacks s.
inline Bitboard contactSquares(PieceType type, int s) {
    switch (type) {
    case ROOK: return orthogonalNeighbours[s];
    case KNIGHT: return knightAttacks[s];
    case BISHOP: return diagonalNeighbours[s];
    case QUEEN: return kingAttacks[s];
    default: return 0;
    }
}

// Every non-king piece of either colour that attacks s.
inline Bitboard attackersOf(const Position& p, int s) {
    const Bitboard* t = p.piecesOfType;
    return (t[KNIGHT] & knightAttacks[s]) | (t[PAWN] & p.occupiedBy[BLACK] & pawnAttacks[WHITE][s]) |
           (t[PAWN] & p.occupiedBy[WHITE] & pawnAttacks[BLACK][s]) |
           ((t[BISHOP] | t[QUEEN]) & bishopAttacksFrom(p, s)) | ((t[ROOK] | t[QUEEN]) & rookAttacksFrom(p, s));
}

template <Bitboard (*lineAttacks)(const Position&, int)>
inline Bitboard revealedAlong(const Position& p, Bitboard sliders, int s) {
    Bitboard result = 0;
    for (Bitboard b = lineAttacks(p, s) & sliders; b;) {
        const int h = popLowest(b);
        result |= lineAttacks(p, h) & rayBeyond[h][s];
    }
    return result;
}

// The squares past s that the colour's sliders through s newly reach (s must be empty).
inline Bitboard revealedAttacks(const Position& p, Colour colour, int s) {
    const Bitboard own = p.occupiedBy[colour];
    const Bitboard straight = own & (p.piecesOfType[ROOK] | p.piecesOfType[QUEEN]);
    const Bitboard diagonal = own & (p.piecesOfType[BISHOP] | p.piecesOfType[QUEEN]);
    return revealedAlong<fileAttacksFrom>(p, straight, s) | revealedAlong<rankAttacksFrom>(p, straight, s) |
           revealedAlong<a8h1AttacksFrom>(p, diagonal, s) | revealedAlong<a1h8AttacksFrom>(p, diagonal, s);
}

// Attacks on the king, from the incremental counts: non-zero when in check.
inline int isInCheck(const Position& p, Colour colour) { return p.attackCount[opposite(colour)][p.kingSquare[colour]]; }
