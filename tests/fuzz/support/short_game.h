#pragma once
// The positions of a short crazyhouse game with captures, a promotion and its capture,
// castling on both sides and drops, so that move text and hands meet every kind of move.

#include <vector>

#include "position/position.h"

// From the initial array to the last position; the rules only change what comes next.
std::vector<Position> shortGamePositions(Rules rules);
