#pragma once
// How long a move may take, from the clocks the interface reports.

#include <cstdint>

#include "position/position.h"

// Black's clock as it stood early in the game: the length of the game.
extern int32_t initialClock;

// Sets the engine's timeAllotment from the search position's clocks, and the cap that
// keeps the later changes below within a safe share of the engine's clock.
void allocateTime();
// Doubles the allotment, or raises it as far toward double as the cap allows.
void doubleAllotment();
// Adds ms to the allotment (a negative number saves time), never past the cap.
void shiftAllotment(double ms);

// Allotment when no time limit applies (depth limit, analysis, pondering, waiting).
constexpr double UNLIMITED_MS = 100000000.0;

// Whether the turn that began at the position's turn start has used up the allotment.
bool turnTimeUsedUp(const Position& p);
