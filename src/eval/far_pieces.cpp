/*
 * Counts pieces outside the neighbourhoods of both kings, using masks built at compile time so
 * that a position costs only a few bit operations.
 */
#include "eval/far_pieces.h"

#include <array>

#include "position/tables.h"

namespace {

// King steps are the larger of the two differences, since a diagonal step covers a file and a rank
// at once: c1 to f2 is 3, still near.
constexpr int distance(int a, int b) {
    const int files = fileOf(a) > fileOf(b) ? fileOf(a) - fileOf(b) : fileOf(b) - fileOf(a);
    const int ranks = rankOf(a) > rankOf(b) ? rankOf(a) - rankOf(b) : rankOf(b) - rankOf(a);
    return files > ranks ? files : ranks;
}

constexpr std::array<Bitboard, 64> makeNearSquares() {
    std::array<Bitboard, 64> near{};
    for (int k = 0; k < 64; ++k)
        for (int s = 0; s < 64; ++s)
            if (distance(k, s) <= FAR_DISTANCE) near[k] |= Bitboard(1) << s;
    return near;
}

constexpr std::array<Bitboard, 64> NEAR = makeNearSquares();

} // namespace

int32_t farPiecesOf(const Position& p, Colour colour) {
    const Bitboard* t = p.piecesOfType;
    const Bitboard pieces = p.occupiedBy[colour] & (t[KNIGHT] | t[BISHOP] | t[ROOK] | t[QUEEN]);
    // The masks are joined, so being near either king is enough to escape the count.
    return popCount(pieces & ~(NEAR[p.kingSquare[WHITE]] | NEAR[p.kingSquare[BLACK]]));
}

int32_t farPiecesTerm(const Position& p) { return farPiecesOf(p, BLACK) - farPiecesOf(p, WHITE); }
