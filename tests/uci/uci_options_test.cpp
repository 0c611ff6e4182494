// What each UCI option changes in the engine, in-process.

#include <string>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "eval/eval.h"
#include "search/search_params.h"
#include "search/table_memory.h"
#include "search/ttable.h"
#include "support/command_fixture.h"
#include "support/stdout_capture.h"
#include "uci/uci_options.h"
#include "uci/uci_position.h"
#include "uci/uci_state.h"
#include "uci/uci_words.h"

namespace {

// Runs option and position commands inside the test process on the engine's global state, starting
// each test from the default settings.
struct UciOptions : InProcessEngineTest {
    void SetUp() override {
        InProcessEngineTest::SetUp();
        setDefaultSettings();
        // Allocated only when no table exists yet, so later tests reuse it. The capture swallows
        // what the allocation prints.
        if (!ttTable[0]) {
            beginStdoutCapture();
            allocateTables(MIN_TABLE_BYTES);
            endStdoutCapture();
        }
    }
    void TearDown() override {
        // Defaults come back before the start position is set, because the position's sums are
        // worked out from the piece values.
        setDefaultSettings();
        uci("position startpos");
        InProcessEngineTest::TearDown();
    }
    // Runs one line of the front end and returns what it sent.
    static std::string uci(const std::string& line) {
        UciWords words;
        splitUciWords(line.c_str(), words);
        EXPECT_TRUE(beginStdoutCapture());
        // Anything but setoption is handed to the position command, so only these two kinds of
        // line may be passed. An empty result means the command was accepted silently.
        if (std::string(words.at(0)) == "setoption") setOptionCommand(words);
        else positionCommand(words);
        return endStdoutCapture();
    }
};

}  // namespace

TEST_F(UciOptions, EachOptionSetsWhatItNames) {
    // Values out of range are taken to the nearest bound without a message: 100 lines become 64, 0
    // becomes 1 and a depth of 40 becomes 32.
    const struct {
        const char* line;
        const int32_t* field;
        int32_t value;
    } cases[] = {
        {"setoption name MultiPV value 3", &searchParams.multipv, 3},
        {"setoption name multipv value 100", &searchParams.multipv, 64},
        {"setoption name MultiPV value 0", &searchParams.multipv, 1},
        {"setoption name Move Overhead value 120", &searchParams.moveoverhead, 120},
        {"setoption name move overhead value 9000", &searchParams.moveoverhead, 5000},
        {"setoption name UCI_AnalyseMode value true", &uciState.analyseMode, 1},
        {"setoption name UCI_AnalyseMode value false", &uciState.analyseMode, 0},
        {"setoption name nullreduct value 0", &searchParams.nullreduct, 0},
        {"setoption name sd value 40", &searchParams.searchDepthLimit, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // -1 is neither true nor false, so both analysis cases must really write the field.
        uciState.analyseMode = -1;
        EXPECT_EQ(uci(c.line), "");
        EXPECT_EQ(*c.field, c.value);
    }
}

TEST_F(UciOptions, ClearHashEmptiesTheTable) {
    uci("position startpos moves e2e4");
    ttStore(gamePosition, 8, NO_MOVE, 17, -100, 100);
    // The entry must be found first, so that its absence below is the work of Clear Hash.
    ASSERT_NE(ttProbe(gamePosition), nullptr);
    EXPECT_EQ(uci("setoption name Clear Hash"), "");
    EXPECT_EQ(ttProbe(gamePosition), nullptr);
}

// The position set before the option counts the new value, as if set after it.
TEST_F(UciOptions, APieceValueCountsOnThePositionAlreadySet) {
    // Both sides take a pawn and a queen, and black drops its queen again. White is left with a
    // queen in hand and black with one on the board, so values count in both places.
    const std::string game = "position startpos moves e2e4 d7d5 e4d5 d8d5 b1c3 d5e6 d1e2 e6e2 g1e2 Q@e4";
    for (const char* option : {"setoption name qvalue value 1200", "setoption name defactor value 12",
                               "setoption name nvalue value 10"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(uci(game), "");
        EXPECT_EQ(uci(option), "");
        // Copied out now, because replaying the game below overwrites gamePosition.
        const int32_t material = gamePosition.material, placement = gamePosition.pieceSquareSum, score = eval(gamePosition);
        // Setting the game up again under the new value gives the reference figures.
        uci(game);
        EXPECT_EQ(material, gamePosition.material);
        EXPECT_EQ(placement, gamePosition.pieceSquareSum);
        EXPECT_EQ(score, eval(gamePosition));
        // Each option is tested alone; without this the changed values would add up over the loop.
        setDefaultSettings();
    }
}
