#pragma once
// The server's holdings report: "[white pieces] [black pieces]".

#include "position/position.h"

// Sets both hands from the two bracket groups; malformed text changes nothing (false).
bool parseHoldings(const char* text, Position& p = gamePosition);
