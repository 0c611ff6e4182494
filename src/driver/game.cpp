#include "driver/game.h"

#include "driver/announce.h"
#include "driver/partner_talk.h"
#include "eval/eval_settings.h"
#include "movegen/legality.h"
#include "position/tables.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/sitting_state.h"
#include "search/ttable.h"

int32_t playGameMove(Position& p, Move m, int32_t isEngineMove) {
    if (p.ply >= MAX_GAME_PLY || !isLegalMove(p, m)) return -1;
    p.makeMove(m);
    // The bughouse make leaves the marks alone for speed in search; the game keeps them.
    if (p.rules == Rules::BUGHOUSE) {
        const Bitboard from = squareMask[moveFrom(m) & 63], to = squareMask[moveTo(m)];
        p.promoted &= ~to;
        if (!isDrop(m) && (p.promoted & from)) p.promoted ^= from | to;
        if (isPromotion(m)) p.promoted |= to;
    }
    if (isEngineMove == 1) giveMove(m);
    if (!gameModes.analyzeMode && isMate(p)) {
        gameModes.forceMode = 1;
        announceResult(p.sideToMove == WHITE ? 1 : 0);
        gameModes.gameInProgress = 0;
    }
    p.markTurnStart();
    ttAge = (ttAge + 1) % 8;
    return 0;
}

int32_t undoGameMove(Position& p) {
    if (p.undoMove() != 0) return -1;
    ttAge = (ttAge + 7) % 8;
    return 0;
}

void startNewGame(Position& p) {
    resetHistory();
    sittingState.sitAnnounced = sittingState.askedPartnerToSit = partnerOutlook.partnerSaidGo = 0;
    partnerOutlook.partnerSitting = sittingState.partnerSitMoves = 0;
    searchControl.totalSearches = searchControl.totalQuiesces = searchControl.totalClockTicks = 0;
    decisivePly = 0;
    ttAge = (ttAge + 1) % 8;
    gameModes.forceMode = 0;
    sittingState.sitting = sittingState.sittingMated = 0;
    forgetPartnerTalk();
    p.resetToStart();
}
