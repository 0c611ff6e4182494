#pragma once
// The "edit" mode of older interfaces: piece-square lines change a copy of the board, "."
// sets the game up from it. None of its lines is a move or gets an answer.

#include <cstdint>

#include "position/types.h"

struct BoardEdit {
    int32_t active;
    Colour colour;           // of the pieces placed next; "c" changes it
    int8_t colourAt[64];     // -1 for an empty square
    PieceType typeAt[64];
    Bitboard promoted;
    int32_t handsCleared;    // "#" empties the hands with the board
};

extern BoardEdit boardEdit;

// Starts editing the game position's board.
void editCommand();
// One line (its first word) while editing; "." ends it and sets the game up from the board.
void editLine(const char* word);
