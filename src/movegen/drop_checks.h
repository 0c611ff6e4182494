#pragma once
// Drops that check from a distance.

#include "position/position.h"

// Slider drops that check from beyond the squares next to the enemy king, on squares the
// enemy does not attack; the drops beside it are contact checks.
int generateDistantDropChecks(const Position& p, Move* list);
