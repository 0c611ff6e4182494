// Shelter and holes look at the king's file and its two neighbours, one and two ranks ahead.

#include "eval/king_shelter.h"

#include "position/tables.h"

namespace {

constexpr Bitboard FILE_A = 0xFFull;
constexpr Bitboard EVERY_FILE = 0x0101010101010101ull;  // times a rank pattern of one file
constexpr Bitboard INNER_RANKS = 0x7Eull * EVERY_FILE;   // where a pawn may be dropped

constexpr Bitboard filesAround(int file) {
    const Bitboard own = FILE_A << (8 * file);
    return own | ((own << 8) & ~FILE_A) | (own >> 8);
}

// One rank's squares; none off the board.
constexpr Bitboard rankSquares(int rank) { return rank >= 0 && rank <= 7 ? (1ull << rank) * EVERY_FILE : 0; }

// By colour and king square: the squares one and two ranks ahead on the three files, and for
// each square where a pawn of that colour could still come from to guard it (the neighbouring
// files, behind it, since pawns never go back).
struct FrontTables {
    Bitboard near[2][64];
    Bitboard far[2][64];
    Bitboard guardSources[2][64];
};

constexpr FrontTables makeFrontTables() {
    FrontTables t{};
    for (int c = 0; c < 2; ++c) {
        const int ahead = c == WHITE ? 1 : -1;
        for (int s = 0; s < 64; ++s) {
            const int file = s / 8, rank = s % 8;
            t.near[c][s] = filesAround(file) & rankSquares(rank + ahead);
            t.far[c][s] = filesAround(file) & rankSquares(rank + 2 * ahead);
            const Bitboard below = (1ull << rank) - 1;
            const Bitboard behind = c == WHITE ? below : 0xFF & ~(below | (1ull << rank));
            t.guardSources[c][s] = (filesAround(file) & ~(FILE_A << (8 * file))) & (behind * EVERY_FILE);
        }
    }
    return t;
}

constexpr FrontTables FRONT = makeFrontTables();

// The squares the colour could drop something on, empty or not.
Bitboard dropTargets(const Position& p, Colour dropper) {
    for (PieceType t = ROOK; t <= QUEEN; ++t)
        if (p.holdings[dropper][t] > 0) return ~0ull;
    return p.holdings[dropper][PAWN] > 0 ? INNER_RANKS : 0;
}

} // namespace

int32_t pawnShelter(const Position& p, Colour king) {
    const int k = p.kingSquare[king];
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[king];
    return 2 * popCount(pawns & FRONT.near[king][k]) + popCount(pawns & FRONT.far[king][k]);
}

int32_t kingHoles(const Position& p, Colour king) {
    const int k = p.kingSquare[king];
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[king];
    Bitboard open = (FRONT.near[king][k] | FRONT.far[king][k]) & ~p.occupied() & dropTargets(p, opposite(king));
    int32_t holes = 0;
    while (open) holes += !(pawns & FRONT.guardSources[king][popLowest(open)]);
    return holes;
}

int32_t kingShelterTerm(const Position& p) { return pawnShelter(p, WHITE) - pawnShelter(p, BLACK); }

int32_t kingHolesTerm(const Position& p) { return kingHoles(p, BLACK) - kingHoles(p, WHITE); }
