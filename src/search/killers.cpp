/*
 * Keeps two killers per ply in the thread's record, newest first.
 */
#include "search/killers.h"

#include "search/search_thread.h"

void clearKillers(SearchThread& t) {
    for (auto& ply : t.killerMoves) ply[0] = ply[1] = NO_MOVE;
}

void recordKiller(SearchThread& t, int searchPly, Move move) {
    Move* k = t.killerMoves[searchPly];
    // Shifting a repeat would fill both slots with one move.
    if (k[0] == move) return;
    k[1] = k[0];
    k[0] = move;
}
