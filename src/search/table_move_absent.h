#pragma once
// What a node does when the table offers it no move to search first.

#include <cstdint>

#include "position/position.h"

// Quarter plies a node of this depth drops when it has no table move: with no guide its
// move order is poor, and a shallower search is a cheaper way to find a move for the next
// visit. Only in a node of the principal variation, whose window is open: the null-window
// nodes seldom keep a move (null-move and static cut-offs store none), and taking a ply
// off all of them costs far more than it saves. Never in check, where the evasions are few
// and a mate may hang on the last ply.
int32_t noTableMoveReduction(const Position& p, int32_t depth, Move hashMove, int32_t alpha, int32_t beta);
