#pragma once
// Move text: coordinate notation out, coordinate and algebraic notation in.

#include "position/position.h"

constexpr int MOVE_TEXT_SIZE = 6;

// Writes at most five characters and a NUL; empty for a value it cannot write.
void moveToText(Move move, char* text);
char pieceToChar(PieceType type);
PieceType charToPiece(char c);
Move parseCoordinateMove(const Position& p, const char* text);
// A legal move, or a value at or above NO_MOVE. Leaves the position as it found it.
Move textToMove(Position& p, const char* text);
