#pragma once
// How much shallower a late quiet move is searched first, in quarter plies.

#include <cstdint>

// depth is the child's depth before the reduction; quietIndex counts the quiet moves
// searched before this one at the node; wideWindow when the node's window is wider than one.
// lmr turns reductions on; lmrtable, when set, replaces lmr's flat amount by one that grows
// with depth and move number.
int32_t lateMoveReduction(int32_t depth, int quietIndex, bool wideWindow);

// The null move's reduction at depth, quarter plies: a deeper node can afford to prove its
// margin more cheaply.
int32_t nullMoveReduction(int32_t depth);
