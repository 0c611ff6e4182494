#pragma once
// Static exchange evaluation and the ordering of capture lists by it.

#include "position/position.h"

constexpr int GOOD_CAPTURE_MIN = 20;

// Material outcome for `side` of the exchange that `move` starts; its target must be occupied.
int staticExchange(const Position& p, Colour side, Move move);

// Sorts the list (ended by a value with bit 23 or higher set) by exchange value, stably and
// descending, stores the best gain at the position's ply and returns the end of the good ones.
Move* orderCaptures(Position& p, Move* list);
