// The rules that search a move shallower or not at all: where each starts, and that a
// setting of 0 leaves the search as it was.

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "search/pruning.h"
#include "search/reductions.h"
#include "search/search_params.h"

namespace {

// Checks the arithmetic of the rules that search moves shallower or drop them, by calling the
// functions with plain numbers; no position or search is involved. Depths and reductions are in
// quarter plies, so 4 is one ply, and move indices start at 0. Each test writes the global
// searchParams that these functions read, and the fixture restores the defaults afterwards. Later
// tests rely on that for settings they leave alone, such as lmrtable in the flat-rule cases.
struct Reductions : testing::Test {
    void TearDown() override { setDefaultSettings(); }
};

}  // namespace

TEST_F(Reductions, LateQuietMovesLoseTheSettingFromTheFourthOnAndTwiceFarDown) {
    searchParams.lmr = 4;
    // The flat rule starts at depth 12 and index 3, the fourth move. Doubling needs both depth 24
    // and index 16, so 23 with index 40 and 24 with index 15 still give 4.
    const struct {
        int32_t depth;
        int index;
        int32_t reduction;
    } cases[] = {
        {11, 10, 0}, {12, 2, 0}, {12, 3, 4}, {23, 40, 4}, {24, 15, 4}, {24, 16, 8}, {60, 100, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lateMoveReduction(c.depth, c.index, false, PLAIN_QUIET), c.reduction) << c.depth << " " << c.index;
    searchParams.lmr = 0;
    EXPECT_EQ(lateMoveReduction(60, 100, false, PLAIN_QUIET), 0);
}

TEST_F(Reductions, TheTableGrowsWithDepthAndMoveNumberAndSparesWideWindows) {
    searchParams.lmr = 4;
    // In quarter plies: 4 x scale / 100 x ln(depth / 4) x ln(index + 1) / 2, a ply less with a
    // window, never below a ply of depth left nor past the flat rule's gates.
    const struct {
        int32_t scale, depth;
        int index;
        bool wide;
        int32_t reduction;
    } cases[] = {
        {100, 12, 3, false, 3}, {100, 12, 3, true, 0},    {100, 40, 29, false, 16}, {100, 40, 29, true, 12},
        {200, 40, 29, false, 31}, {200, 40, 29, true, 27}, {1000, 12, 200, false, 8}, {100, 11, 50, false, 0},
        {100, 40, 2, false, 0},   {50, 40, 29, false, 8},
    };
    for (const auto& c : cases) {
        searchParams.lmrtable = c.scale;
        EXPECT_EQ(lateMoveReduction(c.depth, c.index, c.wide, PLAIN_QUIET), c.reduction)
            << c.scale << " " << c.depth << " " << c.index << " " << c.wide;
    }
    // Past the table's edges the last entries hold.
    searchParams.lmrtable = 100;
    EXPECT_EQ(lateMoveReduction(500, 10000, false, PLAIN_QUIET), lateMoveReduction(127, 254, false, PLAIN_QUIET));
    // Guards against edges set too low: the clamped value is about 38, while depth 100 with index
    // 100 gives 30.
    EXPECT_GT(lateMoveReduction(500, 10000, false, PLAIN_QUIET), lateMoveReduction(100, 100, false, PLAIN_QUIET));
    // lmr stays the switch of every late-move reduction.
    searchParams.lmr = 0;
    EXPECT_EQ(lateMoveReduction(60, 100, false, PLAIN_QUIET), 0);
}

TEST_F(Reductions, TheTableNeverShrinksDeeperOrLaterAndFollowsTheSetting) {
    searchParams.lmr = 4;
    for (const int32_t scale : {100, 250}) {
        searchParams.lmrtable = scale;
        // Both loops run past the entries where the table stops growing, so the order is also
        // checked across its edges.
        for (int32_t d = 12; d < 140; ++d)
            for (int i = 3; i < 300; ++i) {
                const int32_t r = lateMoveReduction(d, i, false, PLAIN_QUIET);
                ASSERT_GE(lateMoveReduction(d + 1, i, false, PLAIN_QUIET), r) << scale << " " << d << " " << i;
                ASSERT_GE(lateMoveReduction(d, i + 1, false, PLAIN_QUIET), r) << scale << " " << d << " " << i;
                ASSERT_LE(lateMoveReduction(d, i, true, PLAIN_QUIET), r) << scale << " " << d << " " << i;
                // A reduced move keeps at least one ply, 4 quarter plies, of depth.
                ASSERT_LE(r, d - 4) << scale << " " << d << " " << i;
            }
    }
    // Rebuilt when the setting changes back and forth.
    searchParams.lmrtable = 100;
    // About 25 at scale 100 and 74 at 300, both under the cap of 76 for depth 80, so the cap can't
    // hide a stale table.
    const int32_t small = lateMoveReduction(80, 60, false, PLAIN_QUIET);
    searchParams.lmrtable = 300;
    EXPECT_GT(lateMoveReduction(80, 60, false, PLAIN_QUIET), small);
    searchParams.lmrtable = 100;
    EXPECT_EQ(lateMoveReduction(80, 60, false, PLAIN_QUIET), small);
}

TEST_F(Reductions, ThreatsAreReducedOnlyFromTheirOwnLateStartAndChecksNever) {
    searchParams.lmr = 4;
    // A threat needs its index to reach lmrthreat, and 0 exempts threats altogether. The general
    // gates still apply: with a start of 2, index 2 is not reduced, nor is anything at depth 11.
    const struct {
        int32_t from, depth;
        int index;
        QuietKind kind;
        int32_t reduction;
    } cases[] = {
        {0, 24, 50, THREATENS, 0},   {0, 24, 50, GIVES_CHECK, 0},  {0, 24, 50, PLAIN_QUIET, 8},
        {8, 20, 7, THREATENS, 0},    {8, 20, 8, THREATENS, 4},     {8, 24, 20, THREATENS, 8},
        {8, 24, 50, GIVES_CHECK, 0}, {8, 20, 5, PLAIN_QUIET, 4},   {2, 20, 2, THREATENS, 0},
        {2, 20, 3, THREATENS, 4},    {8, 11, 20, THREATENS, 0},
    };
    for (const auto& c : cases) {
        searchParams.lmrthreat = c.from;
        EXPECT_EQ(lateMoveReduction(c.depth, c.index, false, c.kind), c.reduction)
            << c.from << " " << c.depth << " " << c.index << " " << c.kind;
    }
    // The table's amount applies to a late threat as to any late move.
    searchParams.lmrthreat = 8;
    searchParams.lmrtable = 100;
    EXPECT_EQ(lateMoveReduction(40, 29, false, THREATENS), 16);
}

TEST_F(Reductions, TheNullMoveReductionGrowsWithDepthOnlyWhenAsked) {
    searchParams.nullreduct = 2;
    searchParams.nullgrow = 0;
    EXPECT_EQ(nullMoveReduction(64), 8);
    searchParams.nullgrow = 8;
    EXPECT_EQ(nullMoveReduction(64), 16);
    // Depth 64 earns 8 more on top of the two plies of nullreduct; depth 7 is less than one share
    // of 8 and earns nothing.
    EXPECT_EQ(nullMoveReduction(7), 8);
}

TEST_F(Reductions, TheNullMoveReductionGrowsAPlyForEveryMarginOverBetaUpToThree) {
    searchParams.nullreduct = 2;
    searchParams.nullgrow = 0;
    searchParams.nullmargin = 100;
    // Whole margins count: 250 over beta holds two, so 8 + 2 * 4 = 16. A score under beta takes
    // nothing off the base.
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
    // Depth 16 is four plies, so the score must lead beta by 400: 500 against 100 cuts, 499 does
    // not. Depth 24 is the last that qualifies, however large the lead.
    const struct {
        int32_t score, beta, depth;
        bool cuts;
    } cases[] = {
        {500, 100, 16, true}, {499, 100, 16, false}, {700, 100, 24, true}, {5000, 100, 25, false}, {100, 100, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(staticScoreCutsOff(c.score, c.beta, c.depth), c.cuts) << c.score << " " << c.beta << " " << c.depth;
    // Zero turns the rule off; it does not mean a margin of nothing.
    searchParams.rfp = 0;
    EXPECT_FALSE(staticScoreCutsOff(5000, 100, 16));
}

TEST_F(Reductions, QuietMovesKeptGrowWithTheSquareOfThePlies) {
    searchParams.lmp = 3;
    // The count is lmp times the plies squared, with part of a ply counted as one: 3 at depth 2, 3
    // * 4 at depth 8 and 3 * 16 at depth 16. Past 16, or with lmp at 0, the result is too large to
    // limit anything.
    EXPECT_EQ(quietMovesKept(2), 3);
    EXPECT_EQ(quietMovesKept(8), 12);
    EXPECT_EQ(quietMovesKept(16), 48);
    EXPECT_GT(quietMovesKept(17), 10000);
    searchParams.lmp = 0;
    EXPECT_GT(quietMovesKept(8), 10000);
}
