#pragma once
// Check detection and the generators whose moves depend on a check.

#include "position/attacks.h"
#include "position/position.h"

// Checks by move or drop from beside the enemy king, on squares the mover also covers and
// only the king guards; a knight's from a jump away, on squares the enemy does not guard.
int generateContactChecks(const Position& p, Move* list);
// Both need the side to move in check; without a checker they offer king captures only.
int generateEvasionCaptures(Position& p, Move* list);
int generateEvasionBlocks(const Position& p, Move* list);
