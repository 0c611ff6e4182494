#pragma once
// The modes of the game that the search obeys; the front end sets them.

#include <cstdint>

struct GameModes {
    int32_t gameInProgress;
    int32_t xboardMode;
    int32_t analyzeMode;
    int32_t forceMode;
    int32_t learningOn;
    int32_t ratingDifference;
    // Changes at every new game, take-back and set-up, so that an answer searched for one
    // game position is never played on another that merely looks the same.
    uint32_t gameIdentity;
};

extern GameModes gameModes;
