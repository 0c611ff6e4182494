#pragma once
// Searches run in-process: the engine state a fresh game would have, and the root search
// on a given position with its output caught.

#include <cstdint>
#include <string>

#include "position/position.h"

// Default settings and modes, the default tables allocated and cleared, history reset.
// The variant is the searched position's own.
void prepareSearch();

struct RootResult {
    Move move;
    int32_t score;
    std::string output;
};

// Makes the position the game (the engine to move, both clocks at clockMs) and runs the
// root search on a copy, as the think driver does, with the given depth limit (0 for none).
RootResult searchRootOn(const Position& game, int32_t depthLimit, int32_t clockMs = 600000);
