#pragma once
// What the search tells the user: thinking lines, the end-of-search report, the summary.

#include <cstdint>

#include "position/types.h"

// The variation of row 0 of the principal variation with score from the root side's view.
void printThinking(int32_t score);
void sendSearchSummary(Move move, int32_t score);

// Moves shown in a variation before it is cut off with " ..".
constexpr int SHOWN_MOVES = 9;
