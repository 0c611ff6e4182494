#pragma once
// Plays a move with every check a test wants around make and unmake.

#include <string>

#include "position/position.h"

// Makes m, checks the position against a from-scratch view, unmakes it, checks that the
// position is back as it was, and makes it again. capturedIntoHand carries the crazyhouse
// captures' hand value along the line (material counts a capture once).
void playChecked(Position& p, Move m, int32_t& capturedIntoHand, const std::string& where);
