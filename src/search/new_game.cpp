#include "search/new_game.h"

#include "eval/eval_settings.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/search_control.h"
#include "search/sitting_state.h"
#include "search/ttable.h"

GameStart gameStart{};

void clearGameState() {
    resetHistory();
    sittingState.sitAnnounced = sittingState.askedPartnerToSit = partnerOutlook.partnerSaidGo = 0;
    partnerOutlook.partnerSitting = sittingState.partnerSitMoves = 0;
    searchControl.totalSearches = searchControl.totalQuiesces = searchControl.totalClockTicks = 0;
    decisivePly = 0;
    ttAge = (ttAge + 1) % 8;
    sittingState.sitting = 0;
    ++gameStart.setUps;
}

void startNewGame(Position& p) {
    clearGameState();
    gameModes.forceMode = 0;
    gameStart.fromSetUp = 0;
    p.resetToStart();
}
