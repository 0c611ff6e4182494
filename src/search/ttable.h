#pragma once
// Transposition and learn tables, split by side to move.

#include <atomic>
#include <cstdint>

#include "position/position.h"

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
// Requests above this are refused before asking the system; no machine we run on has it.
constexpr uint64_t MAX_TABLE_BYTES = uint64_t(1) << 40;
constexpr uint64_t LEARN_ENTRIES = 131072;
// Stored mate scores carry this depth so that they outlive any searched depth.
constexpr uint8_t MATE_DEPTH = 128;

inline uint32_t keyCheckOf(uint64_t key) { return uint32_t(key >> 16); }
inline uint16_t keyCheckHighOf(uint64_t key) { return uint16_t(key >> 48); }
inline bool entryMatches(const TTEntry& e, uint64_t key) {
    return e.keyCheck == keyCheckOf(key) && e.keyCheckHigh == keyCheckHighOf(key);
}
// In the transposition table `reserved` seals the entry: a hash of its key and data, so
// that an entry whose halves two threads wrote at once never reads as valid.
inline uint16_t sealOf(const TTEntry& e, uint64_t key) {
    const uint64_t data = uint64_t(e.move) | uint64_t(uint16_t(e.score)) << 32 | uint64_t(e.depth) << 48 |
                          uint64_t(e.flags) << 56;
    return uint16_t(((data ^ key) * 0x9E3779B97F4A7C15ULL) >> 48);
}
inline void sealEntry(TTEntry& e, uint64_t key) { e.reserved = sealOf(e, key); }
inline bool tableEntryMatches(const TTEntry& e, uint64_t key) {
    return entryMatches(e, key) && e.reserved == sealOf(e, key);
}
inline int entryAge(const TTEntry& e) { return e.flags >> 4; }
inline Bound entryBound(const TTEntry& e) { return Bound(e.flags & 0x0F); }

extern TTEntry* ttTable[2];
extern TTEntry* learnTable[2];
extern uint64_t ttEntries;
extern uint64_t ttMask;
extern uint64_t learnMask;
// Moves on with every game move, which may come while helper threads search.
extern std::atomic<int32_t> ttAge;
extern int32_t decisivePly;

// The entry of this position, made current; none when its bucket holds no entry of it.
// Not while other threads search: the entry is read in place.
TTEntry* ttProbe(const Position& p);
// The same, copied out word by word, safe while other threads store.
bool ttRead(const Position& p, TTEntry& found);
// Entry i of a side's table, read safely while threads store.
TTEntry ttEntryAt(int side, uint64_t i);
// alpha and beta are the window the node was searched with. True when an entry of an
// older game move was taken over.
bool ttStore(const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha, int32_t beta);
void ttClear();
