#pragma once
// What a searched node reports once its moves are done.

#include <cstdint>

#include "position/position.h"

// best is the best child score, -INFINITE_SCORE when no move was legal. No legal move is
// mate, except a bughouse check that a drop could still block, which the side may wait out;
// a mate loses MATE_STEP at every node of the losing side, so the winner prefers the faster.
int32_t finalScore(const Position& p, int32_t best);
