#pragma once
// Positional value of every piece on every square, [Colour][PieceType][square].

#include <cstdint>

extern int32_t pieceSquare[2][7][64];

void buildPieceSquareTables();
