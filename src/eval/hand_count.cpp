/*
 * Sums hand differences from PAWN to QUEEN, relying on their consecutive values.
 */
#include "eval/hand_count.h"

int32_t handTerm(const Position& p) {
    int32_t count = 0;
    for (PieceType t = PAWN; t <= QUEEN; ++t) count += p.holdings[WHITE][t] - p.holdings[BLACK][t];
    return count;
}
