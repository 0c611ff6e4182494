#pragma once
// Positional value of every piece on every square, [Colour][PieceType][square].

#include <cstdint>

extern int32_t pieceSquare[2][7][64];

// Each source value weighted by the development factor (the "defactor" setting).
void buildPieceSquareTables(int32_t defactor);
