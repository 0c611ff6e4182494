// The legal-move list, the legality test and the mate rule of each variant.

#include <vector>

#include <gtest/gtest.h>

#include "movegen/exchange.h"
#include "movegen/legality.h"
#include "search/history.h"
#include "support/consistency.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"

namespace {

std::vector<Move> legal(Position& p) {
    MoveList list;
    const int n = legalMoves(p, list.moves);
    return std::vector<Move>(list.moves, list.moves + n);
}

class Legality : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        saved = takeSnapshot();
        useClassicEvalWeights();
        resetHistory();
    }
    void TearDown() override { restoreSnapshot(saved); }
    StateSnapshot saved;
};

} // namespace

TEST_F(Legality, ListOrderIsSortedCapturesQuietThenUnderpromotions) {
    // Taking the rook (200) outranks the plain promotions (rated as a knight, 192); equal
    // ratings keep generation order. The h3 bishop makes e1f1 illegal.
    auto p = positionFromDiagram("r3k3/1P6/8/8/8/7b/8/4K3 w");
    EXPECT_EQ(legal(*p), parseTestMoves(*p, "b7a8q b7a8n b7b8q b7b8n e1d1 e1d2 e1e2 e1f2 b7b8r b7a8r b7b8b b7a8b"));
    EXPECT_EQ(p->bestCaptureGain[p->ply], 200);
}

TEST_F(Legality, ListingLeavesThePositionUntouched) {
    auto p = positionFromDiagram("r3k2r/1P3p2/8/3pP3/8/2n5/8/R3K2R[QRnbp] w KQkq d6");
    static Position before;
    before = *p;
    EXPECT_FALSE(legal(*p).empty());
    before.bestCaptureGain[before.ply] = p->bestCaptureGain[p->ply];  // recorded on purpose
    EXPECT_EQ(compareForReaders(*p, before), "");
    EXPECT_EQ(p->hashKey, before.hashKey);
}

TEST_F(Legality, IsLegalMoveWantsTheExactWord) {
    auto p = positionFromDiagram("4k3/1P6/8/8/8/8/8/4K3[N] w");
    const Move promotion = parseTestMove(*p, "b7b8q");
    EXPECT_TRUE(isLegalMove(*p, promotion));
    EXPECT_TRUE(isLegalMove(*p, parseTestMove(*p, "N@d6")));
    EXPECT_FALSE(isLegalMove(*p, NO_MOVE));
    EXPECT_FALSE(isLegalMove(*p, promotion | NO_MOVE));
    EXPECT_FALSE(isLegalMove(*p, promotion | 0x80000000u));
    EXPECT_FALSE(isLegalMove(*p, makeMoveWord(sq("b7"), sq("b8"), PAWN, KING)));
    EXPECT_FALSE(isLegalMove(*p, makeMoveWord(sq("b7"), sq("b8"), PAWN)));  // a promotion must say what
    EXPECT_FALSE(isLegalMove(*p, parseTestMove(*p, "P@d6")));                 // no pawn in hand
    EXPECT_FALSE(isLegalMove(*p, makeDrop(KING, sq("d6"))));
    EXPECT_FALSE(isLegalMove(*p, parseTestMove(*p, "e1e2") | (Move(1) << 22)));  // a stray high bit
}

TEST_F(Legality, MateAndTheBughouseRule) {
    struct Case {
        const char* diagram;
        bool blockable;      // checkCannotBeBlocked is false
        bool crazyhouseMate;
        bool bughouseMate;
    };
    const Case cases[] = {
        // A distant rook check with no reply: a drop from the partner could still block it.
        {"k7/8/8/8/8/8/5PPP/r5K1 w", true, true, false},
        // Smothered by a knight: no drop can help.
        {"7k/8/8/8/8/8/5nPP/6RK w", false, true, true},
        // A defended queen in contact.
        {"k7/8/3b4/8/8/8/7q/7K w", false, true, true},
        // Double check by two distant pieces.
        {"k7/1b6/8/8/8/8/7P/r6K w", false, true, true},
        // Not in check at all.
        {"k7/8/8/8/8/8/8/7K w", true, false, false},
        // Checked from a distance, but a knight in hand can block now.
        {"k7/8/8/8/8/8/5PPP/r5K1[N] w", true, false, false},
    };
    for (const Case& c : cases) {
        for (bool crazyhouse : {true, false}) {
            auto p = positionFromDiagram(c.diagram, crazyhouse ? Rules::CRAZYHOUSE : Rules::BUGHOUSE);
            EXPECT_EQ(isMate(*p), crazyhouse ? c.crazyhouseMate : c.bughouseMate)
                << c.diagram << (crazyhouse ? " crazyhouse" : " bughouse");
        }
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(checkCannotBeBlocked(*p), !c.blockable) << c.diagram;
    }
}
