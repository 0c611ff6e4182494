// Pondering does not guess the reply: it searches all of them with a full window, so
// whatever the opponent plays, the table holds work for the real search.

#include "search/ponder.h"

#include <cinttypes>
#include <cstdio>

#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/alphabeta.h"
#include "search/game_modes.h"
#include "search/report.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"
#include "search/time_control.h"
#include "search/ttable.h"

namespace {

MoveList replies;
int32_t replyScores[MOVE_LIST_SIZE];

// Replies trailing the best one by a wide margin are searched shallower; once set, the
// reduction holds for the rest of the iteration.
int32_t reductionFor(int i, int32_t best, int32_t reduction, int32_t currentIteration) {
    if (i == 0 || currentIteration <= 3) return reduction;
    if (best > replyScores[i] + 150) return -8;
    if (best > replyScores[i] + 80) return -4;
    return reduction;
}

// Whether the engine still has to wait for the opponent's move in this game.
bool opponentStillToMove() {
    return gamePosition.sideToMove != gamePosition.engineColour && gameModes.gameInProgress && !gameModes.forceMode &&
           !gameModes.analyzeMode;
}

}  // namespace

void ponder() {
    searchControl.pondering = 1;
    SearchThread& t = mainSearch();
    int32_t& currentIteration = t.currentIteration;
    Position& p = searchPosition;
    copyPosition(p, gamePosition);
    p.setInCheck(0);
    searchControl.stopSearch = 0;
    currentIteration = 1;
    t.searches = 0;
    t.ttWrites = 0;
    searchControl.timeAllotment = UNLIMITED_MS;

    const int n = legalMoves(p, replies.moves, t.historyTargets);
    // The helpers search the position as the opponent sees it, for the table.
    startHelpers(MAX_ITERATIONS);
    replies.moves[n] |= NO_MOVE;
    // Slot n too, so that a position without replies reports a score of 0.
    for (int i = 0; i <= n; ++i) replyScores[i] = 0;
    lastStatusMs = nowMs();
    int32_t reduction = 0;
    while (!searchControl.stopSearch && currentIteration < MAX_ITERATIONS) {
        int32_t best = replyScores[0];
        if (searchReport.pondering) searchReport.pondering(replies.moves[0], best, reduction);
        reduction = 0;
        for (int i = 0; i < n; ++i) {
            reduction = reductionFor(i, best, reduction, currentIteration);
            p.makeMove(replies.moves[i]);
            replyScores[i] = -alphaBeta(t, -INFINITE_SCORE, INFINITE_SCORE,
                                        depthForIteration[currentIteration - 1] + reduction, 1, 1);
            p.unmakeMove();
            if (searchControl.stopSearch) break;
            if (i == 0) best = replyScores[0];
        }
        if (searchControl.stopSearch) break;
        sortByScore(replies.moves, replyScores, n);
        ++currentIteration;
    }
    stopHelpers();
    searchControl.pondering = 0;
    if (searchReport.ponderingEnded) searchReport.ponderingEnded();
    // Everything is searched: starting over would only repeat it.
    if (currentIteration >= MAX_ITERATIONS)
        while (opponentStillToMove()) waitForInput();
}
