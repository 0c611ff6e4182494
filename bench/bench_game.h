#pragma once
// A fixed crazyhouse game full of captures and drops, and positions taken from it.

#include <span>
#include <vector>

#include "position/position.h"

// Settings and tables, built once.
void initBenchEngine();

// The game's moves, read by replaying it on p, which is left at the start.
std::vector<Move> benchGameMoves(Position& p);

// Sets p to the game after the given number of plies (middlegames: 20 to 100).
void benchPositionAfter(Position& p, int plies);

// The game after 20, 40, 60, 80 and 100 plies, built on first use.
std::span<Position> benchMiddlegames();

// The default transposition tables, allocated once without their message.
void ensureBenchTables();
