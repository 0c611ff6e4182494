#pragma once
// Check detection and the generators whose moves depend on a check.

#include "position/attacks.h"
#include "position/position.h"

// Enemy attacks on the colour's king; one load thanks to the kept attack counts.
int generateContactChecks(const Position& p, Move* list);
// Both need the side to move in check; without a checker they offer king captures only.
int generateEvasionCaptures(Position& p, Move* list);
int generateEvasionBlocks(const Position& p, Move* list);
