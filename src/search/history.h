#pragma once
// Success counts of quiet moves and drops, and the target squares tried first.

#include <cstdint>

#include "position/types.h"

extern uint64_t historyCount[64][7][2][2];
extern Bitboard historyTargets[7][2][2];

void resetHistory();
