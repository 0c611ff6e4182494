#pragma once
// The search's reports in the xboard and console formats: thinking lines, the
// end-of-search report, the summary, pondering progress and messages to the partner.

#include <cstdint>

#include "position/types.h"

// The variation of row 0 of the principal variation with score from the root side's view.
void printThinking(int32_t score);
void sendSearchSummary(Move move, int32_t score);

// Makes these the search's reports.
void installSearchReport();

// Moves shown in a variation before it is cut off with " ..".
constexpr int SHOWN_MOVES = 9;
