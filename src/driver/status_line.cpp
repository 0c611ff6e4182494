/*
 * Writes one line about the move the main search is working on. Under xboard it is a "stat01"
 * line, sent on each call that finds a move; on the console it is a line that overwrites itself,
 * held back by lastStatusMs, which printThinking also sets.
 */
#include "driver/status_line.h"

#include <cinttypes>
#include <cstdio>

#include "io/clock.h"
#include "io/output.h"
#include "notation/notation.h"
#include "search/game_modes.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"

void printStatus() {
    char text[200], moveText[MOVE_TEXT_SIZE];
    // The slot may hold no move yet, hence the isMove tests in both branches.
    const Move move = mainSearch().plyMoves[0].moves[mainSearch().rootMoveIndex];
    const int64_t now = nowMs();
    if (gameModes.xboardMode) {
        if (!isMove(move)) return;
        moveToText(move, moveText);
        std::snprintf(text, sizeof text, "stat01: %" PRId64 " %" PRId64 " %d %d 100 %s \n", (now - searchStartMs) / 10,
                      int64_t(mainSearch().searches), mainSearch().currentIteration, mainSearch().rootMoveIndex, moveText);
        sendText(text);
        return;
    }
    // At most one line per four seconds, and none for a search that reported at its start.
    if (now - lastStatusMs <= 4000 || lastStatusMs - searchStartMs <= 200) return;
    if (isMove(move)) {
        moveToText(move, moveText);
        const int64_t percent = ttEntries ? tableWritesOfAllThreads() * 100 / int64_t(ttEntries) : 0;
        // The time shown runs from the last thinking line, not from the start of the search.
        std::snprintf(text, sizeof text, "             %5" PRId64 " %8" PRId64 "  searching: %s ..   ( HT: %2" PRId64
                      " percent )\r", (now - lastOutputMs) / 10, int64_t(mainSearch().searches), moveText, percent);
        sendText(text);
    }
    // Set even when there was no move to show, so the next try waits the full four seconds as
    // well.
    lastStatusMs = now;
}
