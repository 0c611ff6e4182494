#include "support/search_fixture.h"

#include "driver/engine_state.h"
#include "driver/settings.h"
#include "search/history.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"

void prepareSearch(bool bughouse) {
    initEngineForTests();
    setDefaultSettings();
    if (!ttTable[0]) {
        beginStdoutCapture();
        allocateTables(MIN_TABLE_BYTES);
        endStdoutCapture();
    }
    ttClear();
    resetHistory();
    engine.crazyhouseMode = bughouse ? 0 : 1;
    engine.analyzeMode = engine.forceMode = engine.xboardMode = 0;
    engine.stopSearch = engine.searchAgain = engine.moveNow = engine.pondering = 0;
    engine.sitting = engine.sitAnnounced = engine.askedPartnerToSit = 0;
    engine.partnerSaidGo = engine.partnerSitting = engine.partnerSitMoves = 0;
    engine.partnerMove = NO_MOVE;
    engine.searchDepthLimit = 0;
    engine.ratingDifference = 0;
    engine.learningOn = 0;
    engine.gameInProgress = 1;
    searches = quiesces = ttHits = ttWrites = 0;
    currentIteration = 1;
    decisivePly = 0;
}

RootResult searchRootOn(const Position& game, int32_t depthLimit, int32_t clockMs) {
    gamePosition = game;
    gamePosition.setEngineColour(gamePosition.sideToMove);
    gamePosition.setClock(WHITE, clockMs);
    gamePosition.setClock(BLACK, clockMs);
    gamePosition.markTurnStart();
    initialClock = clockMs;
    engine.searchDepthLimit = depthLimit;
    searchPosition = gamePosition;
    RootResult result{NO_MOVE, 0, ""};
    beginStdoutCapture();
    searchRoot(MAX_ITERATIONS, result.move, result.score);
    result.output = endStdoutCapture();
    return result;
}
