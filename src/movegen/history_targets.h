#pragma once
// The target squares the quiet-move generator tries first, by piece, side and kind
// (0 moves, 1 drops); the search's history writes them.

#include "position/types.h"

extern Bitboard historyTargets[7][2][2];
