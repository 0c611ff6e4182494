#pragma once
// King danger from drops: safe landing squares next to a king, and what the attacker holds
// that could land there.

#include <cstdint>

#include "position/position.h"

// A piece in hand by kind (pawn .. queen) for each safe drop square it could take.
inline constexpr int32_t DROP_THREAT_WEIGHT[7] = {0, 1, 2, 3, 2, 4, 0};

int32_t dropDanger(const Position& p, Colour king);  // >= 0, danger to that colour's king
int32_t kingDropTerm(const Position& p);             // white's view: black's danger less white's
