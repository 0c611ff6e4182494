#include "search/history.h"

#include <cstring>

#include "position/tables.h"
#include "search/killers.h"
#include "search/quiet_order.h"

uint64_t historyCount[64][7][2][2];

// The centre squares d3-d6 and e3-e6 start as every piece's board-move targets.
void resetHistory() {
    constexpr Bitboard centre = 0x0000003C3C000000ULL;
    for (PieceType p = PAWN; p <= KING; ++p)
        for (Colour c = WHITE; c <= BLACK; ++c) {
            historyTargets[p][c][0] = centre;
            historyTargets[p][c][1] = 0;
        }
    std::memset(historyCount, 0, sizeof historyCount);
    clearKillers();
    clearQuietOrder();
}

// A new target must push out a weaker one, so each side's budget of squares stays fixed;
// king sets are never searched for a square to give up.
void recordHistory(Move move, int32_t depth, Colour side) {
    const int to = moveTo(move);
    const PieceType piece = movedPiece(move);
    const int kind = isDrop(move) ? 1 : 0;
    const uint64_t count = historyCount[to][piece][side][kind] += uint64_t(depth);
    Bitboard& targets = historyTargets[piece][side][kind];
    if ((targets >> to) & 1) return;
    for (PieceType q = PAWN; q <= QUEEN; ++q)
        for (int k = 0; k <= 1; ++k)
            for (Bitboard b = historyTargets[q][side][k]; b;) {
                const int x = popLowest(b);
                if (historyCount[x][q][side][k] < count) {
                    historyTargets[q][side][k] &= ~(Bitboard(1) << x);
                    targets |= Bitboard(1) << to;
                    return;
                }
            }
}

// Counts fade by a factor of five per engine move so that old successes give way.
void ageHistory() {
    for (auto& square : historyCount)
        for (PieceType p = PAWN; p <= KING; ++p)
            for (auto& colour : square[p])
                for (uint64_t& c : colour) c /= 5;
}
