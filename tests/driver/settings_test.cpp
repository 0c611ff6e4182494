#include <iterator>

#include <gtest/gtest.h>

#include "driver/commands.h"
#include "driver/settings.h"
#include "eval/eval_settings.h"
#include "position/piece_values.h"
#include "search/search_params.h"
#include "support/diagram.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"
#include "support/stdout_capture.h"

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
    };
    int32_t* const allSettings[] = {&pieceValues.pieceValue[EMPTY], &pieceValues.pieceValue[PAWN], &pieceValues.pieceValue[ROOK],
                                    &pieceValues.pieceValue[KNIGHT], &pieceValues.pieceValue[BISHOP], &pieceValues.pieceValue[QUEEN],
                                    &pieceValues.pieceValue[KING], &searchParams.checkext, &searchParams.capext, &searchParams.forceext,
                                    &searchParams.nullreduct, &searchParams.nullMoveMinDepth, &evalWeights.nkfactor, &evalWeights.bcfactor,
                                    &evalWeights.defactor, &searchParams.searchDepthLimit};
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

TEST(Settings, DefaultsAreTheBuiltInValues) {
    const StateSnapshot saved = takeSnapshot();
    pieceValues.pieceValue[QUEEN] = 1;
    evalWeights.defactor = 9;
    setDefaultSettings();
    const int32_t values[7] = {0, 100, 200, 192, 195, 390, 0};
    for (PieceType t = EMPTY; t <= KING; ++t) EXPECT_EQ(pieceValues.pieceValue[t], values[t]);
    EXPECT_EQ(searchParams.checkext, 3);
    EXPECT_EQ(searchParams.capext, 2);
    EXPECT_EQ(searchParams.forceext, 2);
    EXPECT_EQ(searchParams.nullreduct, 2);
    EXPECT_EQ(searchParams.nullMoveMinDepth, 3);
    EXPECT_EQ(evalWeights.nkfactor, 5);
    EXPECT_EQ(evalWeights.bcfactor, 5);
    EXPECT_EQ(evalWeights.defactor, 3);
    EXPECT_EQ(searchParams.searchDepthLimit, 0);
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
