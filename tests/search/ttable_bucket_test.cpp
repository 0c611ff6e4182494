// Buckets of table entries: several positions under one index, and which entry a store takes.

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "search/alphabeta.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/table_memory.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

namespace {

// Entries of an older game move that the stores below took over.
int64_t ttWrites = 0;

void countedStore(const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha, int32_t beta) {
    if (ttStore(p, depth, move, score, alpha, beta)) ++ttWrites;
}

constexpr int BUCKET = 4;

// Positions whose keys differ only in the top bits: one index, told apart by the checks.
struct BucketTest : testing::Test {
    std::unique_ptr<Position> positions[BUCKET + 1];
    void SetUp() override {
        prepareSearch();
        searchParams.ttbucket = BUCKET;
        for (int i = 0; i <= BUCKET; ++i) {
            positions[i] = startPosition();
            positions[i]->hashKey ^= uint64_t(i) << 56;
        }
        ttAge = 3;  // after the set-ups, which start a new game move each
        ttWrites = 0;
        // Earlier searches leave their depths in cleared entries; start from nothing.
        for (int i = 0; i < BUCKET; ++i) bucket()[i] = TTEntry{};
    }
    void TearDown() override {
        setDefaultSettings();
        ttClear();
    }
    Position& at(int i) { return *positions[i]; }
    TTEntry* bucket(int shift = 2) { return ttTable[WHITE] + ((at(0).hashKey << shift) & ttMask); }
    // Position i's entry, written straight into slot i of the bucket.
    void place(int i, int age, int depth) {
        TTEntry& e = bucket()[i];
        e.keyCheck = keyCheckOf(at(i).hashKey);
        e.keyCheckHigh = keyCheckHighOf(at(i).hashKey);
        e.move = NO_MOVE;
        e.score = 0;
        e.depth = uint8_t(depth);
        e.flags = uint8_t(LOWER_BOUND | (age << 4));
        sealEntry(e, at(i).hashKey);
    }
};

}  // namespace

TEST_F(BucketTest, TheTableStartsOnACacheLine) {
    for (int c = 0; c < 2; ++c) EXPECT_EQ(reinterpret_cast<uintptr_t>(ttTable[c]) % 64, 0u);
}

TEST_F(BucketTest, FourPositionsOfOneIndexLiveSideBySide) {
    for (int i = 0; i < BUCKET; ++i) countedStore(at(i), 8 + i, NO_MOVE, 10 * i, -100, 100);
    EXPECT_EQ(ttWrites, BUCKET);
    for (int i = 0; i < BUCKET; ++i) {
        SCOPED_TRACE(i);
        const TTEntry* e = ttProbe(at(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, bucket() + i);  // filled in order: every empty entry is as old as the next
        EXPECT_EQ(e->score, 10 * i);
        EXPECT_EQ(e->depth, 8 + i);
    }
    // The single slot of old holds one of them only.
    searchParams.ttbucket = 1;
    int found = 0;
    for (int i = 0; i < BUCKET; ++i) found += ttProbe(at(i)) != nullptr;
    EXPECT_LE(found, 1);
}

// The fifth position takes the entry of least worth: the oldest game move, then the
// shallowest, then the first; even a current deeper one gives way.
TEST_F(BucketTest, AFifthPositionReplacesTheOldestThenTheShallowest) {
    struct Case {
        const char* name;
        int age[BUCKET];
        int depth[BUCKET];
        int currentAge;
        int replaced;
    };
    const Case cases[] = {
        {"all current: the shallowest", {3, 3, 3, 3}, {20, 12, 16, 24}, 3, 1},
        {"an older one before a shallower current one", {3, 3, 2, 3}, {20, 12, 40, 24}, 3, 2},
        {"the oldest of two old ones", {1, 2, 3, 3}, {60, 4, 4, 4}, 3, 0},
        {"ages wrap: 7 is older than 0 at age 1", {0, 7, 1, 1}, {4, 30, 4, 4}, 1, 1},
        {"equal worth: the first", {3, 3, 3, 3}, {9, 9, 9, 9}, 3, 0},
        {"all current and deeper than the new one", {3, 3, 3, 3}, {50, 40, 60, 45}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < BUCKET; ++i) place(i, c.age[i], c.depth[i]);
        ttAge = c.currentAge;
        countedStore(at(BUCKET), 8, NO_MOVE, 77, -100, 100);
        for (int i = 0; i < BUCKET; ++i) EXPECT_EQ(ttProbe(at(i)) == nullptr, i == c.replaced) << i;
        const TTEntry* e = ttProbe(at(BUCKET));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, bucket() + c.replaced);
        EXPECT_EQ(e->score, 77);
    }
}

// A position already in the bucket is written over in its own entry, under the rule that
// keeps a deeper result within one game move; no second copy is made.
TEST_F(BucketTest, APositionKeepsToItsOwnEntry) {
    for (int i = 0; i < BUCKET; ++i) countedStore(at(i), 20, NO_MOVE, 150, -100, 100);  // lower bounds
    const int64_t writes = ttWrites;
    countedStore(at(2), 12, NO_MOVE, 200, -100, 100);  // shallower bound: kept out
    EXPECT_EQ(ttProbe(at(2))->score, 150);
    countedStore(at(2), 12, NO_MOVE, 50, -100, 100);  // exact: written over, in place
    EXPECT_EQ(ttProbe(at(2)), bucket() + 2);
    EXPECT_EQ(ttProbe(at(2))->score, 50);
    countedStore(at(3), 30, NO_MOVE, 160, -100, 100);  // deeper
    EXPECT_EQ(ttProbe(at(3)), bucket() + 3);
    EXPECT_EQ(ttProbe(at(3))->score, 160);
    EXPECT_EQ(ttWrites, writes);  // nothing brought to the current age
    for (int i = 0; i < BUCKET; ++i) EXPECT_NE(ttProbe(at(i)), nullptr) << i;
}

TEST_F(BucketTest, ClearingEmptiesEveryEntryOfTheBucket) {
    for (int i = 0; i < BUCKET; ++i) countedStore(at(i), 20, NO_MOVE, 0, -100, 100);
    ttClear();
    for (int i = 0; i < BUCKET; ++i) EXPECT_EQ(ttProbe(at(i)), nullptr) << i;
    const int64_t writes = ttWrites;
    countedStore(at(3), 1, NO_MOVE, 0, -100, 100);
    EXPECT_EQ(ttWrites, writes + 1);
}

// Two entries under an index for 2 and 3; the size in bytes stays what was asked for.
TEST_F(BucketTest, SmallerBucketsAndTheSizeInBytes) {
    for (int32_t size : {2, 3}) {
        SCOPED_TRACE(size);
        searchParams.ttbucket = size;
        for (int i = 0; i < 2; ++i) bucket(1)[i] = TTEntry{};
        for (int i = 0; i < 3; ++i) countedStore(at(i), 10 + i, NO_MOVE, 0, -100, 100);
        EXPECT_EQ(ttProbe(at(0)), nullptr);  // the shallowest of the first two gave way
        EXPECT_NE(ttProbe(at(1)), nullptr);
        EXPECT_NE(ttProbe(at(2)), nullptr);
    }
    EXPECT_EQ(ttEntries * 2 * sizeof(TTEntry), MIN_TABLE_BYTES);
}

namespace {

// Nodes of one fixed-depth search with the given bucket size, from a fresh table.
int64_t nodesOfASearch(int32_t bucket) {
    prepareSearch();
    searchParams.ttbucket = bucket;
    searchParams.searchDepthLimit = 10;
    // Pieces in hand and open kings: many transpositions, and slots shared.
    searchPosition = *positionFromDiagram("r1b1k2r/ppp2ppp/2n5/3qp3/1b6/2NP1N2/PPP2PPP/R1BQKB1R[Pn] w KQkq -");
    searchPosition.ply = 3;
    mainSearch().currentIteration = 10;
    mainSearch().searches = 0;
    allocateTime();  // unlimited for a depth limit, so no poll of the clock stops it
    alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, 36, 1, 0);
    EXPECT_EQ(searchControl.stopSearch, 0);
    return mainSearch().searches;
}

}  // namespace

// One entry an index, at 1 as at 0: the classic table, node for node.
TEST(TableBuckets, OneEntryABucketSearchesAsTheSingleSlot) {
    int64_t counted[3];
    const int32_t sizes[3] = {0, 1, 4};
    for (int i = 0; i < 3; ++i) counted[i] = nodesOfASearch(sizes[i]);
    setDefaultSettings();
    EXPECT_EQ(counted[0], counted[1]);
    EXPECT_GT(counted[0], 10000);
    EXPECT_NE(counted[0], counted[2]);  // the buckets do change what is found
}
