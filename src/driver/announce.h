#pragma once
// The two reports of game events: the engine's move and a game result.

#include <cstdint>

#include "position/types.h"

// 0 White mates, 1 Black mates, 2 White resigns, 3 Black resigns.
enum ResultCode : int32_t { WHITE_MATES = 0, BLACK_MATES = 1, WHITE_RESIGNS = 2, BLACK_RESIGNS = 3 };

void giveMove(Move move);
void announceResult(int32_t code);
