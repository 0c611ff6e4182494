#pragma once
// Captures not worth searching: ones that lose too much by exchange near the horizon, and
// ones in quiescence that cannot bring the score up to alpha.

#include <cstdint>

#include "position/position.h"

// Depth in quarter plies; margin in hundredths of a pawn a ply, 0 for never.
constexpr int32_t SEE_PRUNE_MAX_DEPTH = 24;
bool exchangeLosesTooMuch(int32_t exchange, int32_t depth, int32_t margin);

// The most a capture (or promotion) can add to the material balance.
int32_t captureGainBound(const Position& p, Move m);
// margin 0 for never.
bool captureFallsShort(int32_t standPat, int32_t gainBound, int32_t alpha, int32_t margin);
