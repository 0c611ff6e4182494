#pragma once
// Per-search-ply storage and counters shared by the full-width and quiescence searches.

#include <cstdint>

#include "position/types.h"

constexpr int SEARCH_PLIES = 48;

extern MoveList plyMoves[SEARCH_PLIES];
extern Move pvMoves[SEARCH_PLIES][SEARCH_PLIES];
extern int32_t pvLength[SEARCH_PLIES];
extern int64_t searches;
extern int64_t quiesces;
extern int32_t currentIteration;
