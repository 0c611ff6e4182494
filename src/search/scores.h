#pragma once
// Score scale shared by the search, in hundredths of a pawn from the side to move's view.

#include <cstdint>

constexpr int32_t INFINITE_SCORE = 32000;
constexpr int32_t MATE_SCORE = 30000;
constexpr int32_t MATE_THRESHOLD = 20000;
constexpr int32_t STUCK_SCORE = -18000;
