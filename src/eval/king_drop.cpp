// Pieces in hand do not fade with the material on the board: they come back by drops, so the
// danger is counted from the hand and the empty squares around the king, not from the phase.

#include "eval/king_drop.h"

#include "position/tables.h"

int32_t dropDanger(const Position& p, Colour king) {
    const Colour attacker = opposite(king);
    const int k = p.kingSquare[king];
    const int16_t* own = p.attackCount[king];
    const int16_t* theirs = p.attackCount[attacker];
    int32_t pieces = 0;  // pieces but pawns go anywhere
    for (PieceType t = ROOK; t <= QUEEN; ++t)
        if (p.holdings[attacker][t] > 0) pieces += DROP_THREAT_WEIGHT[t];
    const int32_t pawn = p.holdings[attacker][PAWN] > 0 ? DROP_THREAT_WEIGHT[PAWN] : 0;
    int32_t danger = 0;
    for (Bitboard zone = kingZone[k][king] & ~p.occupied(); zone;) {
        const int s = popLowest(zone);
        // The king only guards a square the attacker does not also see.
        const int32_t guards = own[s] - (theirs[s] > 0 && ((kingAttacks[k] >> s) & 1));
        if (guards > 0 && guards >= theirs[s]) continue;
        const bool pawnRank = rankOf(s) != 0 && rankOf(s) != 7;
        danger += 1 + pieces + (pawnRank ? pawn : 0);
    }
    return danger;
}

int32_t kingDropTerm(const Position& p) { return dropDanger(p, BLACK) - dropDanger(p, WHITE); }
