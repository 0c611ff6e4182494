#pragma once
// Static evaluation in hundredths of a pawn.

#include <cstdint>

#include "position/position.h"

int32_t eval(const Position& p);               // side to move's view
int32_t handFactor(const Position& p, Colour colour);  // 2..12, from what the colour holds
int32_t kingDanger(const Position& p, Colour colour);  // danger to that colour's king, >= 0
int32_t kingPressure(const Position& p, Colour colour);  // the same before its weight
int32_t boardControl(const Position& p);       // white's view
int32_t centreControl(const Position& p);      // the same before its weight
int32_t handPresenceBonus(const Position& p);  // white's view, bughouse only
int32_t opponentHandGaps(const Position& p);   // >= 0
