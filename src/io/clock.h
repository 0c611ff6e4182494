#pragma once
// The process clock.

#include <cstdint>

// Milliseconds since the process started.
int64_t nowMs();
void sleepMs(int ms);
