#pragma once
// The move in hand: in drop chess a spare tempo is worth far more than in chess, since every
// move can bring a new piece into play.

#include <cstdint>

#include "position/position.h"

// +1 with white to move, -1 with black to move; white's view.
int32_t tempoTerm(const Position& p);
