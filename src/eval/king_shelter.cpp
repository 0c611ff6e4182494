// Shelter and holes look at the king's file and its two neighbours, one and two ranks ahead.

#include "eval/king_shelter.h"

#include "position/tables.h"

namespace {

constexpr Bitboard FILE_A = 0xFFull;
constexpr Bitboard EVERY_FILE = 0x0101010101010101ull;  // times a rank pattern of one file

// The squares of the neighbouring files from which a pawn of that colour could still come to
// guard s: behind s, since pawns never go back.
Bitboard guardSources(int s, Colour c) {
    const int file = fileOf(s), rank = rankOf(s);
    Bitboard files = 0;
    if (file > 0) files |= FILE_A << (8 * (file - 1));
    if (file < 7) files |= FILE_A << (8 * (file + 1));
    const Bitboard below = (1ull << rank) - 1;
    const Bitboard ranks = c == WHITE ? below : 0xFF & ~(below | (1ull << rank));
    return files & (ranks * EVERY_FILE);
}

bool canLandOn(const Position& p, Colour dropper, int s) {
    for (PieceType t = ROOK; t <= QUEEN; ++t)
        if (p.holdings[dropper][t] > 0) return true;
    return p.holdings[dropper][PAWN] > 0 && rankOf(s) != 0 && rankOf(s) != 7;
}

} // namespace

int32_t pawnShelter(const Position& p, Colour king) {
    const int k = p.kingSquare[king];
    const int ahead = king == WHITE ? 1 : -1;
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[king];
    int32_t shelter = 0;
    for (int file = fileOf(k) - 1; file <= fileOf(k) + 1; ++file) {
        if (file < 0 || file > 7) continue;
        for (int step = 1; step <= 2; ++step) {
            const int rank = rankOf(k) + step * ahead;
            if (rank < 0 || rank > 7) break;
            if ((pawns >> makeSquare(file, rank)) & 1) shelter += 3 - step;
        }
    }
    return shelter;
}

int32_t kingHoles(const Position& p, Colour king) {
    const int k = p.kingSquare[king];
    const int ahead = king == WHITE ? 1 : -1;
    const Bitboard pawns = p.piecesOfType[PAWN] & p.occupiedBy[king];
    const Bitboard empty = ~p.occupied();
    int32_t holes = 0;
    for (int file = fileOf(k) - 1; file <= fileOf(k) + 1; ++file) {
        if (file < 0 || file > 7) continue;
        for (int step = 1; step <= 2; ++step) {
            const int rank = rankOf(k) + step * ahead;
            if (rank < 0 || rank > 7) break;
            const int s = makeSquare(file, rank);
            if (((empty >> s) & 1) && !(pawns & guardSources(s, king)) && canLandOn(p, opposite(king), s)) ++holes;
        }
    }
    return holes;
}

int32_t kingShelterTerm(const Position& p) { return pawnShelter(p, WHITE) - pawnShelter(p, BLACK); }

int32_t kingHolesTerm(const Position& p) { return kingHoles(p, BLACK) - kingHoles(p, WHITE); }
