#pragma once
// How much shallower a late quiet move is searched first, in quarter plies.

#include <cstdint>

// What a quiet move does besides moving: a check is never reduced; a threat, or a parry of
// one, only when it comes as late as lmrthreat says.
enum QuietKind { PLAIN_QUIET, THREATENS, GIVES_CHECK };

// depth is the child's depth before the reduction; quietIndex counts the quiet moves
// searched before this one at the node; wideWindow when the node's window is wider than one.
// lmr turns reductions on; lmrtable, when set, replaces lmr's flat amount by one that grows
// with depth and move number.
int32_t lateMoveReduction(int32_t depth, int quietIndex, bool wideWindow, QuietKind kind);
// Brings the table up to the setting; before a search, by the main thread.
void prepareReductions();

// The null move's reduction at depth, quarter plies: a deeper node, or one whose static score
// stands further over beta, can afford to prove its margin more cheaply.
int32_t nullMoveReduction(int32_t depth, int32_t overBeta = 0);
