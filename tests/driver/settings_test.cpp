#include <gtest/gtest.h>

#include <iterator>

#include "driver/commands.h"
#include "driver/engine_state.h"
#include "driver/settings.h"
#include "support/stdout_capture.h"

TEST(Settings, CommandsSetTheirFieldOnly) {
    const EngineState saved = engine;
    struct Case {
        const char* line;
        const int32_t* field;
        int32_t value;
    };
    const Case cases[] = {
        {"qvalue 900", &engine.pieceValue[QUEEN], 900}, {"rvalue 250", &engine.pieceValue[ROOK], 250},
        {"nvalue 300", &engine.pieceValue[KNIGHT], 300}, {"bvalue -7", &engine.pieceValue[BISHOP], -7},
        {"checkext 4", &engine.checkext, 4},              {"capext 1", &engine.capext, 1},
        {"forceext 9", &engine.forceext, 9},              {"nullreduct 0", &engine.nullreduct, 0},
        {"nkfactor 12", &engine.nkfactor, 12},            {"bcfactor 2x", &engine.bcfactor, 2},
        {"defactor", &engine.defactor, 0},                {"sd 5", &engine.searchDepthLimit, 5},
        {"sd 0", &engine.searchDepthLimit, 0},
    };
    int32_t* const allSettings[] = {&engine.pieceValue[EMPTY], &engine.pieceValue[PAWN], &engine.pieceValue[ROOK],
                                    &engine.pieceValue[KNIGHT], &engine.pieceValue[BISHOP], &engine.pieceValue[QUEEN],
                                    &engine.pieceValue[KING], &engine.checkext, &engine.capext, &engine.forceext,
                                    &engine.nullreduct, &engine.nullMoveMinDepth, &engine.nkfactor, &engine.bcfactor,
                                    &engine.defactor, &engine.searchDepthLimit};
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
    engine = saved;
}

TEST(Settings, DefaultsAreTheBuiltInValues) {
    const EngineState saved = engine;
    engine.pieceValue[QUEEN] = 1;
    engine.defactor = 9;
    setDefaultSettings();
    const int32_t values[7] = {0, 100, 200, 192, 195, 390, 0};
    for (PieceType t = EMPTY; t <= KING; ++t) EXPECT_EQ(engine.pieceValue[t], values[t]);
    EXPECT_EQ(engine.checkext, 3);
    EXPECT_EQ(engine.capext, 2);
    EXPECT_EQ(engine.forceext, 2);
    EXPECT_EQ(engine.nullreduct, 2);
    EXPECT_EQ(engine.nullMoveMinDepth, 3);
    EXPECT_EQ(engine.nkfactor, 5);
    EXPECT_EQ(engine.bcfactor, 5);
    EXPECT_EQ(engine.defactor, 3);
    EXPECT_EQ(engine.searchDepthLimit, 0);
    engine = saved;
}
