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
};

extern GameModes gameModes;
