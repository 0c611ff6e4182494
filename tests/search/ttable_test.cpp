// Table sizes, the replacement and bound rules of the store, probing and clearing.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "driver/commands.h"
#include "driver/game.h"
#include "search/search_params.h"
#include "search/ttable.h"
#include "support/engine_fixture.h"
#include "support/fake_system.h"
#include "support/stdout_capture.h"
#include "search/table_memory.h"

namespace {

// Entries of an older game move that the stores below took over.
int64_t ttWrites = 0;

void countedStore(const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha, int32_t beta) {
    if (ttStore(p, depth, move, score, alpha, beta)) ++ttWrites;
}

const std::string LEARN_PART = " byte transposition table and 4194304 byte learn table.\n\n";

std::string allocateCapturingOutput(uint64_t bytes, int* result = nullptr) {
    EXPECT_TRUE(beginStdoutCapture());
    const int r = allocateTables(bytes);
    if (result) *result = r;
    return endStdoutCapture();
}

// Fresh default tables at a known age, for each test; the default size again afterwards.
struct TableTest : testing::Test {
    int32_t savedAge = ttAge;
    int32_t savedBucket = searchParams.ttbucket;
    std::unique_ptr<Position> p = startPosition();
    void SetUp() override {
        searchParams.ttbucket = 1;  // the single slot these cases are written for
        ASSERT_EQ(allocateCapturingOutput(MIN_TABLE_BYTES), "Created 16777216" + LEARN_PART);
        ttAge = 3;
        ttWrites = 0;
    }
    void TearDown() override {
        allocateCapturingOutput(MIN_TABLE_BYTES);
        ttAge = savedAge;
        searchParams.ttbucket = savedBucket;
    }
    TTEntry& slot() { return ttTable[p->sideToMove][p->hashKey & ttMask]; }
};

}  // namespace

TEST(TableSizes, MessagesAndEntryCounts) {
    FakeSystem unlimited;  // sizes beyond this machine's memory are asked for, never touched
    struct Case {
        uint64_t bytes;
        std::string output;
        uint64_t entries;
    };
    const Case cases[] = {
        {1000000,
         "The transposition table size 1000000 is too small, must be at least 16777216 bytes\nCreated 16777216" +
             LEARN_PART,
         524288},
        {16777215,
         "The transposition table size 16777215 is too small, must be at least 16777216 bytes\nCreated 16777216" +
             LEARN_PART,
         524288},
        {50000000, "Created 33554432" + LEARN_PART, 1048576},
        {67108863, "Created 33554432" + LEARN_PART, 1048576},
        {67108864, "Created 67108864" + LEARN_PART, 2097152},
        // Beyond 32 bits: the count is reported as it is, not wrapped.
        {uint64_t(8192) * 1048576, "Created 8589934592" + LEARN_PART, uint64_t(268435456)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        int result = -1;
        EXPECT_EQ(allocateCapturingOutput(c.bytes, &result), c.output);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ttEntries, c.entries);
        EXPECT_EQ(ttMask, c.entries - 1);
        EXPECT_EQ(learnMask, 131071u);
        for (int side = 0; side < 2; ++side) {
            ASSERT_NE(ttTable[side], nullptr);
            ASSERT_NE(learnTable[side], nullptr);
        }
    }
    allocateCapturingOutput(MIN_TABLE_BYTES);
}

// A size no machine has is refused cleanly: no transposition tables, and probes and stores
// stay harmless.
TEST(TableSizes, ImpossibleSizeLeavesNoTablesAndNoAccess) {
    auto p = startPosition();
    for (uint64_t bytes : {MAX_TABLE_BYTES + 1, ~uint64_t(0), uint64_t(-5 * 1048576LL)}) {
        SCOPED_TRACE(bytes);
        int result = 0;
        EXPECT_EQ(allocateCapturingOutput(bytes, &result), "Not enough memory to make the transposition tables\n");
        EXPECT_EQ(result, -1);
        EXPECT_EQ(ttMask, 0u);
        // The learn tables are kept whatever size the transposition tables are asked for.
        EXPECT_EQ(learnMask, 131071u);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(ttTable[side], nullptr);
            EXPECT_NE(learnTable[side], nullptr);
        }
        EXPECT_EQ(ttProbe(*p), nullptr);
        countedStore(*p, 8, NO_MOVE, 0, -100, 100);
        ttClear();
    }
    EXPECT_EQ(allocateCapturingOutput(MIN_TABLE_BYTES), "Created 16777216" + LEARN_PART);
}

// A size the memory limit cannot hold with room to spare is refused before any memory is
// asked for: the allocation would succeed, and the first clearing be killed. The least
// size is always granted, and "hash" falls back to it.
TEST(TableSizes, ASizeBeyondTheMemoryBudgetIsRefused) {
    const std::string REFUSED = "Not enough memory to make the transposition tables\n";
    const struct {
        const char* limit;
        uint64_t bytes;
        std::string output;
    } cases[] = {
        {"1073741824\n", uint64_t(2048) << 20, REFUSED},
        {"1073741824\n", uint64_t(1024) << 20, REFUSED},  // an eighth of the limit is kept back
        {"1073741824\n", uint64_t(512) << 20, "Created 536870912" + LEARN_PART},
        {"52428800\n", uint64_t(32) << 20, REFUSED},  // less than the 64 MiB kept back
        {"52428800\n", uint64_t(16) << 20, "Created 16777216" + LEARN_PART},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << c.bytes);
        FakeSystem system;
        system.write("/sys/fs/cgroup/memory.max", c.limit);
        int result = 0;
        EXPECT_EQ(allocateCapturingOutput(c.bytes, &result), c.output);
        EXPECT_EQ(result, c.output == REFUSED ? -1 : 0);
    }
    FakeSystem system;
    system.write("/sys/fs/cgroup/memory.max", "1073741824\n");
    EXPECT_TRUE(beginStdoutCapture());
    executeCommand("hash 2048");
    EXPECT_EQ(endStdoutCapture(), REFUSED + "Created 16777216" + LEARN_PART);
    EXPECT_EQ(ttEntries * 32, MIN_TABLE_BYTES);
}

TEST_F(TableTest, StoreWritesTheKeyBoundAndMove) {
    const Move e2e4 = parseTestMove(*p, "e2e4");
    slot().reserved = 0xBEEF;
    countedStore(*p, 300, e2e4, 57, -100, 100);
    const TTEntry& e = slot();
    EXPECT_EQ(e.keyCheck, uint32_t(p->hashKey >> 16));
    EXPECT_EQ(e.keyCheckHigh, uint16_t(p->hashKey >> 48));
    EXPECT_EQ(e.reserved, sealOf(e, p->hashKey));  // whatever it held before
    EXPECT_EQ(e.move, e2e4);
    EXPECT_EQ(e.score, 57);
    EXPECT_EQ(e.depth, 255);  // a depth beyond the field saturates instead of wrapping to 44
    EXPECT_EQ(e.flags, (3 << 4) | EXACT);
    EXPECT_EQ(ttWrites, 1);
    EXPECT_EQ(ttProbe(*p), &e);
    // Without a move the old one keeps its bits, marked as none.
    ttAge = 4;
    countedStore(*p, 4, NO_MOVE, -57, -100, 100);
    EXPECT_EQ(slot().move, e2e4 | NO_MOVE);
    EXPECT_EQ(ttWrites, 2);
    // The other side to move has a table of its own.
    p->setSideToMove(BLACK);
    EXPECT_EQ(ttProbe(*p), nullptr);
}

// Two threads storing the same slot at once may leave the first half of one entry with
// the second half of the other: no such mix may be read, for this position or another.
TEST_F(TableTest, AnEntryMadeOfTwoStoresHalvesIsNeverRead) {
    const Move e2e4 = parseTestMove(*p, "e2e4"), d2d4 = parseTestMove(*p, "d2d4");
    std::unique_ptr<Position> q = startPosition();
    q->makeMove(e2e4);
    q->makeMove(parseTestMove(*q, "e7e5"));
    ASSERT_EQ(p->sideToMove, q->sideToMove);
    struct Half {
        uint64_t words[2];
    };
    const auto halves = [](const TTEntry& e) {
        Half h;
        std::memcpy(h.words, &e, sizeof e);
        return h;
    };
    countedStore(*p, 40, e2e4, 57, -100, 100);
    const Half first = halves(slot());
    countedStore(*p, 80, d2d4, -300, -100, 100);
    const Half second = halves(slot());
    TTEntry& qSlot = ttTable[q->sideToMove][q->hashKey & ttMask];
    countedStore(*q, 12, NO_MOVE, 5, -100, 100);
    const Half other = halves(qSlot);
    const struct {
        const char* what;
        Half key, data;
        bool readable;
    } cases[] = {
        {"the first store whole", first, first, true},
        {"the second store whole", second, second, true},
        {"the first's key half with the second's data", first, second, false},
        {"the second's key half with the first's data", second, first, false},
        {"this position's key with another position's data", first, other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t words[2] = {c.key.words[0], c.data.words[1]};
        std::memcpy(&slot(), words, sizeof words);
        TTEntry read{};
        EXPECT_EQ(ttRead(*p, read), c.readable);
        EXPECT_EQ(ttProbe(*p) != nullptr, c.readable);
        if (c.readable) {
            EXPECT_EQ(read.move, c.data.words[1] == first.words[1] ? e2e4 : d2d4);
        }
    }
}

TEST_F(TableTest, BoundFollowsTheWindowAndMatesAreExactAtDepth128) {
    struct Case {
        int32_t score;
        Bound bound;
        int depth;
    };
    const Case cases[] = {
        {150, LOWER_BOUND, 12},   {100, LOWER_BOUND, 12}, {19999, LOWER_BOUND, 12}, {20000, EXACT, 128},
        {29990, EXACT, 128},      {99, EXACT, 12},        {-99, EXACT, 12},         {-100, UPPER_BOUND, 12},
        {-19999, UPPER_BOUND, 12}, {-20000, EXACT, 128},  {-29990, EXACT, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ttAge = (ttAge + 1) % 8;  // a fresh age, so every store writes
        countedStore(*p, 12, NO_MOVE, c.score, -100, 100);
        EXPECT_EQ(entryBound(slot()), c.bound);
        EXPECT_EQ(slot().depth, c.depth);
        EXPECT_EQ(slot().score, c.score);
        EXPECT_EQ(entryAge(slot()), ttAge);
    }
}

// Within one game move a deeper or equal entry gives way only to an exact or mate result,
// and an exact entry only to a deeper one.
TEST_F(TableTest, ReplacementWithinOneGameMove) {
    constexpr int32_t ALPHA = -100, BETA = 100;
    struct Case {
        const char* name;
        int32_t oldScore;  // chooses the old entry's bound through the window
        int oldDepth;
        int newDepth;
        int32_t newScore;
        bool replaced;
    };
    const Case cases[] = {
        {"exact kept against shallower exact", 0, 20, 12, 50, false},
        {"exact kept against shallower mate", 0, 20, 12, 25000, false},
        {"exact kept against equal depth", 0, 20, 20, 50, false},
        {"exact replaced by deeper bound", 0, 20, 24, 150, true},
        {"lower kept against shallower lower", 150, 20, 12, 200, false},
        {"lower kept against equal upper", 150, 20, 20, -150, false},
        {"lower replaced by shallower exact", 150, 20, 12, 50, true},
        {"upper replaced by shallower fail-high mate", -150, 20, 12, 20000, true},
        {"lower replaced by shallower fail-low mate", 150, 20, 12, -20000, true},
        {"upper kept against near-mate bound", -150, 20, 12, -19999, false},
        {"upper replaced by deeper bound", -150, 20, 21, -150, true},
        {"mate entry kept against shallower exact", 25000, 0, 127, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ttAge = (ttAge + 1) % 8;
        countedStore(*p, c.oldDepth, NO_MOVE, c.oldScore, ALPHA, BETA);
        const TTEntry before = slot();
        countedStore(*p, c.newDepth, NO_MOVE, c.newScore, ALPHA, BETA);
        EXPECT_EQ(slot().score, c.replaced ? c.newScore : before.score);
        EXPECT_EQ(slot().depth, c.replaced ? (c.newScore >= 20000 || c.newScore <= -20000 ? 128 : c.newDepth)
                                           : before.depth);
    }
}

TEST_F(TableTest, AProbeHitMakesAnOldEntryCurrent) {
    countedStore(*p, 40, NO_MOVE, 150, -100, 100);  // lower bound, depth 40
    ttAge = 4;
    // Old entries give way to anything.
    TTEntry* hit = ttProbe(*p);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(entryAge(*hit), 4);
    const int64_t writes = ttWrites;
    countedStore(*p, 8, NO_MOVE, 200, -100, 100);
    EXPECT_EQ(slot().score, 150);  // now current, so the shallower bound is kept
    EXPECT_EQ(ttWrites, writes);
    // Without the probe the same store would have replaced it.
    ttAge = 5;
    countedStore(*p, 8, NO_MOVE, 200, -100, 100);
    EXPECT_EQ(slot().score, 200);
    EXPECT_EQ(ttWrites, writes + 1);
}

TEST_F(TableTest, ClearUnmatchesEverythingAndMakesItOld) {
    std::unique_ptr<Position> q = startPosition();
    playGameMove(*q, parseTestMove(*q, "e2e4"), 0);
    const Move e2e4 = parseTestMove(*p, "e2e4");
    countedStore(*p, 40, e2e4, 57, -100, 100);
    countedStore(*q, 40, NO_MOVE, 150, -100, 100);
    ASSERT_NE(ttProbe(*q), nullptr);
    for (int32_t age : {3, 0}) {
        SCOPED_TRACE(age);
        ttAge = age;
        ttClear();
        EXPECT_EQ(ttProbe(*p), nullptr);
        EXPECT_EQ(ttProbe(*q), nullptr);
        const TTEntry& e = slot();
        EXPECT_EQ(e.keyCheck, 0u);
        EXPECT_EQ(e.keyCheckHigh, 0u);
        EXPECT_EQ(entryAge(e), age == 0 ? 7 : age - 1);
        EXPECT_EQ(e.move, e2e4);
        EXPECT_EQ(e.score, 57);
        EXPECT_EQ(e.depth, 40);
    }
    // Every entry counts as old, so the first store writes and is counted, even a shallow one.
    const int64_t writes = ttWrites;
    countedStore(*p, 1, NO_MOVE, 150, -100, 100);
    EXPECT_EQ(ttWrites, writes + 1);
    EXPECT_EQ(slot().depth, 1);
    countedStore(*p, 1, NO_MOVE, 160, -100, 100);
    EXPECT_EQ(ttWrites, writes + 1);
}
