/*
 * Holds the root's timestamps and iteration depths, and orders root moves together with their
 * scores.
 */
#include "search/search_state.h"

#include <utility>

int32_t rootSettled;

int64_t searchStartMs;
int64_t searchEndMs;
int64_t lastOutputMs;
int64_t lastStatusMs;

const int32_t depthForIteration[MAX_ITERATIONS] = {0,  0,  4,  8,  12, 16, 20, 24, 28, 32,  36,
                                                   40, 44, 48, 52, 56, 60, 64, 68, 72, 76,  80,
                                                   84, 88, 92, 96, 100, 104, 108, 112, 116, 120};

void sortByScore(Move* moves, int32_t* scores, int n) {
    // Scores 10, 30, 20 become 30, 20, 10 in the first pass; the second exchanges nothing and ends
    // the loop.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int k = 0; k + 1 < n; ++k)
            if (scores[k + 1] > scores[k]) {
                std::swap(scores[k], scores[k + 1]);
                std::swap(moves[k], moves[k + 1]);
                exchanged = true;
            }
    }
}
