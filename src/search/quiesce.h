#pragma once
// Capture search below the horizon, on the thread's position.

#include <cstdint>

struct SearchThread;

int32_t quiesce(SearchThread& t, int32_t alpha, int32_t beta, int searchPly);
