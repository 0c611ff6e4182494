#pragma once
// The move tests that steer extensions, stand-pat and reductions in the search.

#include "position/position.h"

// At a node, before any move: the last move recaptured and deserves a look beyond the horizon.
bool recaptureExtends(const Position& p);
// At a node, before any move: the static score is a fair lower bound.
bool standPatAllowed(const Position& p);
// After a move to `to` has been made: it captured or attacks something worth more than it risks.
bool createsThreat(const Position& p, int to);
// After a move from `from` to `to` has been made: it rescues a piece the opponent just attacked.
bool parriesThreat(const Position& p, int from, int to);
