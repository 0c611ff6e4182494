#pragma once
// Safe drop squares: where a side with something in hand could put it in the enemy half.

#include <cstdint>

#include "position/position.h"

// Empty squares of the enemy half (the last rank left out for a hand of pawns only) that the
// enemy attacks no more often than the colour does; 0 for an empty hand.
int32_t dropSquaresOf(const Position& p, Colour colour);
// White's count less black's.
int32_t dropSquaresTerm(const Position& p);
