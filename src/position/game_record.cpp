// Playing and taking back moves of the real game on the game position.

#include "driver/announce.h"
#include "driver/engine_state.h"
#include "movegen/legality.h"
#include "movegen/tables.h"
#include "position/position.h"
#include "search/ttable.h"

int32_t Position::playMove(Move m, int32_t isEngineMove) {
    if (ply >= MAX_GAME_PLY || !isLegalMove(*this, m)) return -1;
    makeMove(m);
    // The bughouse make leaves the marks alone for speed in search; the game keeps them.
    if (engine.crazyhouseMode == 0) {
        const Bitboard from = squareMask[moveFrom(m) & 63], to = squareMask[moveTo(m)];
        promoted &= ~to;
        if (!isDrop(m) && (promoted & from)) promoted ^= from | to;
        if (isPromotion(m)) promoted |= to;
    }
    if (isEngineMove == 1) giveMove(m);
    if (!engine.analyzeMode && isMate(*this)) {
        engine.forceMode = 1;
        announceResult(sideToMove == WHITE ? 1 : 0);
        engine.gameInProgress = 0;
    }
    markTurnStart();
    ttAge = (ttAge + 1) % 8;
    return 0;
}

int32_t Position::undoMove() {
    if (ply == 1) return -1;
    unmakeMove();
    markTurnStart();
    ttAge = (ttAge + 7) % 8;
    return 0;
}
