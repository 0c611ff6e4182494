#include "movegen/game_move.h"

#include "movegen/legality.h"
#include "position/tables.h"

int32_t makeGameMove(Position& p, Move m) {
    if (p.ply >= MAX_GAME_PLY || !isLegalMove(p, m)) return -1;
    p.makeMove(m);
    // The bughouse make leaves the marks alone for speed in search; the game keeps them.
    if (p.rules == Rules::BUGHOUSE) {
        const Bitboard from = squareMask[moveFrom(m) & 63], to = squareMask[moveTo(m)];
        p.promoted &= ~to;
        if (!isDrop(m) && (p.promoted & from)) p.promoted ^= from | to;
        if (isPromotion(m)) p.promoted |= to;
    }
    return 0;
}
