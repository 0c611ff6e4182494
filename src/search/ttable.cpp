#include "search/ttable.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "io/output.h"
#include "search/game_modes.h"
#include "search/scores.h"
#include "search/search_params.h"

TTEntry* ttTable[2];
TTEntry* learnTable[2];
uint64_t ttEntries;
uint64_t ttMask;
uint64_t learnMask;
int32_t ttAge;
int64_t ttHits;
int64_t ttWrites;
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

// The position's own entry, else the one worth least: the oldest, then the shallowest.
TTEntry& entryToWrite(TTEntry* bucket, int count, uint64_t key) {
    TTEntry* victim = bucket;
    for (int i = 0; i < count; ++i) {
        TTEntry& e = bucket[i];
        if (entryMatches(e, key)) return e;
        const int older = staleness(e) - staleness(*victim);
        if (older > 0 || (older == 0 && e.depth < victim->depth)) victim = &e;
    }
    return *victim;
}

}  // namespace

TTEntry* ttProbe(const Position& p) {
    if (!ttTable[p.sideToMove]) return nullptr;
    const int shift = bucketShift();
    TTEntry* bucket = bucketOf(p, shift);
    for (int i = 0; i < (1 << shift); ++i) {
        TTEntry& e = bucket[i];
        if (!entryMatches(e, p.hashKey)) continue;
        if (entryAge(e) != ttAge) e.flags = uint8_t((e.flags & 0x0F) | (ttAge << 4));
        return &e;
    }
    return nullptr;
}

void ttStore(const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha, int32_t beta) {
    if (!ttTable[p.sideToMove]) return;
    const int shift = bucketShift();
    TTEntry& e = entryToWrite(bucketOf(p, shift), 1 << shift, p.hashKey);
    const bool current = entryAge(e) == ttAge;
    if (!current) ++ttWrites;
    // Within one game move, keep a deeper entry unless the new result is exact or a mate.
    // In a bucket only the position's own entry is kept so: any other is the least worth.
    const bool exactResult = alpha < score && score < beta;
    const bool mateScore = score <= -MATE_THRESHOLD || score >= MATE_THRESHOLD;
    const bool guarded = shift == 0 || entryMatches(e, p.hashKey);
    if (guarded && current && depth <= e.depth && (entryBound(e) == EXACT || (!exactResult && !mateScore))) return;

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
}

// Wiping the check fields and back-dating the age makes every entry stale and unmatched.
void ttClear() {
    const uint8_t oldAge = uint8_t(ttAge == 0 ? 7 : ttAge - 1);
    for (int c = 0; c < 2; ++c) {
        if (!ttTable[c]) continue;
        for (uint64_t i = 0; i < ttEntries; ++i) {
            TTEntry& e = ttTable[c][i];
            e.keyCheck = 0;
            e.keyCheckHigh = 0;
            e.flags = uint8_t((e.flags & 0x0F) | (oldAge << 4));
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A refused table size is an answer the engine handles, not a fault of the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif
