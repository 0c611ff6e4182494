#pragma once
// Allocating the transposition and learn tables together.

#include <cstdint>

// 0 on success; -1 leaves no tables at all. With learning on, the learn file is read
// into the new learn tables.
int allocateTables(uint64_t sizeBytes);
