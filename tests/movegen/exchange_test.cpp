// Exchange values of single captures and the ordering of capture lists by them.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "position/piece_values.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"

namespace {

class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        saved = takeSnapshot();
        useClassicEvalWeights();
    }
    void TearDown() override { restoreSnapshot(saved); }

    StateSnapshot saved;
};

struct Ordered {
    std::vector<Move> moves;  // the list after sorting
    long goodCount;           // where the returned pointer lies
};

Ordered order(Position& p, const std::vector<Move>& moves) {
    MoveList list;
    std::copy(moves.begin(), moves.end(), list.moves);
    list.moves[moves.size()] = NO_MOVE | 0x1234;  // any value with bit 23 set ends the list
    const Move* end = orderCaptures(p, list.moves);
    EXPECT_EQ(list.moves[moves.size()], NO_MOVE | 0x1234);
    return {std::vector<Move>(list.moves, list.moves + moves.size()), end - list.moves};
}

std::vector<Move> movesOf(const Position& p, const char* line) {
    std::vector<Move> out;
    for (const std::string& w : splitWords(line)) out.push_back(parseTestMove(p, w));
    return out;
}

} // namespace

TEST_F(Exchange, SingleCaptures) {
    struct Case {
        const char* what;
        const char* diagram;
        const char* move;
        int value;
    };
    const Case cases[] = {
        {"pawn takes an undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w", "e4d5", 192},
        {"queen takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w", "d1d5", 100 - 390},
        {"rook takes a rook defended only by the king", "8/8/8/8/8/8/3kr3/4R1K1 w", "e1e2", 200},
        {"black takes too", "4k3/8/8/8/3p4/2N5/8/4K3 b", "d4c3", 192},
        // Re6 is answered by Rxe6 and the e1 rook joins through e2: 192, -8, 192.
        {"stacked rooks", "4r1k1/8/4n3/8/8/8/4R3/4R1K1 w", "e2e6", 192},
        {"front rook alone", "4r1k1/8/4n3/8/8/8/4R3/6K1 w", "e2e6", 192 - 200},
        // The bishop leaves c3 and the black queen on a1 sees e5 through it.
        {"enemy slider behind the mover", "7k/8/8/4n3/8/2B4K/8/q7 w", "c3e5", 192 - 195},
        // Nxd5 Bxd5 Rxd5, and a queen behind the bishop retakes (100, -92, 103, -97) ...
        {"queen behind a defender", "6k1/1q6/2b5/3p4/5N2/8/8/3R2K1 w", "f4d5", -92},
        // ... while a rook cannot look along a diagonal (100, -92, 103).
        {"rook on the diagonal behind a defender", "6k1/1r6/2b5/3p4/5N2/8/8/3R2K1 w", "f4d5", 100},
        // The pawn retakes before the queen: 100, -92, 8, -192.
        {"cheapest defender first", "3q2k1/8/4p3/3p4/5N2/8/8/3R2K1 w", "f4d5", -92},
        // The rook retakes before the queen: 100, -92, 108, -92 (queen first would give 98).
        {"rook before queen", "3r2k1/1q6/8/3p4/5N2/8/8/3R2K1 w", "f4d5", -92},
        // The promotion is not part of the exchange: the pawn, not a queen, is lost on h8.
        {"capture-promotion", "7r/5nP1/8/8/8/8/8/K6k w", "g7h8q", 200 - 100},
        {"capture-promotion undefended", "7r/6P1/8/8/8/8/8/K6k w", "g7h8n", 200},
        // The king counts 0 at risk, so a defended pawn looks free; legality is judged elsewhere.
        {"king takes a defended pawn", "4k3/8/8/8/8/2b5/3p4/4K3 w", "e1d2", 100},
    };
    for (const Case& c : cases) {
        auto p = positionFromDiagram(c.diagram);
        const Move m = parseTestMove(*p, c.move);
        ASSERT_TRUE(isMove(m)) << c.what;
        EXPECT_EQ(staticExchange(*p, p->sideToMove, m), c.value) << c.what;
    }
}

TEST_F(Exchange, ValuesComeFromTheSettings) {
    auto p = positionFromDiagram("4k3/8/2p5/3p4/8/8/8/3QK3 w");
    pieceValues.pieceValue[QUEEN] = 500;
    pieceValues.pieceValue[PAWN] = 90;
    EXPECT_EQ(staticExchange(*p, WHITE, parseTestMove(*p, "d1d5")), 90 - 500);
}

TEST_F(Exchange, RecaptureOrderIsByKindNotByValue) {
    // A bishop dearer than a rook still retakes first: 100, -92, 208, 8. By value the rook
    // would go first: 100, -92, 108, -92.
    pieceValues.pieceValue[BISHOP] = 300;
    auto p = positionFromDiagram("3r2k1/8/2b5/3p4/5N2/8/8/3R2K1 w");
    EXPECT_EQ(staticExchange(*p, WHITE, parseTestMove(*p, "f4d5")), 8);
}

TEST_F(Exchange, CrowdedBughouseSquareIsPlayedOutInFull) {
    // Every square that can reach d4 holds a piece: 8 knights and 27 queens, so the exchange
    // runs to 34 recaptures (35 gain entries); worked out in full it costs white 98.
    auto p = positionFromDiagram(
        "k2q3q/q2q2q1/1qnQnq2/1nqQqn2/QQQpqqqq/1NQQQN2/1QNQNQ2/Q2Q2QK w", Rules::BUGHOUSE);
    EXPECT_EQ(staticExchange(*p, WHITE, parseTestMove(*p, "d3d4")), -98);
}

TEST_F(Exchange, OrderingIsDescendingAndTiesKeepTheirPlace) {
    // Rxa5 192, Qxb4 -198 (c5 retakes), Qxc3 100, Qxb3 -290 (the a5 knight retakes), hxg6 192.
    auto p = positionFromDiagram("4k3/8/6n1/n1p4P/1n6/1pp5/RQ6/4K3 w");
    struct Case {
        const char* input;
        const char* sorted;
    };
    const Case cases[] = {
        {"b2b4 b2c3 a2a5 b2b3 h5g6", "a2a5 h5g6 b2c3 b2b4 b2b3"},
        {"h5g6 b2b3 b2c3 b2b4 a2a5", "h5g6 a2a5 b2c3 b2b4 b2b3"},
        {"a2a5 h5g6 b2c3 b2b4 b2b3", "a2a5 h5g6 b2c3 b2b4 b2b3"},
    };
    for (const Case& c : cases) {
        p->bestCaptureGain[p->ply] = -1;
        const Ordered o = order(*p, movesOf(*p, c.input));
        EXPECT_EQ(o.moves, movesOf(*p, c.sorted)) << c.input;
        EXPECT_EQ(o.goodCount, 3) << c.input;
        EXPECT_EQ(p->bestCaptureGain[p->ply], 192) << c.input;
    }
}

TEST_F(Exchange, EqualRatingsKeepGenerationOrder) {
    // Bishop, rook, queen, knight, pawn, king: Bxb3 -95 (a4 retakes), Rxh5 100, Qxf1 192,
    // Qxf3 100, Nxa4 100, Nxd5 100, exd5 100, Kxf1 192.
    auto p = positionFromDiagram("4k3/8/1p6/p2p3p/p3P2R/1pN2p2/B3Q3/4Kn2 w");
    MoveList list;
    const int n = generateCaptures(*p, list.moves);
    const std::vector<Move> generated(list.moves, list.moves + n);
    ASSERT_EQ(generated, movesOf(*p, "a2b3 h4h5 e2f1 e2f3 c3a4 c3d5 e4d5 e1f1"));
    const Move* end = orderCaptures(*p, list.moves);
    EXPECT_EQ(std::vector<Move>(list.moves, list.moves + n),
              movesOf(*p, "e2f1 e1f1 h4h5 e2f3 c3a4 c3d5 e4d5 a2b3"));
    EXPECT_EQ(end, list.moves + 7);
    EXPECT_GE(list.moves[n], NO_MOVE);
}

TEST_F(Exchange, NonCapturesRateAsAKnight) {
    // The en-passant capture and the quiet promotion land on empty squares; Qxd5 loses.
    auto p = positionFromDiagram("4k3/P7/2p5/3pP3/8/8/8/3QK3 w - d6");
    const Ordered o = order(*p, movesOf(*p, "d1d5 a7a8q e5d6 a7a8n"));
    EXPECT_EQ(o.moves, movesOf(*p, "a7a8q e5d6 a7a8n d1d5"));
    EXPECT_EQ(o.goodCount, 3);
    EXPECT_EQ(p->bestCaptureGain[p->ply], 192);
    pieceValues.pieceValue[KNIGHT] = 150;
    EXPECT_EQ(order(*p, movesOf(*p, "e5d6")).goodCount, 1);
    EXPECT_EQ(p->bestCaptureGain[p->ply], 150);
}

TEST_F(Exchange, GoodCapturesStartAtTwenty) {
    // Knight takes a bishop defended by a pawn: bishop minus knight.
    auto p = positionFromDiagram("4k3/8/2p5/3b4/8/4N3/8/4K3 w");
    struct Case {
        int bishop;
        long good;
        int recorded;
    };
    const Case cases[] = {{212, 1, 20}, {211, 0, 19}, {195, 0, 3}, {150, 0, 0}};
    for (const Case& c : cases) {
        pieceValues.pieceValue[BISHOP] = c.bishop;
        p->bestCaptureGain[p->ply] = 12345;
        EXPECT_EQ(order(*p, movesOf(*p, "e3d5")).goodCount, c.good) << c.bishop;
        EXPECT_EQ(p->bestCaptureGain[p->ply], c.recorded) << c.bishop;
    }
    // Behind a pawn taking an undefended knight (192), the same capture ends the good part or not.
    auto two = positionFromDiagram("4k3/8/2p5/3b3n/6P1/4N3/8/4K3 w");
    for (const Case& c : cases) {
        pieceValues.pieceValue[BISHOP] = c.bishop;
        const Ordered o = order(*two, movesOf(*two, "e3d5 g4h5"));
        EXPECT_EQ(o.moves, movesOf(*two, "g4h5 e3d5")) << c.bishop;
        EXPECT_EQ(o.goodCount, 1 + c.good) << c.bishop;
        EXPECT_EQ(two->bestCaptureGain[two->ply], 192) << c.bishop;
    }
}

TEST_F(Exchange, AllLosingAndEmptyLists) {
    auto p = positionFromDiagram("4k3/8/2p5/3p4/8/8/8/3QK3 w");
    p->bestCaptureGain[p->ply] = 777;
    const Ordered losing = order(*p, movesOf(*p, "d1d5"));
    EXPECT_EQ(losing.goodCount, 0);
    EXPECT_EQ(p->bestCaptureGain[p->ply], 0);

    p->bestCaptureGain[p->ply] = 777;
    EXPECT_EQ(order(*p, {}).goodCount, 0);
    EXPECT_EQ(p->bestCaptureGain[p->ply], 0);
}

TEST_F(Exchange, GainIsStoredAtTheCurrentPly) {
    auto p = startPosition();
    for (const std::string& w : splitWords("e2e4 f7f5 g1f3 g7g5")) p->makeMove(parseTestMove(*p, w));
    ASSERT_EQ(p->ply, 5);
    for (int i = 0; i < 10; ++i) p->bestCaptureGain[i] = -1;
    // Both f5 and g5 hang: the e7 pawn shuts the queen out.
    const Ordered o = order(*p, movesOf(*p, "e4f5 f3g5"));
    EXPECT_EQ(o.goodCount, 2);
    EXPECT_EQ(p->bestCaptureGain[5], 100);
    for (int i = 0; i < 10; ++i) {
        if (i == 5) continue;
        EXPECT_EQ(p->bestCaptureGain[i], -1) << i;
    }
}

TEST_F(Exchange, AllGoodReturnsThePlaceAfterTheLastMove) {
    auto p = positionFromDiagram("4k3/8/8/3n4/4P3/8/8/4K3 w");
    const Ordered o = order(*p, movesOf(*p, "e4d5"));
    EXPECT_EQ(o.goodCount, 1);
    EXPECT_EQ(p->bestCaptureGain[p->ply], 192);
}

TEST_F(Exchange, AnyHighBitEndsTheList) {
    // Qxg4 (390) stands after the end mark: read, it would come first and be the best gain.
    auto p = positionFromDiagram("4k3/8/8/3n4/4P1q1/8/8/3QK3 w");
    const Move queen = parseTestMove(*p, "d1g4");
    for (Move mark : {Move(1) << 24, Move(1) << 31, NO_MOVE | 0xFFFF}) {
        Move list[3] = {parseTestMove(*p, "e4d5"), mark, queen};
        EXPECT_EQ(orderCaptures(*p, list), list + 1) << mark;
        EXPECT_EQ(list[1], mark);
        EXPECT_EQ(list[2], queen);
        EXPECT_EQ(p->bestCaptureGain[p->ply], 192) << mark;
    }
    Move unmarked[3] = {parseTestMove(*p, "e4d5"), queen, NO_MOVE};
    EXPECT_EQ(orderCaptures(*p, unmarked), unmarked + 2);
    EXPECT_EQ(unmarked[0], queen);
    EXPECT_EQ(p->bestCaptureGain[p->ply], 390);
}

TEST_F(Exchange, CapturePromotionSortsByItsExchange) {
    // Quiet g8=Q rates as a knight (192); gxh8=Q loses the pawn to the knight (100).
    auto p = positionFromDiagram("7r/5nP1/8/8/8/8/8/K6k w");
    const Ordered o = order(*p, movesOf(*p, "g7h8q g7g8q"));
    EXPECT_EQ(o.moves, movesOf(*p, "g7g8q g7h8q"));
    EXPECT_EQ(o.goodCount, 2);
}
