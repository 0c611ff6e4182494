// Success counts and the fixed budget of target squares they compete for.

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "position/tables.h"
#include "search/history.h"
#include "support/diagram.h"
#include "search/search_thread.h"

namespace {

constexpr Bitboard CENTRE = 0x0000003C3C000000ULL;  // d3-d6 and e3-e6

class History : public ::testing::Test {
protected:
    void SetUp() override { resetHistory(); }
    void TearDown() override { resetHistory(); }
};

Bitboard bit(const char* name) { return Bitboard(1) << sq(name); }

int targetSquares(Colour side) {
    int n = 0;
    for (PieceType t = PAWN; t <= KING; ++t) n += popCount(mainSearch().historyTargets[t][side][0]) + popCount(mainSearch().historyTargets[t][side][1]);
    return n;
}

// A snapshot of every target set, to show what one call changed.
struct Targets {
    Bitboard sets[7][2][2];
    Targets() { std::memcpy(sets, mainSearch().historyTargets, sizeof sets); }
};

} // namespace

TEST_F(History, KnightToF3TakesTheFirstWeakerSquare) {
    const Targets before;
    recordHistory(mainSearch(), makeMoveWord(sq("g1"), sq("f3"), KNIGHT), 8, WHITE);
    EXPECT_EQ(mainSearch().historyCount[sq("f3")][KNIGHT][WHITE][0], 8u);
    EXPECT_EQ(mainSearch().historyTargets[KNIGHT][WHITE][0], CENTRE | bit("f3"));
    EXPECT_EQ(mainSearch().historyTargets[PAWN][WHITE][0], CENTRE & ~bit("d3"));
    const Targets after;
    for (PieceType t = PAWN; t <= KING; ++t)
        for (Colour c = WHITE; c <= BLACK; ++c)
            for (int k = 0; k <= 1; ++k) {
                if (c == WHITE && k == 0 && (t == KNIGHT || t == PAWN)) continue;
                EXPECT_EQ(after.sets[t][c][k], before.sets[t][c][k]) << t << c << k;
            }

    // Already a target: only the count grows.
    recordHistory(mainSearch(), makeMoveWord(sq("g1"), sq("f3"), KNIGHT), 8, WHITE);
    EXPECT_EQ(mainSearch().historyCount[sq("f3")][KNIGHT][WHITE][0], 16u);
    EXPECT_EQ(std::memcmp(Targets().sets, after.sets, sizeof after.sets), 0);
}

TEST_F(History, SquaresAreGivenUpInTypeKindAndSquareOrder) {
    // Candidates in the order they are searched: pawn to queen, board set before drop set,
    // squares upwards. Each case makes the chosen candidate and every later one weaker than
    // the new count, so the chosen one must be the one that goes.
    struct Candidate {
        PieceType type;
        int kind;
        int square;
    };
    auto prepare = [] {
        resetHistory();
        for (PieceType t = PAWN; t <= QUEEN; ++t) mainSearch().historyTargets[t][WHITE][1] = bit("a2") | bit("c1") | bit("h7");
        std::vector<Candidate> order;
        for (PieceType t = PAWN; t <= QUEEN; ++t)
            for (int k = 0; k <= 1; ++k)
                for (Bitboard b = mainSearch().historyTargets[t][WHITE][k]; b;) order.push_back({t, k, popLowest(b)});
        return order;
    };
    // 11 per type: eight board squares, then a2 c1 h7; 42 is the bishop's own drop set.
    const size_t chosen[] = {0, 3, 7, 8, 10, 11, 12, 40, 42, 52, 54};
    for (size_t i : chosen) {
        const std::vector<Candidate> order = prepare();
        ASSERT_EQ(order.size(), 55u);
        for (size_t j = 0; j < order.size(); ++j)
            mainSearch().historyCount[order[j].square][order[j].type][WHITE][order[j].kind] = j < i ? 10 : 9;
        const Targets before;
        recordHistory(mainSearch(), makeDrop(BISHOP, sq("b5")), 10, WHITE);
        const Candidate& c = order[i];
        for (PieceType t = PAWN; t <= KING; ++t)
            for (int k = 0; k <= 1; ++k) {
                Bitboard expected = before.sets[t][WHITE][k];
                if (t == c.type && k == c.kind) expected &= ~(Bitboard(1) << c.square);
                if (t == BISHOP && k == 1) expected |= bit("b5");
                EXPECT_EQ(mainSearch().historyTargets[t][WHITE][k], expected) << "candidate " << i << ", set " << t << k;
            }
    }
}

TEST_F(History, DropNoStrongerThanEveryCandidateChangesNothing) {
    for (int x = 0; x < 64; ++x)
        for (PieceType t = PAWN; t <= QUEEN; ++t) mainSearch().historyCount[x][t][BLACK][0] = 6;
    const Targets before;
    recordHistory(mainSearch(), makeDrop(KNIGHT, sq("f6")), 6, BLACK);
    EXPECT_EQ(mainSearch().historyCount[sq("f6")][KNIGHT][BLACK][1], 6u);
    EXPECT_EQ(std::memcmp(Targets().sets, before.sets, sizeof before.sets), 0);

    // One more and it is strictly higher: the pawn's d3 goes to the knight's drop set.
    recordHistory(mainSearch(), makeDrop(KNIGHT, sq("f6")), 1, BLACK);
    EXPECT_EQ(mainSearch().historyTargets[KNIGHT][BLACK][1], bit("f6"));
    EXPECT_EQ(mainSearch().historyTargets[PAWN][BLACK][0], CENTRE & ~bit("d3"));
}

TEST_F(History, DepthZeroOnAFreshTableChangesNothing) {
    const Targets before;
    recordHistory(mainSearch(), makeMoveWord(sq("b1"), sq("c3"), KNIGHT), 0, WHITE);
    EXPECT_EQ(std::memcmp(Targets().sets, before.sets, sizeof before.sets), 0);
}

TEST_F(History, BoardMovesAndDropsAreSeparateTargets) {
    // d4 is a pawn board-move target, but a pawn drop there is a different kind.
    recordHistory(mainSearch(), makeDrop(PAWN, sq("d4")), 4, WHITE);
    EXPECT_EQ(mainSearch().historyCount[sq("d4")][PAWN][WHITE][1], 4u);
    EXPECT_EQ(mainSearch().historyCount[sq("d4")][PAWN][WHITE][0], 0u);
    EXPECT_EQ(mainSearch().historyTargets[PAWN][WHITE][1], bit("d4"));
    EXPECT_EQ(mainSearch().historyTargets[PAWN][WHITE][0], CENTRE & ~bit("d3"));
}

TEST_F(History, KingSetsNeverGiveUpSquares) {
    // The only weak squares are the king's; a queen move cannot take them.
    for (auto& square : mainSearch().historyCount)
        for (PieceType t = PAWN; t <= QUEEN; ++t) square[t][WHITE][0] = 100;
    mainSearch().historyCount[sq("h5")][QUEEN][WHITE][0] = 0;
    const Targets before;
    recordHistory(mainSearch(), makeMoveWord(sq("d1"), sq("h5"), QUEEN), 50, WHITE);
    EXPECT_EQ(std::memcmp(Targets().sets, before.sets, sizeof before.sets), 0);
    // A king move can still win a square from the others.
    recordHistory(mainSearch(), makeMoveWord(sq("e1"), sq("g1"), KING), 101, WHITE);
    EXPECT_EQ(mainSearch().historyTargets[KING][WHITE][0], CENTRE | bit("g1"));
    EXPECT_EQ(mainSearch().historyTargets[PAWN][WHITE][0], CENTRE & ~bit("d3"));
}

TEST_F(History, EachSideKeepsFortyEightTargets) {
    ASSERT_EQ(targetSquares(WHITE), 48);
    ASSERT_EQ(targetSquares(BLACK), 48);
    std::mt19937 random(5);
    int moved = 0;
    for (int i = 0; i < 5000; ++i) {
        const Colour side = Colour(random() % 2);
        const PieceType piece = PieceType(1 + random() % 6);
        const int to = int(random() % 64);
        const Move m = random() % 3 == 0 ? makeDrop(piece, to) : makeMoveWord(int(random() % 64), to, piece);
        const Bitboard kingBefore = mainSearch().historyTargets[KING][side][0] | mainSearch().historyTargets[KING][side][1];
        const Targets before;
        recordHistory(mainSearch(), m, int32_t(random() % 40), side);
        moved += std::memcmp(Targets().sets, before.sets, sizeof before.sets) != 0;
        EXPECT_EQ(targetSquares(WHITE), 48);
        EXPECT_EQ(targetSquares(BLACK), 48);
        EXPECT_EQ(kingBefore & ~(mainSearch().historyTargets[KING][side][0] | mainSearch().historyTargets[KING][side][1]), 0u);
        if (i % 500 == 499) ageHistory();
        ASSERT_FALSE(HasFailure()) << "after call " << i;
    }
    EXPECT_GT(moved, 100);  // the budget was really contested
}

TEST_F(History, AgeingDividesEveryCountByFive) {
    mainSearch().historyCount[sq("a1")][PAWN][WHITE][0] = 14;
    mainSearch().historyCount[sq("h8")][KING][BLACK][1] = 4;
    mainSearch().historyCount[sq("e4")][QUEEN][BLACK][0] = 5;
    mainSearch().historyCount[sq("c7")][BISHOP][WHITE][1] = 1000000000007ULL;
    mainSearch().historyCount[sq("g2")][ROOK][WHITE][1] = ~0ULL;
    ageHistory();
    EXPECT_EQ(mainSearch().historyCount[sq("a1")][PAWN][WHITE][0], 2u);
    EXPECT_EQ(mainSearch().historyCount[sq("h8")][KING][BLACK][1], 0u);
    EXPECT_EQ(mainSearch().historyCount[sq("e4")][QUEEN][BLACK][0], 1u);
    EXPECT_EQ(mainSearch().historyCount[sq("c7")][BISHOP][WHITE][1], 200000000001ULL);
    EXPECT_EQ(mainSearch().historyCount[sq("g2")][ROOK][WHITE][1], ~0ULL / 5);
    const Targets before;
    ageHistory();
    EXPECT_EQ(mainSearch().historyCount[sq("a1")][PAWN][WHITE][0], 0u);
    EXPECT_EQ(std::memcmp(Targets().sets, before.sets, sizeof before.sets), 0);
}

TEST_F(History, CountsAreCompared64Bits) {
    // A count above 2^32 beats one that would look larger if truncated to 32 bits.
    for (auto& square : mainSearch().historyCount)
        for (PieceType t = PAWN; t <= QUEEN; ++t) square[t][WHITE][0] = 0xFFFFFFFFULL;
    mainSearch().historyCount[sq("a3")][ROOK][WHITE][0] = 0x100000000ULL;
    recordHistory(mainSearch(), makeMoveWord(sq("a1"), sq("a3"), ROOK), 0, WHITE);
    EXPECT_EQ(mainSearch().historyTargets[ROOK][WHITE][0], CENTRE | bit("a3"));
    EXPECT_EQ(mainSearch().historyTargets[PAWN][WHITE][0], CENTRE & ~bit("d3"));
}
