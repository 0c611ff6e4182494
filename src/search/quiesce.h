#pragma once
// Capture search below the horizon, on the search position.

#include <cstdint>

int32_t quiesce(int32_t alpha, int32_t beta, int searchPly);
