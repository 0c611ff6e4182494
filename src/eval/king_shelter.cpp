// Shelter and holes look at the king's file and its two neighbours, one and two ranks ahead.

#include "eval/king_shelter.h"

#include "position/tables.h"

namespace {

constexpr Bitboard FILE_A = 0xFFull;
constexpr Bitboard EVERY_FILE = 0x0101010101010101ull;  // times a rank pattern of one file
constexpr Bitboard INNER_RANKS = 0x7Eull * EVERY_FILE;   // where a pawn may be dropped

Bitboard filesAround(int file) {
    const Bitboard own = FILE_A << (8 * file);
    return own | ((own << 8) & ~FILE_A) | (own >> 8);
}

// One rank's squares; none off the board.
Bitboard rankSquares(int rank) { return rank >= 0 && rank <= 7 ? (1ull << rank) * EVERY_FILE : 0; }

// Where a pawn of that colour could still come from to guard s: the neighbouring files,
// behind s, since pawns never go back.
Bitboard guardSources(int s, Colour c) {
    const Bitboard files = filesAround(fileOf(s)) & ~(FILE_A << (8 * fileOf(s)));
    const Bitboard below = (1ull << rankOf(s)) - 1;
    const Bitboard ranks = c == WHITE ? below : 0xFF & ~(below | (1ull << rankOf(s)));
    return files & (ranks * EVERY_FILE);
}

// The squares the colour could drop something on, empty or not.
Bitboard dropTargets(const Position& p, Colour dropper) {
    for (PieceType t = ROOK; t <= QUEEN; ++t)
        if (p.holdings[dropper][t] > 0) return ~0ull;
    return p.holdings[dropper][PAWN] > 0 ? INNER_RANKS : 0;
}

int ahead(Colour c) { return c == WHITE ? 1 : -1; }

} // namespace

int32_t pawnShelter(const Position& p, Colour king) {
    const int k = p.kingSquare[king];
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[king] & filesAround(fileOf(k));
    return 2 * popCount(pawns & rankSquares(rankOf(k) + ahead(king))) +
           popCount(pawns & rankSquares(rankOf(k) + 2 * ahead(king)));
}

int32_t kingHoles(const Position& p, Colour king) {
    const int k = p.kingSquare[king];
    const Bitboard front = filesAround(fileOf(k)) &
                           (rankSquares(rankOf(k) + ahead(king)) | rankSquares(rankOf(k) + 2 * ahead(king)));
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[king];
    int32_t holes = 0;
    for (Bitboard open = front & ~p.occupied() & dropTargets(p, opposite(king)); open;) {
        const int s = popLowest(open);
        holes += !(pawns & guardSources(s, king));
    }
    return holes;
}

int32_t kingShelterTerm(const Position& p) { return pawnShelter(p, WHITE) - pawnShelter(p, BLACK); }

int32_t kingHolesTerm(const Position& p) { return kingHoles(p, BLACK) - kingHoles(p, WHITE); }
