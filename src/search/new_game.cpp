/*
 * Clears what the search and partner play carry between games; a new game also resets the board
 * and force mode.
 */
#include "search/new_game.h"

#include "eval/eval_settings.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/search_control.h"
#include "search/sitting_state.h"
#include "search/ttable.h"

GameStart gameStart{};

void markGameChanged() { ++gameModes.gameIdentity; }

void clearGameState() {
    markGameChanged();
    resetHistory();
    // Nothing of the last game's sitting carries over, not even into a crazyhouse game.
    sittingState = SittingState{};
    sittingState.partnerMove = NO_MOVE;
    partnerOutlook = PartnerOutlook{};
    searchControl.totalSearches = searchControl.totalQuiesces = searchControl.totalClockTicks = 0;
    // Zero means no verdict: learnFromResult then counts from the game's current ply.
    decisivePly = 0;
    // Ages wrap from 7 to 0; learnFromResult steps back by adding 7.
    ttAge = (ttAge + 1) % 8;
}

void startNewGame(Position& p) {
    clearGameState();
    gameModes.forceMode = 0;
    gameStart.fromSetUp = 0;
    p.resetToStart();
}
