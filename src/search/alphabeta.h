#pragma once
// The full-width node of the search, on the search position, in quarter plies.

#include <cstdint>

#include "position/types.h"

struct SearchThread;

// Fail-soft score of the thread's position from its side to move's view. searchPly is the
// distance from the root (its children have 1). isNull 1 allows no null move, no recapture
// extension and always a stand-pat in the last plies: the child of a null move, and the
// opponent's replies that pondering searches.
int32_t alphaBeta(SearchThread& t, int32_t alpha, int32_t beta, int32_t depth, int searchPly, int isNull);

// Makes move the head of the variation at searchPly, followed by the one found below it.
void updatePv(SearchThread& t, int searchPly, Move move);
