#pragma once
// The target squares the quiet-move generator tries first, by piece, side and kind
// (0 moves, 1 drops). Each search thread's history keeps its own; the generators called
// without one use these, the centre squares a new game starts with.

#include "position/types.h"

using HistoryTargets = Bitboard[7][2][2];

extern HistoryTargets historyTargets;
