/*
 * Puts the engine's global state where a fresh game would have it, then runs root searches inside
 * the test process with their output caught. prepareSearch has to run before searchRootOn, which
 * uses the tables and modes it sets up. Both work on process-wide variables, so searches cannot
 * overlap, and searchRootOn itself clears neither the table nor the history.
 */
#include "support/search_fixture.h"

#include "driver/settings.h"
#include "eval/eval_settings.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/root.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/sitting_state.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"
#include "search/table_memory.h"
#include "search/search_thread.h"

void prepareSearch() {
    initEngineForTests();
    setDefaultSettings();
    // Allocation happens once per process; later calls find the table and only clear it. What the
    // allocation prints is captured and dropped.
    if (!ttTable[0]) {
        beginStdoutCapture();
        allocateTables(MIN_TABLE_BYTES);
        endStdoutCapture();
    }
    ttClear();
    resetHistory();
    gameModes.analyzeMode = gameModes.forceMode = gameModes.xboardMode = 0;
    searchControl.stopSearch = searchControl.searchAgain = searchControl.moveNow = searchControl.pondering = 0;
    sittingState.sitting = sittingState.sitAnnounced = sittingState.askedPartnerToSit = 0;
    partnerOutlook.partnerSaidGo = partnerOutlook.partnerSitting = sittingState.partnerSitMoves = 0;
    sittingState.partnerMove = NO_MOVE;
    searchParams.searchDepthLimit = 0;
    gameModes.ratingDifference = 0;
    gameModes.learningOn = 0;
    gameModes.gameInProgress = 1;
    mainSearch().searches = mainSearch().quiesces = mainSearch().ttHits = mainSearch().ttWrites = 0;
    mainSearch().currentIteration = 1;
    decisivePly = 0;
}

RootResult searchRootOn(const Position& game, int32_t depthLimit, int32_t clockMs) {
    gamePosition = game;
    // The engine plays the side to move, whichever colour that is.
    gamePosition.setEngineColour(gamePosition.sideToMove);
    gamePosition.setClock(WHITE, clockMs);
    gamePosition.setClock(BLACK, clockMs);
    gamePosition.markTurnStart();
    initialClock = clockMs;
    searchParams.searchDepthLimit = depthLimit;
    // The copy comes after the colour, clocks and turn start are set, so the search sees them too.
    searchPosition = gamePosition;
    // As the think driver does: a command before the search steers nothing yet.
    searchControl.stopSearch = searchControl.searchAgain = searchControl.moveNow = 0;
    RootResult result{NO_MOVE, 0, ""};
    beginStdoutCapture();
    searchRoot(MAX_ITERATIONS, result.move, result.score);
    result.output = endStdoutCapture();
    return result;
}
