/*
 * Measures time on the steady clock, so a change of the system's date cannot make it jump.
 */
#include "io/clock.h"

#include <chrono>
#include <thread>

namespace {

const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

}  // namespace

int64_t nowMs() {
    auto elapsed = std::chrono::steady_clock::now() - processStart;
    // The cast truncates: 1.9 ms elapsed reads as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
