#pragma once
// The "evalterms" report: the static evaluation of the game position term by term, for fitting the
// weights outside the program.

#include "position/position.h"

// Prints one "term NAME WEIGHT FEATURE" line per weighted term (features from white's view),
// then "fixed N" (white's view), "eval N" (side to move's view) and "quiet 0|1".
void printEvalTerms(Position& p);

// Neither in check nor holding a capture that wins material by exchange, so the static
// score is what a quiescence search would return.
bool isQuiet(Position& p);
