#include "search/history.h"

#include <cstring>

#include "movegen/history_targets.h"
#include "position/tables.h"
#include "search/killers.h"
#include "search/quiet_order.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"

// The centre squares d3-d6 and e3-e6 start as every piece's board-move targets.
void resetHistory(SearchThread& t) {
    constexpr Bitboard centre = 0x0000003C3C000000ULL;
    for (PieceType p = PAWN; p <= KING; ++p)
        for (Colour c = WHITE; c <= BLACK; ++c) {
            t.historyTargets[p][c][0] = centre;
            t.historyTargets[p][c][1] = 0;
        }
    std::memset(t.historyCount, 0, sizeof t.historyCount);
    clearKillers(t);
    clearQuietOrder(t);
}

void resetHistory() {
    forEachSearchThread(resetHistory);
    // The generators called without a thread's targets order as a new game's search does.
    std::memcpy(historyTargets, mainSearch().historyTargets, sizeof historyTargets);
}

// A new target must push out a weaker one, so each side's budget of squares stays fixed;
// king sets are never searched for a square to give up.
void recordHistory(SearchThread& t, Move move, int32_t depth, Colour side) {
    auto& historyCount = t.historyCount;
    auto& targetSets = t.historyTargets;
    const int to = moveTo(move);
    const PieceType piece = movedPiece(move);
    const int kind = isDrop(move) ? 1 : 0;
    const uint64_t count = historyCount[to][piece][side][kind] += uint64_t(depth);
    Bitboard& targets = targetSets[piece][side][kind];
    if ((targets >> to) & 1) return;
    for (PieceType q = PAWN; q <= QUEEN; ++q)
        for (int k = 0; k <= 1; ++k)
            for (Bitboard b = targetSets[q][side][k]; b;) {
                const int x = popLowest(b);
                if (historyCount[x][q][side][k] < count) {
                    targetSets[q][side][k] &= ~(Bitboard(1) << x);
                    targets |= Bitboard(1) << to;
                    return;
                }
            }
}

// Counts fade by a factor of five per engine move so that old successes give way.
void ageHistory(SearchThread& t) {
    for (auto& square : t.historyCount)
        for (PieceType p = PAWN; p <= KING; ++p)
            for (auto& colour : square[p])
                for (uint64_t& c : colour) c /= 5;
}

void ageHistory() { forEachSearchThread(ageHistory); }
