#pragma once
// Limits a front end may put on one search beyond the clock rule: none of them is set
// unless a front end asks, so a zeroed record searches as before.

#include <cstdint>

#include "position/types.h"

struct SearchLimits {
    int32_t untimed;      // no clock applies: only a limit or a command ends the search
    int32_t moveTimeMs;   // above 0: the allotment, whatever the clocks say
    int32_t incrementMs;  // added to the engine's clock after each of its moves
    int32_t movesToGo;    // above 0: moves until the clock is refilled (this one included)
    int32_t movesPerSession;  // above 0: moves of each session, counted from the game's start
    int32_t timeControlSet;   // a time control was named, so a depth limit no longer lifts it
    int64_t nodeLimit;    // above 0: nodes after which the search stops
    int32_t searchMoveCount;  // above 0: the root searches only these moves
    Move searchMoves[MOVE_LIST_SIZE];
};

extern SearchLimits searchLimits;

// Keeps the root moves that are among the search moves, in their order, and returns how
// many are left; when none of them is, all n stay.
int keepSearchMoves(Move* root, int n);
