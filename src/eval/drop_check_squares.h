#pragma once
// Checks waiting in the hand: the squares where a held piece could be dropped with check.

#include <cstdint>

#include "position/position.h"

// Empty squares where some piece the colour holds would check the enemy king, counting only
// squares the king's side does not attack more often than the colour defends them.
int32_t safeDropCheckSquares(const Position& p, Colour colour);

// White's safe drop-check squares less black's; white's view.
int32_t dropChecksTerm(const Position& p);
