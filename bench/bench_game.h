#pragma once
// A fixed crazyhouse game full of captures and drops, and positions taken from it.

#include <vector>

#include "position/position.h"

// Settings and tables, built once.
void initBenchEngine();

// The game's moves, read by replaying it on p, which is left at the start.
std::vector<Move> benchGameMoves(Position& p);

// Sets p to the game after the given number of plies (middlegames: 20 to 100).
void benchPositionAfter(Position& p, int plies);
