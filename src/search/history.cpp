#include "search/history.h"

#include <cstring>

uint64_t historyCount[64][7][2][2];
Bitboard historyTargets[7][2][2];

// The centre squares d3-d6 and e3-e6 start as every piece's board-move targets.
void resetHistory() {
    constexpr Bitboard centre = 0x0000003C3C000000ULL;
    for (PieceType p = PAWN; p <= KING; ++p)
        for (Colour c = WHITE; c <= BLACK; ++c) {
            historyTargets[p][c][0] = centre;
            historyTargets[p][c][1] = 0;
        }
    std::memset(historyCount, 0, sizeof historyCount);
}
