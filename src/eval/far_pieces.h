#pragma once
// Pieces far from both kings: in drop chess a piece that neither attacks nor defends a king
// does little, so each one is counted against its side.

#include <cstdint>

#include "position/position.h"

// Squares more than this many king steps from a king are far from it.
constexpr int FAR_DISTANCE = 3;

// The colour's knights, bishops, rooks and queens far from both kings.
int32_t farPiecesOf(const Position& p, Colour colour);
// Black's count less white's, so that a positive weight is a penalty.
int32_t farPiecesTerm(const Position& p);
