// The rules that search a move shallower or not at all: where each starts, and that a
// setting of 0 leaves the search as it was.

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "search/pruning.h"
#include "search/reductions.h"
#include "search/search_params.h"

namespace {

struct Reductions : testing::Test {
    void TearDown() override { setDefaultSettings(); }
};

}  // namespace

TEST_F(Reductions, LateQuietMovesLoseTheSettingFromTheFourthOnAndTwiceFarDown) {
    searchParams.lmr = 4;
    const struct {
        int32_t depth;
        int index;
        int32_t reduction;
    } cases[] = {
        {11, 10, 0}, {12, 2, 0}, {12, 3, 4}, {23, 40, 4}, {24, 15, 4}, {24, 16, 8}, {60, 100, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(lateMoveReduction(c.depth, c.index), c.reduction) << c.depth << " " << c.index;
    searchParams.lmr = 0;
    EXPECT_EQ(lateMoveReduction(60, 100), 0);
}

TEST_F(Reductions, TheNullMoveReductionGrowsWithDepthOnlyWhenAsked) {
    searchParams.nullreduct = 2;
    searchParams.nullgrow = 0;
    EXPECT_EQ(nullMoveReduction(64), 8);
    searchParams.nullgrow = 8;
    EXPECT_EQ(nullMoveReduction(64), 16);
    EXPECT_EQ(nullMoveReduction(7), 8);
}

TEST_F(Reductions, TheNullMoveReductionGrowsAPlyForEveryMarginOverBetaUpToThree) {
    searchParams.nullreduct = 2;
    searchParams.nullgrow = 0;
    searchParams.nullmargin = 100;
    const struct {
        int32_t overBeta, reduction;
    } cases[] = {{-500, 8}, {0, 8}, {99, 8}, {100, 12}, {250, 16}, {299, 16}, {300, 20}, {10000, 20}};
    for (const auto& c : cases) EXPECT_EQ(nullMoveReduction(64, c.overBeta), c.reduction) << c.overBeta;
    // The null search never drops into the last three plies, 12 quarter plies and less.
    EXPECT_EQ(nullMoveReduction(28, 10000), 11);
    EXPECT_EQ(nullMoveReduction(25, 10000), 8);
    EXPECT_EQ(nullMoveReduction(20, 10000), 8);
    searchParams.nullgrow = 8;
    EXPECT_EQ(nullMoveReduction(64, 100), 20) << "the depth's share comes on top";
    searchParams.nullmargin = 0;
    EXPECT_EQ(nullMoveReduction(64, 10000), 16);
}

TEST_F(Reductions, TheStaticCutNeedsItsMarginForEveryPlyAndAShallowNode) {
    searchParams.rfp = 100;
    const struct {
        int32_t score, beta, depth;
        bool cuts;
    } cases[] = {
        {500, 100, 16, true}, {499, 100, 16, false}, {700, 100, 24, true}, {5000, 100, 25, false}, {100, 100, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(staticScoreCutsOff(c.score, c.beta, c.depth), c.cuts) << c.score << " " << c.beta << " " << c.depth;
    searchParams.rfp = 0;
    EXPECT_FALSE(staticScoreCutsOff(5000, 100, 16));
}

TEST_F(Reductions, QuietMovesKeptGrowWithTheSquareOfThePlies) {
    searchParams.lmp = 3;
    EXPECT_EQ(quietMovesKept(2), 3);
    EXPECT_EQ(quietMovesKept(8), 12);
    EXPECT_EQ(quietMovesKept(16), 48);
    EXPECT_GT(quietMovesKept(17), 10000);
    searchParams.lmp = 0;
    EXPECT_GT(quietMovesKept(8), 10000);
}
