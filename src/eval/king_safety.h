#pragma once
// The weighted drop-chess king terms, white's view; 0 when every weight is 0.

#include <cstdint>

#include "position/position.h"

int32_t kingSafety(const Position& p);
