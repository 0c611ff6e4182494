#pragma once
// A move of the real game, as every front end plays it on its game position.

#include <cstdint>

#include "position/position.h"

// Makes a legal move within the game's length limit, keeping the promoted marks that the
// bughouse make leaves to the game: 0 when done, -1 when refused (nothing changed).
int32_t makeGameMove(Position& p, Move m);
