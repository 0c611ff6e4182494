#pragma once
// The pawns in front of a king, and the squares there that no pawn of its own can ever guard.

#include <cstdint>

#include "position/position.h"

int32_t pawnShelter(const Position& p, Colour king);  // 2 per pawn one rank ahead, 1 two ranks ahead
int32_t kingHoles(const Position& p, Colour king);    // holes the enemy could drop into
int32_t kingShelterTerm(const Position& p);            // white's view
int32_t kingHolesTerm(const Position& p);              // white's view: black's holes less white's
