// Pondering does not guess the reply: it searches all of them with a full window, so
// whatever the opponent plays, the table holds work for the real search.

#include "search/ponder.h"

#include <cinttypes>
#include <cstdio>

#include "driver/console.h"
#include "driver/engine_state.h"
#include "movegen/legality.h"
#include "position/notation.h"
#include "position/position.h"
#include "search/alphabeta.h"
#include "search/scores.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/ttable.h"

namespace {

MoveList replies;
int32_t replyScores[MOVE_LIST_SIZE];

void reportPondering(int32_t best, int32_t reduction) {
    char text[160], moveText[MOVE_TEXT_SIZE];
    moveToText(replies.moves[0], moveText);
    if (currentIteration > 5 && !engine.xboardMode) {
        std::snprintf(text, sizeof text, "pondering %s %6d [%2d-%2d]\n", moveText, -best, currentIteration,
                      currentIteration + reduction / 4);
    } else if (currentIteration > 4) {
        const double fill = ttEntries ? double(ttWrites) * 50.0 / double(ttEntries) : 0.0;
        std::snprintf(text, sizeof text, "%d %d %" PRId64 " %" PRId64 " pondering %s(hashfill %%%5.2f)\n",
                      currentIteration, -best, (nowMs() - lastStatusMs) / 10, searches, moveText, fill);
    } else {
        return;
    }
    sendText(text);
}

// Replies trailing the best one by a wide margin are searched shallower; once set, the
// reduction holds for the rest of the iteration.
int32_t reductionFor(int i, int32_t best, int32_t reduction) {
    if (i == 0 || currentIteration <= 3) return reduction;
    if (best > replyScores[i] + 150) return -8;
    if (best > replyScores[i] + 80) return -4;
    return reduction;
}

// Whether the engine still has to wait for the opponent's move in this game.
bool opponentStillToMove() {
    return gamePosition.sideToMove != gamePosition.engineColour && engine.gameInProgress && !engine.forceMode &&
           !engine.analyzeMode;
}

}  // namespace

void ponder() {
    engine.pondering = 1;
    Position& p = searchPosition;
    p = gamePosition;
    p.setInCheck(0);
    engine.stopSearch = 0;
    currentIteration = 1;
    searches = 0;
    ttWrites = 0;
    engine.timeAllotment = UNLIMITED_MS;

    const int n = legalMoves(p, replies.moves);
    replies.moves[n] |= NO_MOVE;
    // Slot n too, so that a position without replies reports a score of 0.
    for (int i = 0; i <= n; ++i) replyScores[i] = 0;
    lastStatusMs = nowMs();
    int32_t reduction = 0;
    while (!engine.stopSearch && currentIteration < MAX_ITERATIONS) {
        int32_t best = replyScores[0];
        reportPondering(best, reduction);
        reduction = 0;
        for (int i = 0; i < n; ++i) {
            reduction = reductionFor(i, best, reduction);
            p.makeMove(replies.moves[i]);
            replyScores[i] = -alphaBeta(-INFINITE_SCORE, INFINITE_SCORE,
                                        depthForIteration[currentIteration - 1] + reduction, 1, 1);
            p.unmakeMove();
            if (engine.stopSearch) break;
            if (i == 0) best = replyScores[0];
        }
        if (engine.stopSearch) break;
        sortByScore(replies.moves, replyScores, n);
        ++currentIteration;
    }
    engine.pondering = 0;
    sendText("\n");
    // Everything is searched: starting over would only repeat it.
    if (currentIteration >= MAX_ITERATIONS)
        while (opponentStillToMove()) waitForInput();
}
