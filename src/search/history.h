#pragma once
// Success counts of quiet moves and drops, and the target squares tried first.

#include <cstdint>

#include "position/types.h"

struct SearchThread;

// Every thread's record, for a new game.
void resetHistory();
void resetHistory(SearchThread& t);
// Credits a best quiet move or drop of `side` found at `depth` (quarter plies, >= 0).
void recordHistory(SearchThread& t, Move move, int32_t depth, Colour side);
// Decay of every thread's counts after every move the engine makes.
void ageHistory();
void ageHistory(SearchThread& t);
