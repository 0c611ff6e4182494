#include "search/killers.h"

Move killerMoves[SEARCH_PLIES][2];

void clearKillers() {
    for (auto& ply : killerMoves) ply[0] = ply[1] = NO_MOVE;
}

void recordKiller(int searchPly, Move move) {
    Move* k = killerMoves[searchPly];
    if (k[0] == move) return;
    k[1] = k[0];
    k[0] = move;
}
