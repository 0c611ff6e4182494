#pragma once
// Positional value of every piece on every square, [Colour][PieceType][square].

#include <cstdint>

#include "position/types.h"

extern int32_t pieceSquare[2][7][64];

// Each source value weighted by the development factor (the "defactor" setting).
void buildPieceSquareTables(int32_t defactor);

// The source value behind an entry: the entry per unit of the development factor.
int32_t pieceSquareUnit(Colour colour, PieceType type, int square);
