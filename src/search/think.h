#pragma once
// The think driver: chooses the engine's move on the game position.

#include <cstdint>

#include "position/types.h"

// Leaves the chosen move in move, or a value at or above NO_MOVE when there is none.
void think(Move& move);
// Adds the last search's counts to the totals and starts the counts of a new one.
void beginSearchCounts();
