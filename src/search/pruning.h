#pragma once
// When a node or a move is given up without a search: only in null-window nodes, never in
// check, and with margins measured for drop chess, where a piece in hand swings much.

#include <cstdint>

#include "position/position.h"

// The static score is read at a full-width node: the node may be pruned by it (prunable),
// or the null move's test or reduction reads it.
bool staticScoreWanted(bool prunable);
// One of those that trust it as a bound, and so want no exchange pending, is on.
bool staticPruningWanted();

// The static score beats beta by so much at this depth (quarter plies) that the node is
// taken to fail high.
bool staticScoreCutsOff(int32_t staticScore, int32_t beta, int32_t depth);
// The static score lies so far under alpha that only the captures of a quiescence search
// could lift it: the node is settled by one.
bool razorTries(int32_t staticScore, int32_t alpha, int32_t depth);
// Nothing to drop: a side with a piece in hand has quiet moves, drop mates among them, that
// no capture search sees.
bool holdsNothing(const Position& p, Colour side);
// So far under alpha that no quiet move short of a check, a threat or a parry can reach it.
bool quietMovesFutile(int32_t staticScore, int32_t alpha, int32_t depth);
// What the futile quiet moves are taken to be worth at most, and so the least a node that
// skips them scores.
int32_t futilityScore(int32_t staticScore, int32_t depth);

// The null move is tried at all: the side that passes should stand at least at beta.
bool nullMoveAllowed(int32_t staticScore, int32_t beta);

// More quiet moves than a node ever has: none is skipped.
constexpr int ALL_QUIET_MOVES = 1 << 30;

// Quiet moves beyond this many at this child depth are skipped unless they check, threaten
// or parry; ALL_QUIET_MOVES where nothing is skipped, 0 where they are all futile.
int quietMovesKept(int32_t depth, bool futile = false);
