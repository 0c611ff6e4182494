#include "search/ttable.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "io/output.h"
#include "search/game_modes.h"
#include "search/scores.h"

TTEntry* ttTable[2];
TTEntry* learnTable[2];
uint64_t ttEntries;
uint64_t ttMask;
uint64_t learnMask;
int32_t ttAge;
int64_t ttHits;
int64_t ttWrites;
int32_t decisivePly;

TTEntry* ttProbe(const Position& p) {
    if (!ttTable[p.sideToMove]) return nullptr;
    TTEntry& e = ttTable[p.sideToMove][p.hashKey & ttMask];
    if (!entryMatches(e, p.hashKey)) return nullptr;
    if (entryAge(e) != ttAge) e.flags = uint8_t((e.flags & 0x0F) | (ttAge << 4));
    return &e;
}

void ttStore(const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha, int32_t beta) {
    if (!ttTable[p.sideToMove]) return;
    TTEntry& e = ttTable[p.sideToMove][p.hashKey & ttMask];
    const bool current = entryAge(e) == ttAge;
    if (!current) ++ttWrites;
    // Within one game move, keep a deeper entry unless the new result is exact or a mate.
    const bool exactResult = alpha < score && score < beta;
    const bool mateScore = score <= -MATE_THRESHOLD || score >= MATE_THRESHOLD;
    if (current && depth <= e.depth && (entryBound(e) == EXACT || (!exactResult && !mateScore))) return;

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
