#pragma once
// The two quiet moves that last refuted a line at each distance from the root: a refutation
// in one position is often one in its neighbours. They live in each thread's record.

#include "position/types.h"

struct SearchThread;

void clearKillers(SearchThread& t);
// Keeps a quiet move that cut off at searchPly, the newer first.
void recordKiller(SearchThread& t, int searchPly, Move move);
