#pragma once
// Pieces in hand counted apart from their material: a piece in hand can go to any empty
// square, so it is worth more than the same piece on the board.

#include <cstdint>

#include "position/position.h"

// White's pieces in hand less black's, king excluded; white's view.
int32_t handTerm(const Position& p);
