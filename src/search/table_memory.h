#pragma once
// Allocating the transposition and learn tables together.

#include <cstdint>

// Makes the transposition tables anew; the learn tables are made at the first call and
// kept, contents and all. 0 on success; -1 leaves no transposition tables.
int allocateTables(uint64_t sizeBytes);
