#pragma once
// The search's sizes, its root lines and the main thread's timestamps.

#include <cstdint>

#include "position/types.h"

constexpr int SEARCH_PLIES = 48;
constexpr int MAX_ITERATIONS = 32;

// Set while the root reports the line it settled on, after its last iteration.
extern int32_t rootSettled;

// The most root moves that may be asked for, each with its exact score and line.
constexpr int MAX_ROOT_LINES = 64;
struct RootLine {
    int32_t score;
    int32_t length;
    Move moves[SEARCH_PLIES];
};
// Milliseconds on the nowMs clock, kept by the main thread.
extern int64_t searchStartMs;
extern int64_t searchEndMs;
extern int64_t lastOutputMs;
extern int64_t lastStatusMs;

// Quarter plies of iteration i: 4 * (i - 1) from the second on.
extern const int32_t depthForIteration[MAX_ITERATIONS];

// Sorts moves with their scores, highest first, by passes of adjacent exchanges: equal
// scores keep their order, and a list already in order costs one pass.
void sortByScore(Move* moves, int32_t* scores, int n);
