#pragma once
// The kings' piece-square values once more, for drop chess where a king in the open dies fast.

#include <cstdint>

#include "position/position.h"

int32_t kingSquareTerm(const Position& p);  // white's view: white king's entry less black's
