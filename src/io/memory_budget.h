#pragma once
// How much memory the machine, and the limit the process runs under, leave for it.

#include <cstdint>

#include "io/output.h"

// Where the limits are read: every path is this prefix and the system's own path, so the
// prefix is empty but for tests, which point it at a made-up tree.
struct SystemFiles {
    char root[TEXT_SIZE];
};
extern SystemFiles systemFiles;

constexpr uint64_t NO_MEMORY_LIMIT = UINT64_MAX;

// The least of the memory limits of the process's cgroup and of every cgroup above it (v2
// memory.max, else v1 memory.limit_in_bytes) and of the memory available on the machine
// (MemAvailable); NO_MEMORY_LIMIT when none can be read.
uint64_t memoryBudget();
