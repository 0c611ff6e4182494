#pragma once
// The search's tuning settings: extensions and reductions in quarter plies, and the depth limit.

#include <cstdint>

struct SearchParams {
    int32_t checkext;
    int32_t capext;
    int32_t forceext;
    int32_t nullreduct;
    int32_t nullMoveMinDepth;
    int32_t searchDepthLimit;  // iterations for "sd"; 0 for none
};

extern SearchParams searchParams;
