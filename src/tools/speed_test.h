#pragma once
// "speedtest FILE": replays a game file, then times make/unmake, evaluation and generation.

#include <cstdint>

// Rounds of each benchmark; the counts printed are multiples of it.
constexpr int32_t SPEED_ROUNDS = 40000;

// 0 when done, 1 after a usage or open failure.
int runSpeedTest(int argc, char* argv[]);

// Operations per second from a count and the milliseconds it took; a run too short for the
// clock counts as one millisecond, so the rate is a lower bound instead of a division by 0.
int64_t ratePerSecond(int64_t count, int64_t elapsedMs);
