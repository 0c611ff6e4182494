// The learn table: its file, the probe, and the lesson spread over a finished game.

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/game.h"
#include "movegen/legality.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/ttable.h"
#include "support/engine_fixture.h"
#include "support/process.h"
#include "support/state_snapshot.h"
#include "support/stdout_capture.h"
#include "search/table_memory.h"

namespace {

// A relative name, so loading and saving act on whatever directory is current; the fixture's chdir
// is what keeps each test's file apart from the others.
constexpr const char* LEARN_FILE = "qv-4kR9.bin";
// 131072 records of two 16-byte entries, one per colour: 131072 x 32 = 4194304.
constexpr size_t LEARN_FILE_BYTES = 4194304;

// Each test works in a directory of its own with default tables and learning in crazyhouse.
struct LearnTest : testing::Test {
    std::string home, directory;
    // Taken while the fixture is constructed, before SetUp changes anything, so it holds the state
    // the test found.
    StateSnapshot savedRecords = takeSnapshot();
    // Kept by hand because the tests set this global and learnFromResult writes it too.
    int32_t savedDecisivePly = decisivePly;

    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        home = buffer;
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qv-learn-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // The move comes before the tables are allocated, so that any file named relatively from
        // here on falls in the temporary directory.
        ASSERT_EQ(chdir(directory.c_str()), 0);
        ASSERT_TRUE(beginStdoutCapture());
        allocateTables(MIN_TABLE_BYTES);
        endStdoutCapture();
        // The learn tables outlive every allocation: empty them of what earlier tests taught.
        for (int c = 0; c < 2; ++c) std::memset(static_cast<void*>(learnTable[c]), 0, LEARN_ENTRIES * sizeof(TTEntry));
        gameModes.learningOn = 1;
    }
    void TearDown() override {
        restoreSnapshot(savedRecords);
        decisivePly = savedDecisivePly;
        // The names are relative, so the files must go before the chdir home, and rmdir removes
        // only an empty directory.
        for (const std::string& name : filesHere()) unlink(name.c_str());
        EXPECT_EQ(chdir(home.c_str()), 0);
        rmdir(directory.c_str());
        gameModes.learningOn = 0;
        beginStdoutCapture();
        allocateTables(MIN_TABLE_BYTES);
        endStdoutCapture();
        // Restored a second time so that anything the allocation above changed in the recorded
        // state is undone as well.
        restoreSnapshot(savedRecords);
    }

    // Names starting with a dot are left out, which drops "." and ".." but would also hide a dot
    // file from the cleanup. The order is whatever readdir gives, and a directory that cannot be
    // opened yields an empty list.
    static std::vector<std::string> filesHere() {
        std::vector<std::string> names;
        if (DIR* d = opendir(".")) {
            while (dirent* entry = readdir(d))
                if (entry->d_name[0] != '.') names.push_back(entry->d_name);
            closedir(d);
        }
        return names;
    }
};

// A distinct, recognisable value in every byte of every entry.
void fillPattern(uint32_t seed) {
    // learnMask is the last valid index, hence the inclusive bound in the inner loop.
    for (int c = 0; c < 2; ++c)
        for (uint64_t i = 0; i <= learnMask; ++i) {
            TTEntry& e = learnTable[c][i];
            // The multiplier is odd, so different indices give different 32-bit values. Two seeds
            // such as 7 and 99 shift each value by 92, so an entry left over from one pattern
            // cannot pass for the other.
            e.keyCheck = uint32_t(i * 2654435761u + seed + c);
            e.keyCheckHigh = uint16_t(i + c);
            e.reserved = uint16_t(seed);
            e.move = uint32_t(i ^ seed);
            // Only the low 16 bits survive: entry 0 of white gets 5536, and scores of both signs
            // occur across the table.
            e.score = int16_t(i - 60000 + c);
            e.depth = uint8_t(i);
            e.flags = uint8_t(c);
        }
}

uint32_t readLittle32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    // Runs from the highest byte down, so 78 56 34 12 reads as 0x12345678. The uint8_t cast keeps
    // bytes from 0x80 up from being sign-extended into the rest. The caller must have at + 3
    // inside the string.
    for (int k = 3; k >= 0; --k) v = v << 8 | uint8_t(bytes[at + k]);
    return v;
}

std::string capture(void (*action)()) {
    EXPECT_TRUE(beginStdoutCapture());
    action();
    return endStdoutCapture();
}

}  // namespace

TEST_F(LearnTest, FileIsTheRawEntriesWhiteThenBlackPerRecord) {
    fillPattern(7);
    saveLearnFile();
    const std::string bytes = readWholeFile(LEARN_FILE);
    ASSERT_EQ(bytes.size(), LEARN_FILE_BYTES);
    EXPECT_EQ(filesHere(), std::vector<std::string>{LEARN_FILE});  // nothing temporary left behind
    // The first two records, one from the middle and the last, 131071.
    for (uint64_t i : {uint64_t(0), uint64_t(1), uint64_t(4097), uint64_t(131071)}) {
        for (int c = 0; c < 2; ++c) {
            // White's entry opens the record and black's follows 16 bytes later, so black's entry
            // of record 1 starts at byte 48.
            const size_t at = size_t(i) * 32 + size_t(c) * 16;
            const TTEntry& e = learnTable[c][i];
            EXPECT_EQ(readLittle32(bytes, at), e.keyCheck);
            EXPECT_EQ(readLittle32(bytes, at + 8), e.move);
            // The score fills only the lower half of this word; the mask drops the two bytes of
            // other fields above it.
            EXPECT_EQ(int16_t(readLittle32(bytes, at + 12) & 0xFFFF), e.score);
            EXPECT_EQ(std::memcmp(bytes.data() + at, &e, 16), 0);
        }
    }
    // Loading gives back exactly what was saved.
    fillPattern(99);
    loadLearnFile();
    // The loaded entries are copied out first, because the next fill overwrites the table to
    // rebuild the expected values in place.
    std::vector<TTEntry> loaded(learnTable[BLACK], learnTable[BLACK] + 131072);
    fillPattern(7);
    EXPECT_EQ(std::memcmp(loaded.data(), learnTable[BLACK], 131072 * sizeof(TTEntry)), 0);
}

TEST_F(LearnTest, MissingFileIsCreatedFromTheTables) {
    EXPECT_EQ(capture(loadLearnFile), "Created empty learn file.\n\n");
    // SetUp zeroed the tables, so a file written from them is all zero bytes. The second load
    // finds that file and prints nothing.
    EXPECT_EQ(readWholeFile(LEARN_FILE), std::string(LEARN_FILE_BYTES, '\0'));
    EXPECT_EQ(capture(loadLearnFile), "");
}

TEST_F(LearnTest, ShortFileFillsOnlyTheEntriesItHolds) {
    fillPattern(7);
    saveLearnFile();
    std::string bytes = readWholeFile(LEARN_FILE);
    // 53 bytes hold record 0 whole, white's entry of record 1 and the first 5 bytes of black's.
    ASSERT_TRUE(writeWholeFile(LEARN_FILE, bytes.substr(0, 32 + 16 + 5)));
    const TTEntry white0 = learnTable[WHITE][0], black0 = learnTable[BLACK][0], white1 = learnTable[WHITE][1];
    fillPattern(99);
    // Copied after the second fill, since these two entries must still show the new pattern once
    // the short file is loaded.
    const TTEntry black1 = learnTable[BLACK][1], white2 = learnTable[WHITE][2];
    loadLearnFile();
    EXPECT_EQ(std::memcmp(&learnTable[WHITE][0], &white0, 16), 0);
    EXPECT_EQ(std::memcmp(&learnTable[BLACK][0], &black0, 16), 0);
    EXPECT_EQ(std::memcmp(&learnTable[WHITE][1], &white1, 16), 0);
    EXPECT_EQ(std::memcmp(&learnTable[BLACK][1], &black1, 16), 0);  // the cut entry keeps its contents
    EXPECT_EQ(std::memcmp(&learnTable[WHITE][2], &white2, 16), 0);
}

// The learn table is made once and outlives every new size of the transposition table:
// neither its place nor its contents change, and the file is not read over it.
TEST_F(LearnTest, ReallocationKeepsTheLearnTable) {
    // Saved while the tables are still zero: if an allocation read the file again, the zeros would
    // replace the pattern and the comparison below would fail.
    saveLearnFile();
    fillPattern(7);
    const TTEntry* const white = learnTable[WHITE];
    const std::vector<TTEntry> before(learnTable[BLACK], learnTable[BLACK] + 131072);
    for (uint64_t size : {2 * MIN_TABLE_BYTES, MIN_TABLE_BYTES, MIN_TABLE_BYTES / 2}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(beginStdoutCapture());
        allocateTables(size);
        endStdoutCapture();
        EXPECT_EQ(learnTable[WHITE], white);
        EXPECT_EQ(std::memcmp(before.data(), learnTable[BLACK], 131072 * sizeof(TTEntry)), 0);
    }
}

TEST_F(LearnTest, ProbeGivesATenthOfTheScoreOnlyWhenLearningInCrazyhouse) {
    auto p = startPosition();
    playGameMove(*p, parseTestMove(*p, "e2e4"), 0);
    // After e2e4 black is to move, so the entry goes into black's table.
    TTEntry& e = learnTable[p->sideToMove][p->hashKey & learnMask];
    e.keyCheck = keyCheckOf(p->hashKey);
    e.keyCheckHigh = keyCheckHighOf(p->hashKey);
    struct Case {
        int16_t score;
        int learning, crazyhouse;
        int32_t expected;
    };
    // The tenth is cut toward zero: 125 gives 12, -125 gives -12 and not -13, and 9 gives nothing.
    const Case cases[] = {{125, 1, 1, 12}, {-125, 1, 1, -12}, {9, 1, 1, 0}, {125, 0, 1, 0}, {125, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " " << c.learning << c.crazyhouse);
        e.score = c.score;
        gameModes.learningOn = c.learning;
        p->rules = c.crazyhouse ? Rules::CRAZYHOUSE : Rules::BUGHOUSE;
        EXPECT_EQ(learnProbe(*p), c.expected);
    }
    gameModes.learningOn = 1;
    p->rules = Rules::CRAZYHOUSE;
    p->setSideToMove(WHITE);  // the white table holds nothing for this key
    EXPECT_EQ(learnProbe(*p), 0);
}

namespace {

// What a lesson must leave: delta on every position the opponent moved in, up to the decisive
// ply, fading by delta / (d / 2) from the end backwards, then every score aged by a hundredth.
std::map<std::pair<int, uint64_t>, int32_t> expectedLessons(const std::vector<uint64_t>& keys, const std::vector<int>& sides,
                                            Colour engineColour, int32_t d, int32_t delta) {
    // Keyed by side and position, so a position met several times adds up its shares.
    std::map<std::pair<int, uint64_t>, int32_t> added;
    // With d = 1 the half is 0, and the floor of 1 avoids dividing by it; the first share then
    // uses up the whole lesson.
    const int32_t fade = d / 2 > 0 ? d / 2 : 1;
    for (int ply = int(keys.size()) - 1; ply >= 1; --ply) {
        // Skipped plies do not fade the lesson; only a taught position does. With d = 41 the fade
        // is 20, and 120 runs 120, 114, 109, 104.
        if (ply > d || sides[ply] == engineColour) continue;
        added[{sides[ply], keys[ply]}] += delta;
        delta -= delta / fade;
    }
    return added;
}

}  // namespace

TEST_F(LearnTest, LessonFadesTowardTheStartOfTheGame) {
    struct Case {
        const char* name;
        int32_t decisivePly, delta;
        Colour engineColour;
        // The ply the lesson counts back from: the size of decisivePly whatever its sign, or the
        // final ply, 41, when there is no verdict.
        int32_t expectedD;
    };
    const Case cases[] = {
        {"won as black, no verdict", 0, 120, BLACK, 41},
        {"lost as white, no verdict", 0, -220, WHITE, 41},
        {"verdict right", 30, 120, BLACK, 30},
        {"verdict wrong shrinks the lesson", 30, -120, BLACK, 30},
        {"negative verdict wrong", -12, 90, WHITE, 12},
        {"decisive at the first ply", 1, 120, BLACK, 1},
        {"decisive at the second ply", -2, -120, WHITE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int side = 0; side < 2; ++side) std::memset(learnTable[side], 0, 131072 * sizeof(TTEntry));
        // A fixed 40-ply game, varied enough that its positions do not repeat.
        auto p = startPosition();
        p->setEngineColour(c.engineColour);
        // A filler at index 0 lets both vectors be indexed by ply, which starts at 1.
        std::vector<uint64_t> keys{0};
        std::vector<int> sides{0};
        static MoveList legal;
        uint32_t choice = 12345;
        for (int ply = 1; ply <= 40; ++ply) {
            keys.push_back(p->hashKey);
            sides.push_back(p->sideToMove);
            const int n = legalMoves(*p, legal.moves);
            ASSERT_GT(n, 0);
            // A fixed seed gives the same game on each run. The move is picked from the upper
            // bits, as the low bits of such a generator repeat after short periods.
            choice = choice * 1103515245u + 12345u;
            ASSERT_EQ(playGameMove(*p, legal.moves[(choice >> 16) % n], 0), 0);
        }
        ASSERT_EQ(p->ply, 41);
        decisivePly = c.decisivePly;
        // A verdict is wrong when its sign disagrees with the result's; the lesson is then cut to
        // a third, so -120 teaches -40.
        const bool wrongVerdict = (c.decisivePly > 0 && c.delta < 0) || (c.decisivePly < 0 && c.delta > 0);
        const auto expected =
            expectedLessons(keys, sides, c.engineColour, c.expectedD, wrongVerdict ? c.delta / 3 : c.delta);
        learnFromResult(*p, c.delta);
        // The game is taken back to its start, which is why the keys were collected while it was
        // played.
        EXPECT_EQ(p->ply, 1);
        EXPECT_EQ(decisivePly, c.expectedD);
        int nonZero = 0;
        for (int side = 0; side < 2; ++side)
            for (uint64_t i = 0; i <= learnMask; ++i) nonZero += learnTable[side][i].score != 0;
        int checked = 0;
        for (const auto& [position, added] : expected) {
            const auto& [side, key] = position;
            const TTEntry& e = learnTable[side][key & learnMask];
            EXPECT_EQ(e.keyCheck, keyCheckOf(key));
            EXPECT_EQ(e.keyCheckHigh, keyCheckHighOf(key));
            // Ageing follows the teaching in the same call, so a share of 120 is found as 119,
            // while one of 30 loses nothing.
            EXPECT_EQ(e.score, added - added / 100);
            checked += added - added / 100 != 0;
        }
        // Equal counts show that no entry outside the expected positions was touched.
        EXPECT_EQ(nonZero, checked);
        EXPECT_GE(expected.size(), 1u);
    }
}

TEST_F(LearnTest, LessonOfTheExampleGameShrinksByATwentieth) {
    for (int side = 0; side < 2; ++side) std::memset(learnTable[side], 0, 131072 * sizeof(TTEntry));
    auto p = startPosition();
    const char* shuffle[] = {"g1f3", "b8c6", "f3g1", "c6b8", "b1c3", "g8f6", "c3b1", "f6g8"};
    std::vector<uint64_t> whiteKeys;
    for (int i = 0; i < 40; ++i) {
        if (p->sideToMove == WHITE) whiteKeys.push_back(p->hashKey);
        ASSERT_EQ(playGameMove(*p, parseTestMove(*p, shuffle[i % 8]), 0), 0);
    }
    // The knights come home every four plies, so white's positions repeat and collect several shares.
    decisivePly = 0;
    learnFromResult(*p, 120);
    std::map<uint64_t, int32_t> sums;
    int32_t delta = 120;
    for (int k = int(whiteKeys.size()) - 1; k >= 0; --k) {
        sums[whiteKeys[k]] += delta;
        delta -= delta / 20;
    }
    // The start position, the one after Nf3 Nc6 and the one after Nc3 Nf6.
    EXPECT_EQ(sums.size(), 3u);
    // The shares are summed before the hundredth is taken, once, from the total.
    for (const auto& [key, sum] : sums) EXPECT_EQ(learnTable[WHITE][key & learnMask].score, sum - sum / 100);
}

TEST_F(LearnTest, AgingTakesAHundredthTowardZero) {
    for (int side = 0; side < 2; ++side) std::memset(learnTable[side], 0, 131072 * sizeof(TTEntry));
    const int16_t before[] = {250, -250, 99, -99, 32767, -32768, 100};
    // 32767 loses 327 and -32768 gains 327. Scores within 99 of zero lose nothing, as their
    // hundredth rounds to 0.
    const int16_t after[] = {248, -248, 99, -99, 32440, -32441, 99};
    for (int k = 0; k < 7; ++k) learnTable[BLACK][1000 + k].score = before[k];
    auto p = startPosition();
    decisivePly = 0;
    learnFromResult(*p, 120);  // no moves: nothing taught, everything aged
    for (int k = 0; k < 7; ++k) EXPECT_EQ(learnTable[BLACK][1000 + k].score, after[k]) << before[k];
}
