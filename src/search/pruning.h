#pragma once
// When a node or a move is given up without a search: only in null-window nodes, never in
// check, and with margins measured for drop chess, where a piece in hand swings much.

#include <cstdint>

// The static score beats beta by so much at this depth (quarter plies) that the node is
// taken to fail high.
bool staticScoreCutsOff(int32_t staticScore, int32_t beta, int32_t depth);
// More quiet moves than a node ever has: none is skipped.
constexpr int ALL_QUIET_MOVES = 1 << 30;

// Quiet moves beyond this many at this child depth are skipped unless they check, threaten
// or parry; ALL_QUIET_MOVES where nothing is skipped.
int quietMovesKept(int32_t depth);
