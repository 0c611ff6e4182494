// The quiet moves' order: how cut-offs move entries, and the order the picker gives back.

#include <vector>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "search/alphabeta.h"
#include "search/history.h"
#include "search/quiet_order.h"
#include "search/scores.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "search/search_thread.h"

namespace {

// Checks how cut-offs teach the quiet-move history and what order comes out of it. The tests share
// one main search's tables and the global searchParams, so the fixture clears the tables on both
// sides of a test and puts the settings back afterwards. A position has to be set up first,
// because that clears the history. Then recordQuietCut or a direct write fills the tables, and
// entryOf, quietScore, counterMoveIn or the picker reads them back. The last test runs whole
// searches with the ordering parts switched on.
struct QuietOrder : testing::Test {
    void SetUp() override { resetHistory(); }
    void TearDown() override {
        setDefaultSettings();
        resetHistory();
    }
};

Move quiet(const char* from, const char* to, PieceType piece) { return makeMoveWord(sq(from), sq(to), piece); }

// Returns a reference, so a test can plant a score as well as read one. The origin index is the
// from-square, 0 to 63, for a board move and 64 plus the piece for a drop, which keeps drops apart
// from moves to the same target.
int16_t& entryOf(const Position& p, Move m) {
    return mainSearch().butterflyHistory[p.sideToMove][isDrop(m) ? 64 + movedPiece(m) : moveFrom(m)][moveTo(m)];
}

// The start position after 1. e4 e5, white to move.
std::unique_ptr<Position> afterE4E5() {
    // Real moves, not a diagram, because the continuation and countermove lookups need the moves
    // that led here.
    auto p = startPosition();
    p->makeMove(quiet("e2", "e4", PAWN));
    p->makeMove(quiet("e7", "e5", PAWN));
    return p;
}

}  // namespace

TEST_F(QuietOrder, GravityAddsTheBonusLessWhatTheEntryAlreadyHolds) {
    // The new entry is entry + bonus - entry * |bonus| / 16384. From 8192 a bonus of 2048 loses
    // 1024 and gives 9216; from -8192 the same term pushes towards zero, giving -5120. At 16384
    // the loss equals the bonus, so the entry stays put.
    const struct {
        int16_t entry;
        int32_t bonus, expected;
    } cases[] = {
        {0, 512, 512},          {8192, 2048, 9216},       {-8192, 2048, -5120},     {16384, 2048, 16384},
        {-16384, -2048, -16384}, {16384, -2048, 12288},    {100, 0, 100},
    };
    for (const auto& c : cases) {
        int16_t e = c.entry;
        applyGravity(e, c.bonus);
        EXPECT_EQ(e, c.expected) << c.entry << " " << c.bonus;
    }
    // However often a move cuts or fails, its entry stays within the limit and reaches it.
    for (const int32_t bonus : {2048, -2048, 7}) {
        int16_t e = 0;
        for (int i = 0; i < 20000; ++i) {
            applyGravity(e, bonus);
            ASSERT_LE(std::abs(e), HISTORY_LIMIT) << bonus << " after " << i;
        }
        // Integer division may stall the entry just short of the limit, so the allowed gap is the
        // limit divided by the bonus: 8 for 2048, but 2340 for 7.
        EXPECT_GE(std::abs(e), HISTORY_LIMIT - HISTORY_LIMIT / std::abs(bonus)) << bonus;
    }
}

TEST_F(QuietOrder, TheBonusGrowsWithTheSquareOfTheDepthUpToItsCap) {
    // Twice the square of the depth in quarter plies: 31 gives 1922, 32 gives exactly the cap of
    // 2048, and anything deeper stays there.
    const struct {
        int32_t depth, bonus;
    } cases[] = {{4, 32}, {8, 128}, {16, 512}, {31, 1922}, {32, 2048}, {33, 2048}, {400, 2048}};
    for (const auto& c : cases) EXPECT_EQ(historyBonus(c.depth), c.bonus) << c.depth;
}

TEST_F(QuietOrder, ThePickerGivesTheBestFirstAndTiesInTheListsOrder) {
    const auto p = startPosition();
    Move list[MOVE_LIST_SIZE];
    const int count = generateQuiet(*p, list);
    ASSERT_EQ(count, 20);
    entryOf(*p, list[12]) = 400;
    entryOf(*p, list[5]) = 300;
    entryOf(*p, list[9]) = 300;
    entryOf(*p, list[7]) = 50;
    entryOf(*p, list[2]) = -100;
    entryOf(*p, list[19]) = -1;
    // Positive scores lead, with 5 before 9 on their tie at 300. The untouched moves at 0 follow
    // in list order, and the negative ones close, -1 before -100.
    std::vector<int> expected = {12, 5, 9, 7};
    for (int i = 0; i < count; ++i)
        if (i != 12 && i != 5 && i != 9 && i != 7 && i != 2 && i != 19) expected.push_back(i);
    expected.push_back(19);
    expected.push_back(2);

    static QuietPicker picker;
    startPicking(picker, mainSearch(), *p, list, count);
    std::vector<int> order;
    for (int i; (i = pickNext(picker)) >= 0;) order.push_back(i);
    EXPECT_EQ(order, expected);

    // The same picker still holds the finished list, so starting it again with no moves must
    // replace that state and end at once.
    startPicking(picker, mainSearch(), *p, list, 0);
    EXPECT_EQ(pickNext(picker), -1);
}

TEST_F(QuietOrder, ACutRewardsTheMoveAndPunishesTheQuietMovesTriedBeforeIt) {
    const auto p = afterE4E5();
    const Move cut = quiet("g1", "f3", KNIGHT), a = quiet("d2", "d4", PAWN), b = quiet("f1", "c4", BISHOP);
    const Move untouched = quiet("b1", "c3", KNIGHT);
    const Move tried[] = {a, b, cut};
    for (const int32_t histsort : {0, 1}) {
        SCOPED_TRACE(histsort);
        resetHistory();
        searchParams.histsort = histsort;
        // Depth 16 is worth 512. The cutting move stands in the tried list too, yet it must end at
        // +512 and not be punished with the others. With histsort at 0 nothing is written.
        recordQuietCut(mainSearch(), *p, cut, 16, tried, 3);
        EXPECT_EQ(entryOf(*p, cut), 512 * histsort);
        EXPECT_EQ(entryOf(*p, a), -512 * histsort);
        EXPECT_EQ(entryOf(*p, b), -512 * histsort);
        EXPECT_EQ(entryOf(*p, untouched), 0);
        // The other side's entries for the same squares are its own.
        EXPECT_EQ(mainSearch().butterflyHistory[BLACK][sq("g1")][sq("f3")], 0);
    }
    // A drop has an origin of its own for each piece.
    const Move drop = makeDrop(KNIGHT, sq("f3"));
    // Runs on the table left by the round with histsort at 1. Depth 8 gives 128, and the knight
    // move to the same f3 keeps its 512.
    recordQuietCut(mainSearch(), *p, drop, 8, &drop, 1);
    EXPECT_EQ(mainSearch().butterflyHistory[WHITE][64 + KNIGHT][sq("f3")], 128);
    EXPECT_EQ(mainSearch().butterflyHistory[WHITE][64 + BISHOP][sq("f3")], 0);
    EXPECT_EQ(entryOf(*p, cut), 512);
}

TEST_F(QuietOrder, ContinuationHistoriesCountOnlyAfterTheSameEarlierMoves) {
    // Positions first: setting one up starts a new game, which clears the history.
    const auto p = afterE4E5();
    auto other = startPosition();
    other->makeMove(quiet("e2", "e4", PAWN));
    other->makeMove(quiet("d7", "d5", PAWN));
    const auto start = startPosition();
    const Move cut = quiet("g1", "f3", KNIGHT);
    searchParams.histsort = 1;
    searchParams.conthist = 1;
    recordQuietCut(mainSearch(), *p, cut, 16, &cut, 1);
    // Three tables contribute 512 each: the butterfly entry, the one keyed by the reply e7e5 and
    // the one keyed by e2e4 two plies back.
    EXPECT_EQ(quietScore(mainSearch(), *p, cut), 3 * 512);
    searchParams.conthist = 0;
    EXPECT_EQ(quietScore(mainSearch(), *p, cut), 512);
    searchParams.conthist = 1;
    // After another reply only the entry for the move two plies back still counts.
    EXPECT_EQ(quietScore(mainSearch(), *other, cut), 2 * 512);
    // Without earlier moves (the game's start) only the butterfly counts, and grows.
    EXPECT_EQ(quietScore(mainSearch(), *start, cut), 512);
    // With no earlier move to key on, this cut raises the butterfly entry alone: 512 + 512 less
    // 512 * 512 / 16384 = 16 makes 1008. The score after 1. e4 e5 therefore rises by 496 and its
    // two continuation parts stay at 512.
    recordQuietCut(mainSearch(), *start, cut, 16, &cut, 1);
    EXPECT_EQ(quietScore(mainSearch(), *start, cut), 512 + 512 - 16);
    EXPECT_EQ(quietScore(mainSearch(), *p, cut), 3 * 512 + 496);
}

TEST_F(QuietOrder, TheCountermoveAnswersTheOpponentsLastPieceAndTarget) {
    // All three positions are built before the first cut is recorded, since setting up a later one
    // would wipe it.
    auto p = afterE4E5();
    auto other = startPosition();
    other->makeMove(quiet("e2", "e4", PAWN));
    other->makeMove(quiet("d7", "d5", PAWN));
    const auto start = startPosition();
    const Move cut = quiet("g1", "f3", KNIGHT);
    recordQuietCut(mainSearch(), *p, cut, 16, &cut, 1);
    EXPECT_EQ(counterMoveIn(mainSearch(), *p), NO_MOVE) << "recorded only when asked for";
    searchParams.counter = 1;
    recordQuietCut(mainSearch(), *p, cut, 16, &cut, 1);
    EXPECT_EQ(counterMoveIn(mainSearch(), *p), cut);
    EXPECT_EQ(mainSearch().counterMoves[WHITE][PAWN][sq("e5")], cut);
    // Another reply has no countermove, nor has the game's start.
    EXPECT_EQ(counterMoveIn(mainSearch(), *other), NO_MOVE);
    EXPECT_EQ(counterMoveIn(mainSearch(), *start), NO_MOVE);
    p->makeNullMove();
    EXPECT_EQ(counterMoveIn(mainSearch(), *p), NO_MOVE);
    // The null move is taken back so that the last check sees e7e5 as the previous move again;
    // otherwise it would find no countermove whether or not the reset worked.
    p->unmakeNullMove();
    resetHistory();
    EXPECT_EQ(counterMoveIn(mainSearch(), *p), NO_MOVE) << "a new game forgets it";
}

// The order changes which lines are cut, never what a line is worth: mates stay found.
TEST_F(QuietOrder, MatesAreFoundWithEveryPartOfTheOrderOn) {
    // Scores are from the side to move: 29990 for a mate in one and 29980 for a mate in two. The
    // third diagram is the second with colours swapped, so Black's half of the tables is used as
    // well.
    const struct {
        const char* diagram;
        int32_t depth, score;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w", 16, 29990},
        {"6k1/5p1p/6p1/8/8/8/5PPP/6K1[QR] w", 28, 29980},
        {"6k1/5ppp/8/8/8/6P1/5P1P/6K1[qr] b", 28, 29980},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagram);
        prepareSearch();
        searchParams.histsort = searchParams.counter = searchParams.conthist = searchParams.killers = 1;
        auto p = positionFromDiagram(c.diagram);
        p->ply = 3;
        searchPosition = *p;
        EXPECT_EQ(alphaBeta(mainSearch(), -INFINITE_SCORE, INFINITE_SCORE, c.depth, 1, 0), c.score);
        // Goes through both sides and all origins, drops included, to see that the limit also
        // holds after the updates of a real search.
        for (const auto& side : mainSearch().butterflyHistory)
            for (const auto& from : side)
                for (const int16_t e : from) ASSERT_LE(std::abs(e), HISTORY_LIMIT);
    }
}
