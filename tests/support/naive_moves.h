#pragma once
// A slow, independent list of pseudo-legal moves (king captures left out), used to drive
// long random games through make and unmake.

#include <vector>

#include "position/position.h"

std::vector<Move> naivePseudoLegalMoves(const Position& p);
