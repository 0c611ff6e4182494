// The quick move screen must agree with the generators on every move word, and the
// legality test built on it with the legal-move list.

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "movegen/pseudo_legal.h"
#include "search/history.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"

namespace {

std::set<Move> asSet(const Move* list, int n) { return std::set<Move>(list, list + n); }

// Moves of this and of the previous position, near misses of them, and every drop and castling word.
std::vector<Move> movePool(const std::vector<Move>& here, const std::vector<Move>& before, std::mt19937& random) {
    std::vector<Move> pool(here);
    pool.insert(pool.end(), before.begin(), before.end());
    for (Move m : here)
        for (int i = 0; i < 3; ++i) pool.push_back(m ^ (Move(1) << (random() % 23)));
    for (PieceType t = PAWN; t <= KING; ++t)
        for (int s = 0; s < 64; ++s) pool.push_back(makeDrop(t, s));
    for (int back : {0, 7})
        for (int to : {makeSquare(6, back), makeSquare(2, back)}) pool.push_back(makeMoveWord(makeSquare(4, back), to, KING));
    pool.push_back(NO_MOVE);
    return pool;
}

void checkAgreement(Rules rules, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Move> before;
    int positions = 0;
    playRandomGames(rules, seed, 12, 80, [&](Position& p) {
        MoveList candidates, legal;
        const int nc = generateCandidates(p, candidates.moves, false);
        const int nl = legalMoves(p, legal.moves);
        const std::set<Move> generated = asSet(candidates.moves, nc), legalSet = asSet(legal.moves, nl);
        const std::vector<Move> here(candidates.moves, candidates.moves + nc);
        for (Move m : movePool(here, before, random)) {
            ASSERT_EQ(isPseudoLegal(p, m), generated.count(m) == 1) << std::hex << "move word " << m;
            ASSERT_EQ(isLegalMove(p, m), legalSet.count(m) == 1) << std::hex << "move word " << m;
        }
        before = here;
        ++positions;
    });
    EXPECT_GT(positions, 500);
}

}  // namespace

TEST(PseudoLegal, AgreesWithTheGeneratorsInCrazyhouse) {
    initEngineForTests();
    resetHistory();
    checkAgreement(Rules::CRAZYHOUSE, 11);
}

TEST(PseudoLegal, AgreesWithTheGeneratorsInBughouse) {
    initEngineForTests();
    resetHistory();
    checkAgreement(Rules::BUGHOUSE, 12);
}

TEST(PseudoLegal, SpecialMovesFollowTheirConditions) {
    initEngineForTests();
    // En passant onto the marked square only; castling through an attacked square refused.
    const auto ep = positionFromDiagram("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    EXPECT_TRUE(isPseudoLegal(*ep, makeMoveWord(sq("e5"), sq("d6"), PAWN)));
    EXPECT_FALSE(isPseudoLegal(*ep, makeMoveWord(sq("e5"), sq("f6"), PAWN)));
    const auto castle = positionFromDiagram("4k3/8/8/8/8/8/8/R3K2R w KQ -");
    EXPECT_TRUE(isPseudoLegal(*castle, makeMoveWord(sq("e1"), sq("g1"), KING)));
    EXPECT_TRUE(isPseudoLegal(*castle, makeMoveWord(sq("e1"), sq("c1"), KING)));
    const auto attacked = positionFromDiagram("4k3/8/8/8/8/8/8/R3K1rR w KQ -");
    EXPECT_FALSE(isPseudoLegal(*attacked, makeMoveWord(sq("e1"), sq("g1"), KING)));
    // A pawn drop on the last ranks, a promotion to a king and a wrapped pawn capture are no moves.
    const auto hand = positionFromDiagram("4k3/7P/8/8/8/8/P7/4K3[P] w");
    EXPECT_FALSE(isPseudoLegal(*hand, makeDrop(PAWN, sq("d8"))));
    EXPECT_FALSE(isPseudoLegal(*hand, makeDrop(PAWN, sq("d1"))));
    EXPECT_TRUE(isPseudoLegal(*hand, makeDrop(PAWN, sq("d7"))));
    EXPECT_FALSE(isPseudoLegal(*hand, makeMoveWord(sq("h7"), sq("h8"), PAWN, KING)));
    EXPECT_TRUE(isPseudoLegal(*hand, makeMoveWord(sq("h7"), sq("h8"), PAWN, ROOK)));
    EXPECT_FALSE(isPseudoLegal(*hand, makeMoveWord(sq("a2"), sq("a2") - 7, PAWN)));
}
