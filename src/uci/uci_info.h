#pragma once
// The search's reports as UCI "info" lines.

#include <cstdint>

#include "position/types.h"

// Coordinate text as UCI writes it: promotions in lower case (e7e8q), drops as P@e4.
void uciMoveText(Move move, char* text);
// Moves for a mate score (negative when mated), from the line that leads to it when that
// line ends in mate, else the bound the score itself gives.
int32_t mateMoves(int32_t score, int linePlies, bool lineEndsInMate);
// Per mille of the transposition table written in this game move, from a sample.
int32_t hashPerMille();

void installUciSearchReport();
