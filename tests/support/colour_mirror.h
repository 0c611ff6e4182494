#pragma once
// The colour-mirror of a position: ranks reflected, colours, hands and the turn swapped.
// Castling, en passant and promotion marks are dropped; white-view terms negate under it.

#include <memory>

#include "position/position.h"

std::unique_ptr<Position> colourMirror(const Position& p);
