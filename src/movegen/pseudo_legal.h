#pragma once
// Whether a move word is one the generators would produce in a position, answered
// without generating: table moves from other positions must be screened cheaply.

#include "position/position.h"

// True exactly when the move is in generateCaptures, generateQuiet or generateUnderpromotions.
bool isPseudoLegal(const Position& p, Move m);
