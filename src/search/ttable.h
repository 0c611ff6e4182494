#pragma once
// Transposition and learn tables, split by side to move.

#include <cstdint>

#include "position/types.h"

enum Bound : uint8_t { EXACT = 0, LOWER_BOUND = 1, UPPER_BOUND = 2 };

// 16 bytes, little-endian; the same image in memory and in the learn file.
struct TTEntry {
    uint32_t keyCheck;
    uint16_t keyCheckHigh;
    uint16_t reserved;
    uint32_t move;
    int16_t score;
    uint8_t depth;
    uint8_t flags;
};
static_assert(sizeof(TTEntry) == 16);

constexpr uint64_t MIN_TABLE_BYTES = 16777216;
constexpr uint64_t LEARN_ENTRIES = 131072;

extern TTEntry* ttTable[2];
extern TTEntry* learnTable[2];
extern uint64_t ttEntries;
extern uint64_t ttMask;
extern uint64_t learnMask;
extern int32_t ttAge;
extern int64_t ttHits;
extern int64_t ttWrites;
extern int32_t decisivePly;

int allocateTables(uint64_t sizeBytes);
void ttClear();
