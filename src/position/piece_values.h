#pragma once
// The material values of the pieces: a tuning setting that every position keeps summed.

#include <cstdint>

#include "position/types.h"

struct PieceValues {
    int32_t pieceValue[7];  // by PieceType; EMPTY and KING are 0
};

extern PieceValues pieceValues;
