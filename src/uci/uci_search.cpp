#include "uci/uci_search.h"

#include <algorithm>
#include <cstdio>

#include "book/book.h"
#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/root.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "search/search_thread.h"
#include "uci/uci_clock.h"
#include "uci/uci_info.h"
#include "uci/uci_state.h"

namespace {

// pollFromSearch looks at the input once per this many calls.
constexpr int64_t POLL_INTERVAL = 20002;

// Only full-width nodes count the calls between polls, and each may bring quiescence
// nodes along: half of what is left is the next step, so that the stop comes close.
void bringNextPollWithin(int64_t nodes) {
    const int64_t calls = std::max<int64_t>(nodes / 2, 1);
    pollCounter = uint32_t(POLL_INTERVAL - std::min(calls, POLL_INTERVAL));
}

// Iteration i searches i - 1 plies, and the root stops before maxIterations.
int iterationsFor(const GoRequest& go) {
    if (go.depth <= 0) return MAX_ITERATIONS;
    return std::min(go.depth, MAX_ITERATIONS - 2) + 2;
}

void setLimits(const GoRequest& go) {
    if (go.nodes > 0) bringNextPollWithin(go.nodes);
    searchLimits.untimed = go.ponder || go.infinite || (!hasClock(go) && go.moveTime < 0);
    // A move time of 0 still lets the first iteration finish.
    searchLimits.moveTimeMs = go.moveTime >= 0 ? int32_t(std::max<int64_t>(go.moveTime, 1)) : 0;
    searchLimits.nodeLimit = go.nodes;
}

// The reply the line expects, when it is legal after the move.
Move expectedReply(Move best) {
    if (mainSearch().pvLength[0] < 2 || mainSearch().pvMoves[0][0] != best) return NO_MOVE;
    Position& p = searchPosition;
    p.makeMove(best);
    const Move reply = isLegalMove(p, mainSearch().pvMoves[0][1]) ? mainSearch().pvMoves[0][1] : NO_MOVE;
    p.unmakeMove();
    return reply;
}

void search(const GoRequest& go, Move& best, Move& reply) {
    beginSearchCounts();
    copyPosition(searchPosition, gamePosition);
    mainSearch().pvLength[0] = 0;
    uciState.infoDepth = 1;
    searchControl.stopSearch = uciState.stopRequested;
    searchControl.searchAgain = searchControl.moveNow = 0;
    // Every search is a new game move for the table's replacement.
    ttAge = (ttAge + 1) % 8;
    gamePosition.markTurnStart();
    dateTurnFromLine(gamePosition, go.arrivalMs);
    int32_t score;
    searchRoot(iterationsFor(go), best, score);
    ageHistory();
    reply = expectedReply(best);
}

bool waitingForStop() { return (uciState.pondering || uciState.go.infinite) && !uciState.stopRequested; }

void sendBestMove(Move best, Move reply) {
    char text[64], bestText[MOVE_TEXT_SIZE] = "", replyText[MOVE_TEXT_SIZE] = "";
    if (isMove(best)) uciMoveText(best, bestText);
    if (isMove(reply)) uciMoveText(reply, replyText);
    std::snprintf(text, sizeof text, "bestmove %s%s%s\n", bestText[0] ? bestText : "(none)",
                  replyText[0] ? " ponder " : "", replyText);
    sendText(text);
    noteMoveSent();
}

}  // namespace

// A request that leaves the time to the engine, outside analysis: the client asked for a
// move, not for a search of its own measure.
bool bookAnswers(const GoRequest& go) {
    return uciState.ownBook && !uciState.analyseMode && uciState.fromStartPosition && !go.infinite && !go.ponder &&
           (hasClock(go) || go.moveTime >= 0) && go.depth == 0 && go.nodes == 0 &&
           searchLimits.searchMoveCount == 0 && gamePosition.ply <= LAST_BOOK_PLY;
}

// The clock, a move time that the rule's own doublings must not stretch, and a node
// count, whose next check is brought forward so that the search ends close to it.
void checkSearchLimits() {
    if (!uciState.searching) return;
    checkTurnClock();
    if (searchLimits.moveTimeMs > 0 && !searchLimits.untimed &&
        double(nowMs()) - gamePosition.turnStartTime >= searchLimits.moveTimeMs)
        stopSearchUnlessSitting();
    if (searchLimits.nodeLimit > 0) {
        const int64_t left = searchLimits.nodeLimit - (mainSearch().searches + mainSearch().quiesces);
        if (left <= 0) stopSearchUnlessSitting();
        else bringNextPollWithin(left);
    }
}

void runGo() {
    const GoRequest& go = uciState.go;
    uciState.goPending = 0;
    uciState.searching = 1;
    uciState.pondering = go.ponder;
    gamePosition.setEngineColour(gamePosition.sideToMove);
    feedClocks(go);
    setLimits(go);
    // Infinite is analysis: no stop on a found mate, and one legal move is searched too.
    gameModes.analyzeMode = go.infinite;

    MoveList legal;
    // A refused position has none of its moves known here.
    const int n = uciState.positionRefused ? 0 : legalMoves(gamePosition, legal.moves);
    if (uciState.positionRefused) sendText("info string no position is set: the last one was refused\n");
    Move best = NO_MOVE, reply = NO_MOVE;
    if (n > 0) {
        if (bookAnswers(go) && bookMove(best, gamePosition)) sendBookMoveInfo(best);
        else search(go, best, reply);
        if (std::find(legal.moves, legal.moves + n, best) == legal.moves + n) {
            best = legal.moves[0];
            reply = NO_MOVE;
        }
    }
    pollInputWhile(waitingForStop);
    gameModes.analyzeMode = 0;
    sendBestMove(best, reply);
    uciState.searching = uciState.pondering = 0;
}
