#pragma once
// The positions of a short crazyhouse game with captures, a promotion and its capture,
// castling on both sides and drops, so that move text and hands meet every kind of move.

#include <memory>
#include <vector>

#include "position/position.h"

// From the initial array to the last position; the rules only change what comes next.
// Each on the heap and copied only as far as its game goes: a position has room for a
// very long game.
using GamePositions = std::vector<std::unique_ptr<Position>>;
GamePositions shortGamePositions(Rules rules);
