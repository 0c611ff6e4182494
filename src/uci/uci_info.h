#pragma once
// The search's reports as UCI "info" lines.

#include <cstdint>

#include "position/types.h"
#include "search/scores.h"

// Coordinate text as UCI writes it: promotions in lower case (e7e8q), drops as P@e4.
void uciMoveText(Move move, char* text);
// Per mille of the transposition table written in this game move, from a sample.
int32_t hashPerMille();

// A book move as a line of depth 0, so that a client that reads scores and lines has one.
void sendBookMoveInfo(Move move);

void installUciSearchReport();
