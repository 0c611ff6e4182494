#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/commands.h"
#include "driver/settings.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "position/piece_values.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/setting_table.h"
#include "support/command_fixture.h"
#include "support/diagram.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"
#include "support/stdout_capture.h"
#include "search/search_thread.h"

TEST(Settings, CommandsSetTheirFieldOnly) {
    const StateSnapshot saved = takeSnapshot();
    struct Case {
        const char* line;
        const int32_t* field;
        int32_t value;
    };
    const Case cases[] = {
        {"qvalue 900", &pieceValues.pieceValue[QUEEN], 900}, {"rvalue 250", &pieceValues.pieceValue[ROOK], 250},
        {"nvalue 300", &pieceValues.pieceValue[KNIGHT], 300}, {"bvalue -7", &pieceValues.pieceValue[BISHOP], -7},
        {"checkext 4", &searchParams.checkext, 4},              {"capext 1", &searchParams.capext, 1},
        {"forceext 9", &searchParams.forceext, 9},              {"nullreduct 0", &searchParams.nullreduct, 0},
        {"nkfactor 12", &evalWeights.nkfactor, 12},            {"bcfactor 2x", &evalWeights.bcfactor, 2},
        {"defactor", &evalWeights.defactor, 0},                {"sd 5", &searchParams.searchDepthLimit, 5},
        {"sd 0", &searchParams.searchDepthLimit, 0},
        {"timerule 1", &searchParams.timerule, 1},              {"moveoverhead 250", &searchParams.moveoverhead, 250},
        {"multipv 4", &searchParams.multipv, 4},
    };
    int32_t* const allSettings[] = {&pieceValues.pieceValue[EMPTY], &pieceValues.pieceValue[PAWN], &pieceValues.pieceValue[ROOK],
                                    &pieceValues.pieceValue[KNIGHT], &pieceValues.pieceValue[BISHOP], &pieceValues.pieceValue[QUEEN],
                                    &pieceValues.pieceValue[KING], &searchParams.checkext, &searchParams.capext, &searchParams.forceext,
                                    &searchParams.nullreduct, &searchParams.nullMoveMinDepth, &evalWeights.nkfactor, &evalWeights.bcfactor,
                                    &evalWeights.defactor, &searchParams.searchDepthLimit, &searchParams.timerule, &searchParams.moveoverhead,
                                    &searchParams.multipv};
    for (const Case& c : cases) {
        setDefaultSettings();
        int32_t before[std::size(allSettings)];
        for (size_t i = 0; i < std::size(allSettings); ++i) before[i] = *allSettings[i];
        ASSERT_TRUE(beginStdoutCapture());
        executeCommand(c.line);
        EXPECT_EQ(endStdoutCapture(), "") << c.line;
        EXPECT_EQ(*c.field, c.value) << c.line;
        // Everything else stays as it was; the pawn has no command and keeps 100.
        for (size_t i = 0; i < std::size(allSettings); ++i) {
            if (allSettings[i] == c.field) continue;
            EXPECT_EQ(*allSettings[i], before[i]) << c.line << " touched setting " << i;
        }
    }
    restoreSnapshot(saved);
}

namespace {

const char* const TACTICS = "r1b1k2r/ppppqppp/2n2n2/2b1p1N1/2B1P3/2NP4/PPP2PPP/R1BQK2R[PNp] w KQkq -";
// Open kings and full hands: checks and single replies all through the tree.
const char* const FORCING = "r4rk1/pp3ppp/2p5/4N3/3q4/6P1/PP3P1P/R2Q1RK1[NBppq] w";
// Every king term has something to count here.
const char* const KINGS = "7k/6pp/8/8/8/5P1P/8/r5K1[QPn] w";

// What a setting governs, measured afresh: a position built after the change, or a search.
int64_t evalOf(const char* diagram) { return eval(*positionFromDiagram(diagram)); }
int64_t nodesOf(const char* diagram) {
    searchRootOn(*positionFromDiagram(diagram), 7);
    return mainSearch().searches + mainSearch().quiesces;
}
// With the fitted piece values the single replies of the position come a ply deeper.
int64_t deeperNodesOf(const char* diagram) {
    searchRootOn(*positionFromDiagram(diagram), 8);
    return mainSearch().searches + mainSearch().quiesces;
}

}  // namespace

// Each command changes what its setting governs, and the defaults bring it back.
TEST(Settings, EachSettingChangesWhatItGovernsUntilTheDefaultsReturn) {
    const StateSnapshot saved = takeSnapshot();
    struct Case {
        const char* line;
        int64_t (*measure)(const char*);
        const char* diagram;
    };
    const Case cases[] = {
        {"qvalue 500", evalOf, "4k3/8/8/8/8/8/8/4K3[Q] w"},
        {"rvalue 300", evalOf, "4k3/8/8/8/8/8/8/4K3[R] w"},
        {"bvalue 300", evalOf, "4k3/8/8/8/8/8/8/4K3[B] w"},
        {"nvalue 300", evalOf, "4k3/8/8/8/8/8/8/4K3[N] w"},
        // A white pawn on g2 and a queen at home: both have positional values.
        {"defactor 30", evalOf, "4k3/8/8/8/8/8/6P1/3QK3 w"},
        {"defactor 0", evalOf, "4k3/8/8/8/8/8/6P1/3QK3 w"},
        // Black's king in the open with white pieces in hand and on the board.
        {"nkfactor 20", evalOf, "8/8/4k3/8/3N4/8/8/4K3[QR] w"},
        {"bcfactor 20", evalOf, TACTICS},
        {"kingdrop 10", evalOf, KINGS},
        {"kingshelter 10", evalOf, KINGS},
        {"kingholes 0", evalOf, KINGS},
        {"kingpsq 3", evalOf, KINGS},
        {"handbonus 0", evalOf, "4k3/8/8/8/8/8/8/4K3[Q] w"},
        {"tempo 0", evalOf, "4k3/8/8/8/8/8/8/4K3 w"},
        {"dropchecks 10", evalOf, "4k3/8/8/8/8/8/8/4K3[N] w"},
        {"checkext 0", nodesOf, TACTICS},
        {"capext 0", nodesOf, TACTICS},
        {"forceext 0", deeperNodesOf, TACTICS},
        {"forceext 0", nodesOf, FORCING},
        {"nullreduct 0", nodesOf, TACTICS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        prepareSearch();
        const int64_t byDefault = c.measure(c.diagram);
        prepareSearch();
        executeCommand(c.line);
        EXPECT_NE(c.measure(c.diagram), byDefault);
        prepareSearch();
        EXPECT_EQ(c.measure(c.diagram), byDefault);
    }
    restoreSnapshot(saved);
}

// The game position keeps running sums of the piece values and the piece-square tables; a
// change in the middle of a game must leave it as the same moves played afresh would.
struct SettingsOnTheGame : InProcessEngineTest {};

TEST_F(SettingsOnTheGame, AChangeDuringAGameIsCountedOnTheGamePosition) {
    struct Case {
        const char* game;  // commands that set the game up
        const char* line;
    };
    // Queens and pawns traded into the hands, and a drop.
    const char* const CRAZYHOUSE_GAME =
        "variant crazyhouse\nforce\ne2e4\nd7d5\ne4d5\nd8d5\nb1c3\nd5e6\nd1e2\ne6e2\ng1e2\nQ@e4\n";
    // Hands that the server reports, and a capture that goes to the partner.
    const char* const BUGHOUSE_GAME = "variant bughouse\nforce\nholding [QN] [rp]\ne2e4\nd7d5\ne4d5\nP@c6\nN@f3\n";
    // A promoted queen, which counts as a pawn's worth more than a dropped one would.
    const char* const PROMOTION_GAME = "variant crazyhouse\nforce\nsetboard 4k3/1P6/8/8/8/8/8/4K3[n] w - - 0 1\nb7b8q\n"
                                       "e8d7\nb8a8\nN@c5\n";
    const Case cases[] = {
        {PROMOTION_GAME, "qvalue 900"},  {PROMOTION_GAME, "defactor 7"},
        {CRAZYHOUSE_GAME, "qvalue 900"}, {CRAZYHOUSE_GAME, "nvalue 50"},   {CRAZYHOUSE_GAME, "defactor 30"},
        {CRAZYHOUSE_GAME, "qvalue -50"}, {BUGHOUSE_GAME, "nvalue 400"},    {BUGHOUSE_GAME, "rvalue 10"},
        {BUGHOUSE_GAME, "defactor 9"},   {CRAZYHOUSE_GAME, "checkext 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StateSnapshot saved = takeSnapshot();
        const auto before = std::make_unique<Position>(gamePosition);
        const std::string played = runCommands(c.game);
        ASSERT_EQ(played.find("llegal"), std::string::npos) << played;
        EXPECT_EQ(runCommands(c.line), "");
        const auto changed = std::make_unique<Position>(gamePosition);
        runCommands(c.game);
        EXPECT_EQ(changed->material, gamePosition.material);
        EXPECT_EQ(changed->pieceSquareSum, gamePosition.pieceSquareSum);
        EXPECT_EQ(eval(*changed), eval(gamePosition));
        restoreSnapshot(saved);
        gamePosition = *before;
    }
}

// The listing names every setting once, with its value, range and default, for tools.
TEST_F(SettingsOnTheGame, TheListingShowsEverySettingWithItsRangeAndDefault) {
    const StateSnapshot saved = takeSnapshot();
    setDefaultSettings();
    ASSERT_TRUE(beginStdoutCapture());
    executeCommand("qvalue 900");
    executeCommand("multipv 3");
    executeCommand("settings");
    const std::string listing = endStdoutCapture();
    std::istringstream lines(listing);
    struct Listed {
        int32_t* field;
        int64_t byDefault;
    };
    std::vector<Listed> listed;
    std::set<std::string> names;
    std::string line, last;
    while (std::getline(lines, line)) {
        last = line;
        if (line == "setting end") break;
        std::istringstream words(line);
        std::string word, name;
        int64_t value = 0, lowest = 0, highest = 0, byDefault = 0;
        ASSERT_TRUE(words >> word >> name >> value >> lowest >> highest >> byDefault) << line;
        EXPECT_EQ(word, "setting");
        EXPECT_TRUE(words.eof()) << line;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        int32_t* field = settingField(name.c_str());
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(value, *field) << name;
        EXPECT_LE(lowest, byDefault) << name;
        EXPECT_LE(byDefault, highest) << name;
        listed.push_back({field, byDefault});
    }
    // The default listed is what the defaults bring back.
    setDefaultSettings();
    for (const Listed& l : listed) EXPECT_EQ(*l.field, l.byDefault);
    EXPECT_EQ(last, "setting end");
    EXPECT_EQ(listed.size(), settingRows().size());
    EXPECT_NE(listing.find("setting qvalue 900 -10000 10000 337\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("setting multipv 3 1 64 1\n"), std::string::npos) << listing;
    for (const char* name : {"sd", "timerule", "moveoverhead", "nullreduct", "defactor"}) EXPECT_TRUE(names.count(name)) << name;
    restoreSnapshot(saved);
}

// Extreme values are kept to each setting's range, in which no sum or product of the
// search or the evaluation can overflow: a short timed search of a tactical position in
// both variants runs clean under the sanitizers with each of them.
TEST(Settings, ExtremeValuesAreClampedSoThatSearchingCannotOverflow) {
    prepareSearch();
    const StateSnapshot saved = takeSnapshot();
    struct Case {
        const char* line;
        const int32_t* field;
        int32_t clamped;
    };
    const Case cases[] = {
        {"capext 1000000000", &searchParams.capext, 100},
        {"capext -1000000000", &searchParams.capext, -100},
        {"forceext 2147483647", &searchParams.forceext, 100},
        {"forceext -2147483648", &searchParams.forceext, -100},
        {"checkext 2147483647", &searchParams.checkext, 100},
        {"nullreduct 1000000000", &searchParams.nullreduct, 100},
        {"nullreduct -1000000000", &searchParams.nullreduct, 0},
        {"qvalue 2147483647", &pieceValues.pieceValue[QUEEN], 10000},
        {"rvalue -2147483648", &pieceValues.pieceValue[ROOK], -10000},
        {"bvalue 2147483647", &pieceValues.pieceValue[BISHOP], 10000},
        {"nvalue -2147483648", &pieceValues.pieceValue[KNIGHT], -10000},
        {"nkfactor 2147483647", &evalWeights.nkfactor, 1000},
        {"bcfactor 2147483647", &evalWeights.bcfactor, 1000},
        {"bcfactor -2147483648", &evalWeights.bcfactor, -1000},
        {"defactor 2147483647", &evalWeights.defactor, 1000},
        {"sd 2147483647", &searchParams.searchDepthLimit, 32},
        {"sd -5", &searchParams.searchDepthLimit, 0},
    };
    const char* const TACTICS = "r1b1k2r/ppppqppp/2n2n2/2b1p1N1/2B1P3/2NP4/PPP2PPP/R1BQK2R[PNp] w KQkq -";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        prepareSearch();
        ASSERT_TRUE(beginStdoutCapture());
        executeCommand(c.line);
        EXPECT_EQ(endStdoutCapture(), "");
        EXPECT_EQ(*c.field, c.clamped);
        // The search sets its own depth limit.
        if (c.field == &searchParams.searchDepthLimit) continue;
        for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
            // Built after the change, so that the sums of the position use the new values.
            const RootResult r = searchRootOn(*positionFromDiagram(TACTICS, rules), 0, 4000);
            EXPECT_TRUE(isMove(r.move));
        }
    }
    restoreSnapshot(saved);
}

// Commands also arrive from inside a search, which must not go on scoring with old values.
TEST_F(SettingsOnTheGame, ASearchUnderWayStartsAgainWhenItsScoresChange) {
    const struct {
        const char* line;
        bool restarts;
    } cases[] = {
        {"qvalue 900", true}, {"defactor 4", true},    {"nkfactor 6", true},     {"checkext 2", true},
        {"sd 4", false},      {"multipv 3", false},    {"moveoverhead 50", false}, {"timerule 1", false},
        {"qvalue 337", false},  // the value it has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        setDefaultSettings();
        searchControl.stopSearch = searchControl.searchAgain = 0;
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(searchControl.stopSearch != 0, c.restarts);
        EXPECT_EQ(searchControl.searchAgain != 0, c.restarts);
    }
}
