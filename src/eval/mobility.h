#pragma once
// Board mobility: what a side's pieces reach that neither its own men hold nor enemy pawns guard.

#include <cstdint>

#include "position/position.h"

// Squares the colour's pawns attack, all at once.
Bitboard pawnAttackSet(const Position& p, Colour colour);
// Reachable squares of one colour's knights, bishops, rooks and queens.
int32_t mobilityOf(const Position& p, Colour colour);
// White's count less black's.
int32_t boardMobilityTerm(const Position& p);
