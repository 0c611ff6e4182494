#pragma once
// How much shallower a late quiet move is searched first, in quarter plies.

#include <cstdint>

// depth is the child's depth before the reduction; quietIndex counts the quiet moves
// searched before this one at the node.
int32_t lateMoveReduction(int32_t depth, int quietIndex);

// The null move's reduction at depth, quarter plies: a deeper node, or one whose static score
// stands further over beta, can afford to prove its margin more cheaply.
int32_t nullMoveReduction(int32_t depth, int32_t overBeta = 0);
