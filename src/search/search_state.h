#pragma once
// Per-search-ply storage, counters and timestamps shared by the parts of the search.

#include <cstdint>

#include "position/types.h"

constexpr int SEARCH_PLIES = 48;
constexpr int MAX_ITERATIONS = 32;

extern MoveList plyMoves[SEARCH_PLIES];
extern Move pvMoves[SEARCH_PLIES][SEARCH_PLIES];
extern int32_t pvLength[SEARCH_PLIES];
extern int64_t searches;
extern int64_t quiesces;
extern int32_t currentIteration;
// The deepest distance from the root that this search reached.
extern int32_t selectiveDepth;
// Set while the root reports the line it settled on, after its last iteration.
extern int32_t rootSettled;
// The root move being searched, for the status line.
extern int32_t rootMoveIndex;

// The most root moves that may be asked for, each with its exact score and line.
constexpr int MAX_ROOT_LINES = 64;
struct RootLine {
    int32_t score;
    int32_t length;
    Move moves[SEARCH_PLIES];
};
// When more than one is asked for: the best root moves of the iteration, best first.
extern RootLine rootLines[MAX_ROOT_LINES];
extern int32_t rootLineCount;

// Milliseconds on the nowMs clock.
extern int64_t searchStartMs;
extern int64_t searchEndMs;
extern int64_t lastOutputMs;
extern int64_t lastStatusMs;

// Quarter plies of iteration i: 4 * (i - 1) from the second on.
extern const int32_t depthForIteration[MAX_ITERATIONS];

// Sorts moves with their scores, highest first, by passes of adjacent exchanges: equal
// scores keep their order, and a list already in order costs one pass.
void sortByScore(Move* moves, int32_t* scores, int n);
