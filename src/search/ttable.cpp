#include "search/ttable.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/output.h"
#include "search/game_modes.h"
#include "search/scores.h"
#include "search/search_params.h"

TTEntry* ttTable[2];
TTEntry* learnTable[2];
uint64_t ttEntries;
uint64_t ttMask;
uint64_t learnMask;
std::atomic<int32_t> ttAge;
int32_t decisivePly;

namespace {

// Entries one index covers, as a power of two: 3 counts as 2, and 0 as 1, the single slot.
int bucketShift() {
    const int32_t b = searchParams.ttbucket;
    return b >= 4 ? 2 : b >= 2 ? 1 : 0;
}

TTEntry* bucketOf(const Position& p, int shift) { return ttTable[p.sideToMove] + ((p.hashKey << shift) & ttMask); }

// How far an entry's game move lies behind the current one, modulo the eight ages.
int staleness(const TTEntry& e) { return (ttAge - entryAge(e)) & 7; }

// Threads share the table: every entry is read and written as two relaxed 64-bit words,
// and the seal tells a whole entry from halves of two.
TTEntry loadEntry(const TTEntry& slot) {
    uint64_t words[2];
    auto* source = reinterpret_cast<uint64_t*>(const_cast<TTEntry*>(&slot));
    words[0] = std::atomic_ref<uint64_t>(source[0]).load(std::memory_order_relaxed);
    words[1] = std::atomic_ref<uint64_t>(source[1]).load(std::memory_order_relaxed);
    TTEntry e;
    std::memcpy(&e, words, sizeof e);
    return e;
}

void saveEntry(TTEntry& slot, const TTEntry& e) {
    uint64_t words[2];
    std::memcpy(words, &e, sizeof e);
    auto* target = reinterpret_cast<uint64_t*>(&slot);
    std::atomic_ref<uint64_t>(target[1]).store(words[1], std::memory_order_relaxed);
    std::atomic_ref<uint64_t>(target[0]).store(words[0], std::memory_order_relaxed);
}

// The position's own entry, else the one worth least: the oldest, then the shallowest.
// Leaves its index and what it held.
int entryToWrite(const TTEntry* bucket, int count, uint64_t key, TTEntry& held) {
    int victim = 0;
    held = loadEntry(bucket[0]);
    for (int i = 0; i < count; ++i) {
        const TTEntry e = i == 0 ? held : loadEntry(bucket[i]);
        if (tableEntryMatches(e, key)) {
            held = e;
            return i;
        }
        const int older = staleness(e) - staleness(held);
        if (older > 0 || (older == 0 && e.depth < held.depth)) {
            victim = i;
            held = e;
        }
    }
    return victim;
}

}  // namespace

TTEntry* ttProbe(const Position& p) {
    if (!ttTable[p.sideToMove]) return nullptr;
    const int shift = bucketShift();
    TTEntry* bucket = bucketOf(p, shift);
    for (int i = 0; i < (1 << shift); ++i) {
        TTEntry& e = bucket[i];
        if (!tableEntryMatches(e, p.hashKey)) continue;
        if (entryAge(e) != ttAge) {
            e.flags = uint8_t((e.flags & 0x0F) | (ttAge << 4));
            sealEntry(e, p.hashKey);
        }
        return &e;
    }
    return nullptr;
}

TTEntry ttEntryAt(int side, uint64_t i) { return loadEntry(ttTable[side][i]); }

bool ttRead(const Position& p, TTEntry& found) {
    if (!ttTable[p.sideToMove]) return false;
    const int shift = bucketShift();
    TTEntry* bucket = bucketOf(p, shift);
    for (int i = 0; i < (1 << shift); ++i) {
        found = loadEntry(bucket[i]);
        if (!tableEntryMatches(found, p.hashKey)) continue;
        if (entryAge(found) != ttAge) {
            found.flags = uint8_t((found.flags & 0x0F) | (ttAge << 4));
            sealEntry(found, p.hashKey);
            saveEntry(bucket[i], found);
        }
        return true;
    }
    return false;
}

bool ttStore(const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha, int32_t beta) {
    if (!ttTable[p.sideToMove]) return false;
    const int shift = bucketShift();
    TTEntry* bucket = bucketOf(p, shift);
    TTEntry e;
    const int slot = entryToWrite(bucket, 1 << shift, p.hashKey, e);
    const bool current = entryAge(e) == ttAge;
    // Within one game move, keep a deeper entry unless the new result is exact or a mate.
    // In a bucket only the position's own entry is kept so: any other is the least worth.
    const bool exactResult = alpha < score && score < beta;
    const bool mateScore = score <= -MATE_THRESHOLD || score >= MATE_THRESHOLD;
    const bool guarded = shift == 0 || tableEntryMatches(e, p.hashKey);
    if (guarded && current && depth <= e.depth && (entryBound(e) == EXACT || (!exactResult && !mateScore))) return false;

    Bound bound = EXACT;
    // Depths past the field's range only grow in long chains of forced moves.
    uint8_t storedDepth = uint8_t(depth > 255 ? 255 : depth);
    if (score >= beta) {
        if (score < MATE_THRESHOLD) bound = LOWER_BOUND;
        else storedDepth = MATE_DEPTH;
    } else if (score <= alpha) {
        if (score > -MATE_THRESHOLD) bound = UPPER_BOUND;
        else storedDepth = MATE_DEPTH;
    }
    e.keyCheck = keyCheckOf(p.hashKey);
    e.keyCheckHigh = keyCheckHighOf(p.hashKey);
    e.move = isMove(move) ? move : (e.move | NO_MOVE);
    e.score = int16_t(score);
    e.depth = storedDepth;
    e.flags = uint8_t(bound | (ttAge << 4));
    sealEntry(e, p.hashKey);
    saveEntry(bucket[slot], e);
    return !current;
}

// Wiping the check fields and back-dating the age makes every entry stale and unmatched;
// a restart clears while helper threads may still be storing.
void ttClear() {
    const uint8_t oldAge = uint8_t(ttAge == 0 ? 7 : ttAge - 1);
    for (int c = 0; c < 2; ++c) {
        if (!ttTable[c]) continue;
        for (uint64_t i = 0; i < ttEntries; ++i) {
            TTEntry e = loadEntry(ttTable[c][i]);
            e.keyCheck = 0;
            e.keyCheckHigh = 0;
            e.flags = uint8_t((e.flags & 0x0F) | (oldAge << 4));
            saveEntry(ttTable[c][i], e);
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A refused table size is an answer the engine handles, not a fault of the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif
