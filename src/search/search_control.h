#pragma once
// The flags by which commands steer a running search, and its running totals.

#include <cstdint>

struct SearchControl {
    int32_t stopSearch;
    int32_t searchAgain;
    int32_t moveNow;
    int32_t pondering;
    double timeAllotment;  // milliseconds for this move
    double allotmentCap;   // the most that doublings and learned shifts may raise it to
    int32_t searchFinished;  // the last search reached its depth limit or its last iteration
    int64_t totalSearches;
    int64_t totalQuiesces;
    int64_t totalClockTicks;
};

extern SearchControl searchControl;

void stopSearchUnlessSitting();
void stopSitting();
void requestMoveNow();
void endThinking();
void restartSearch();
