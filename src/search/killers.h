#pragma once
// The two quiet moves that last refuted a line at each distance from the root: a refutation
// in one position is often one in its neighbours.

#include "position/types.h"
#include "search/search_state.h"

extern Move killerMoves[SEARCH_PLIES][2];

void clearKillers();
// Keeps a quiet move that cut off at searchPly, the newer first.
void recordKiller(int searchPly, Move move);
