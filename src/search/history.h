#pragma once
// Success counts of quiet moves and drops, and the target squares tried first.

#include <cstdint>

#include "movegen/history_targets.h"
#include "position/types.h"

extern uint64_t historyCount[64][7][2][2];

void resetHistory();
// Credits a best quiet move or drop of `side` found at `depth` (quarter plies, >= 0).
void recordHistory(Move move, int32_t depth, Colour side);
// Decay after every move the engine makes.
void ageHistory();
