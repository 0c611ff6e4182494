#pragma once
// How long a move may take, from the clocks the interface reports.

#include <cstdint>

#include "position/position.h"

// Black's clock as it stood early in the game: the length of the game.
extern int32_t initialClock;

// Sets the engine's timeAllotment from the search position's clocks.
void allocateTime();

// Allotment when no time limit applies (depth limit, analysis, pondering, waiting).
constexpr double UNLIMITED_MS = 100000000.0;

// Whether the turn that began at the position's turn start has used up the allotment.
bool turnTimeUsedUp(const Position& p);
