// The static evaluation and each of its terms, on positions whose numbers are worked out by hand.

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "eval/king_shelter.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/tables.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/mirror.h"
#include "support/random_games.h"
#include "support/state_snapshot.h"

namespace {

// Every test may change settings; all of them are put back afterwards.
class Eval : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        saved = takeSnapshot();
        useClassicEvalWeights();
        partnerOutlook.partnerSitting = partnerOutlook.partnerSaidGo = 0;
        // These are the classic terms' numbers; the drop-game terms have tests of their own.
        evalWeights.handbonus = evalWeights.tempo = evalWeights.dropchecks = 0;
    }
    void TearDown() override { restoreSnapshot(saved); }

    static void bughouseWithoutPartnerRequests(Position& p) {
        p.rules = Rules::BUGHOUSE;
        partnerOutlook.partnerSitting = partnerOutlook.partnerSaidGo = 0;
    }

    StateSnapshot saved;
};

// The corner example: the black rook on a3 sweeps g3 and h3, g2 is a poor square for the king,
// and nothing defends h1. Black holds a queen.
constexpr const char* CORNER = "7k/8/8/8/8/r7/8/7K[q] w";

} // namespace

TEST_F(Eval, CornerPositionTermByTerm) {
    evalWeights.kingholes = 8;  // the classic terms and one drop-chess term beside them
    auto p = positionFromDiagram(CORNER);
    // White zone g1 g2 g3 h1 h2 h3: g2 is worse for the king by more than 10 (T = 1), g3 is
    // empty and attacked (4), the bare king square counts as occupied (6), h3 (10).
    EXPECT_EQ(kingDanger(*p, WHITE), 50);
    // Black zone g6 g7 g8 h6 h7 h8: 2, 3 (g7 is poor), -, 5, -, 7.
    EXPECT_EQ(kingDanger(*p, BLACK), 35);
    EXPECT_EQ(handFactor(*p, WHITE), 2);
    EXPECT_EQ(handFactor(*p, BLACK), 6);  // 2 + 390 / 80
    // White king: g1 g2; black rook: c3 to g3; black king: g7 g8.
    EXPECT_EQ(boardControl(*p), 5 * (2 - 5 - 2));
    EXPECT_EQ(p->material, -590);
    EXPECT_EQ(p->pieceSquareSum, 0);
    // g2 g3 h2 h3 are holes for the pawnless white king, and black could drop the queen there.
    EXPECT_EQ(kingHolesTerm(*p), -4);
    // -590 + 35 * 2 - 50 * 6 - 25 - 8 * 4, and the hand holds no rook, knight or pawn.
    EXPECT_EQ(eval(*p), -877);
    bughouseWithoutPartnerRequests(*p);
    EXPECT_EQ(eval(*p), -877);
    p->setSideToMove(BLACK);
    EXPECT_EQ(eval(*p), 877);
}

TEST_F(Eval, KingDangerCompoundsOverThreeOpenSquares) {
    // The zone of g1 is f1 f2 f3 g1 g2 g3 h1 h2 h3. The counts are written directly so that
    // the six occupied squares have two defenders to spare and f3 g3 h3 one attacker each.
    auto p = positionFromDiagram("6k1/8/8/8/8/8/5NNN/5NKN[q] w", Rules::BUGHOUSE);
    for (const char* name : {"f1", "f2", "g1", "g2", "h1", "h2"}) {
        p->attackCount[WHITE][sq(name)] = 3;
        p->attackCount[BLACK][sq(name)] = 1;
    }
    for (const char* name : {"f3", "g3", "h3"}) {
        p->attackCount[WHITE][sq(name)] = 0;
        p->attackCount[BLACK][sq(name)] = 1;
    }
    // T = 3, 6, 10.
    EXPECT_EQ(kingDanger(*p, WHITE), 50);
    EXPECT_EQ(kingDanger(*p, WHITE) * handFactor(*p, BLACK), 300);
    // Well defended occupied squares are not spare defence, even when nothing attacks them.
    for (const char* name : {"f1", "f2", "g1", "g2", "h1", "h2"}) p->attackCount[BLACK][sq(name)] = 0;
    EXPECT_EQ(kingDanger(*p, WHITE), 50);
    for (const char* name : {"f1", "f2", "g1", "g2", "h1", "h2"}) p->attackCount[BLACK][sq(name)] = 1;
    evalWeights.nkfactor = 7;
    EXPECT_EQ(kingDanger(*p, WHITE), 70);

    // A second attacker on f3 adds one more at the start, and it compounds: T = 4, 8, 13.
    evalWeights.nkfactor = 5;
    p->attackCount[BLACK][sq("f3")] = 2;
    EXPECT_EQ(kingDanger(*p, WHITE), 65);
    // An occupied square attacked as often as defended adds d + 1: f2 gives T = 2, then f3
    // 2 + 0 + 3 = 5, g3 5 + 1 + 3 = 9, h3 9 + 2 + 3 = 14.
    p->attackCount[BLACK][sq("f3")] = 1;
    p->attackCount[WHITE][sq("f2")] = 0;
    EXPECT_EQ(kingDanger(*p, WHITE), 70);
}

TEST_F(Eval, SpareDefenceOffsetsPressureButNeverBelowZero) {
    // In the initial array nothing near either king is attacked and d3 e3 f3 are covered by
    // 2, 2 and 3 white pieces: S = 7 against T = 0.
    auto start = startPosition();
    EXPECT_EQ(kingDanger(*start, WHITE), 0);
    EXPECT_EQ(kingDanger(*start, BLACK), 0);
    EXPECT_EQ(eval(*start), 0);

    // The corner position with h2 and h3 defended by three extra counts each: h3 is no longer
    // attacked more than defended and h2 now has spare defence.
    auto p = positionFromDiagram(CORNER, Rules::BUGHOUSE);
    p->attackCount[WHITE][sq("h2")] += 3;  // 4 defenders, no attacker: S = 4
    p->attackCount[WHITE][sq("h3")] += 3;  // d = 1 - 3 = -2: nothing
    // T: g2 1, g3 4, h1 6; max(6 - 4, 0) = 2.
    EXPECT_EQ(kingDanger(*p, WHITE), 10);
    p->attackCount[WHITE][sq("g1")] += 5;  // 6 defenders of an empty, unattacked square
    EXPECT_EQ(kingDanger(*p, WHITE), 0);
}

TEST_F(Eval, PoorKingSquaresNeedToBeWorseByMoreThanTen) {
    auto p = positionFromDiagram(CORNER, Rules::BUGHOUSE);
    ASSERT_EQ(kingDanger(*p, WHITE), 50);
    int32_t& g2 = pieceSquare[WHITE][KING][sq("g2")];
    const int32_t original = g2, h1 = pieceSquare[WHITE][KING][sq("h1")];
    // Without the g2 step: g3 3, h1 4, h3 4 + 1 + 3 = 8.
    g2 = h1 - 10;
    EXPECT_EQ(kingDanger(*p, WHITE), 40);
    g2 = h1 - 11;
    EXPECT_EQ(kingDanger(*p, WHITE), 50);
    g2 = original;
    // Only empty squares count as poor: a knight on g2 (which reaches nothing in the zone).
    EXPECT_EQ(kingDanger(*positionFromDiagram("7k/8/8/8/8/r7/6N1/7K[q] w", Rules::BUGHOUSE), WHITE), 40);
}

TEST_F(Eval, ZeroPieceSquareFactorSwitchesThePoorSquareStepOff) {
    evalWeights.defactor = 0;
    buildPieceSquareTables(evalWeights.defactor);
    auto p = positionFromDiagram(CORNER, Rules::BUGHOUSE);
    EXPECT_EQ(kingDanger(*p, WHITE), 40);
    // Black: g6 2, h6 4, h8 6.
    EXPECT_EQ(kingDanger(*p, BLACK), 30);
    evalWeights.defactor = saved.evalWeights.defactor;
    buildPieceSquareTables(evalWeights.defactor);
}

TEST_F(Eval, HandFactorFollowsTheValueInHand) {
    struct Case {
        const char* hand;
        int32_t factor;
    };
    const Case cases[] = {
        {"", 2},        {"P", 3},     {"N", 4},        {"PPPPPPP", 10}, {"QRB", 11},
        {"QQ", 11},     {"RRRR", 12}, {"QQP", 12},     {"QQQQ", 12},
    };
    for (const Case& c : cases) {
        auto p = positionFromDiagram(std::string("4k3/8/8/8/8/8/8/4K3[") + c.hand + "] w");
        EXPECT_EQ(handFactor(*p, WHITE), c.factor) << c.hand;
        EXPECT_EQ(handFactor(*p, BLACK), 2) << c.hand;
        std::string lower = c.hand;
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        auto b = positionFromDiagram("4k3/8/8/8/8/8/8/4K3[" + lower + "] w");
        EXPECT_EQ(handFactor(*b, BLACK), c.factor) << lower;
    }
    // The factor reads the current values: two queens worth 400 reach the cap.
    pieceValues.pieceValue[QUEEN] = 400;
    EXPECT_EQ(handFactor(*positionFromDiagram("4k3/8/8/8/8/8/8/4K3[QQ] w"), WHITE), 12);
}

TEST_F(Eval, BoardControlCountsFilesCToG) {
    struct Case {
        const char* diagram;
        int32_t control;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 0},
        // Rook: c1 d1 and its own king's e1 (b1 and the a-file do not count); the kings cancel.
        {"4k3/8/8/8/8/8/8/R3K3 w", 5 * 3},
        // Knight on h3: g1 f2 f4 g5.
        {"4k3/8/8/8/8/7N/8/4K3 w", 5 * 4},
        // Queen on d5: seven on the d-file, c5 e5 f5 g5, e4 f3 g2 c6, e6 f7 g8 c4.
        {"4k3/8/8/3q4/8/8/8/4K3 w", 5 * -19},
    };
    for (const Case& c : cases) EXPECT_EQ(boardControl(*positionFromDiagram(c.diagram)), c.control) << c.diagram;
    evalWeights.bcfactor = 3;
    EXPECT_EQ(boardControl(*positionFromDiagram("4k3/8/8/3q4/8/8/8/4K3 w")), 3 * -19);
}

TEST_F(Eval, HandTermsInBughouseOnly) {
    struct Case {
        const char* diagram;
        int32_t bonus;
        int32_t gaps;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3[RNP] w", 200 + 192 + 100, 200 + 192 + 100},
        {"4k3/8/8/8/8/8/8/4K3[RNP] b", 200 + 192 + 100, 0},
        // Queens and bishops earn nothing; black lacks only a knight.
        {"4k3/8/8/8/8/8/8/4K3[QBrp] w", -200 - 100, 192},
        // Several of a kind count once; both sides holding pawns cancel.
        {"4k3/8/8/8/8/8/8/4K3[PPPpn] w", 100 - 100 - 192, 200},
        {"4k3/8/8/8/8/8/8/4K3[PPPpn] b", 100 - 100 - 192, 200 + 192},
        {"4k3/8/8/8/8/8/8/4K3 w", 0, 200 + 192 + 100},
    };
    struct Mode {
        int32_t crazyhouse, sitting, saidGo;
    };
    const Mode modes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        auto p = positionFromDiagram(c.diagram, Rules::BUGHOUSE);
        for (const Mode& m : modes) {
            p->rules = m.crazyhouse ? Rules::CRAZYHOUSE : Rules::BUGHOUSE;
            partnerOutlook.partnerSitting = m.sitting;
            partnerOutlook.partnerSaidGo = m.saidGo;
            const bool on = m.crazyhouse == 0 && m.sitting == 0 && m.saidGo == 0;
            EXPECT_EQ(handPresenceBonus(*p), on ? c.bonus : 0) << c.diagram << " mode " << m.crazyhouse << m.sitting << m.saidGo;
            EXPECT_EQ(opponentHandGaps(*p), on ? c.gaps : 0) << c.diagram << " mode " << m.crazyhouse << m.sitting << m.saidGo;
        }
        // The bonus goes straight into the score, from the side to move's view.
        p->rules = Rules::CRAZYHOUSE;
        const int32_t without = eval(*p);
        bughouseWithoutPartnerRequests(*p);
        EXPECT_EQ(eval(*p) - without, p->sideToMove == WHITE ? c.bonus : -c.bonus) << c.diagram;
    }
}

// The side to move's score, less the two king-danger products.
int32_t withoutKingDanger(const Position& p) {
    const int32_t kings = kingDanger(p, BLACK) * handFactor(p, WHITE) - kingDanger(p, WHITE) * handFactor(p, BLACK);
    return eval(p) - (p.sideToMove == WHITE ? kings : -kings);
}

// Everything but king danger must read the same from the other side of the board.
void expectMirrorImage(const std::string& d, Rules rules) {
    auto p = positionFromDiagram(d, rules);
    auto f = positionFromDiagram(mirroredDiagram(d), rules);
    EXPECT_EQ(withoutKingDanger(*f), withoutKingDanger(*p)) << d << " / " << mirroredDiagram(d);
    EXPECT_EQ(f->material, -p->material) << d;
    EXPECT_EQ(f->pieceSquareSum, -p->pieceSquareSum) << d;
    EXPECT_EQ(boardControl(*f), -boardControl(*p)) << d;
    EXPECT_EQ(handPresenceBonus(*f), -handPresenceBonus(*p)) << d;
    EXPECT_EQ(opponentHandGaps(*f), opponentHandGaps(*p)) << d;
    EXPECT_EQ(handFactor(*f, BLACK), handFactor(*p, WHITE)) << d;
    EXPECT_EQ(handFactor(*f, WHITE), handFactor(*p, BLACK)) << d;
}

const char* const MIRROR_DIAGRAMS[] = {
    CORNER,
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R[Pn] w",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P2N2/P4PPP/R2Q1RK1[BNbp] b",
    "4k3/8/8/8/8/8/8/R3K3[RRNPq] w",
    "r4rk1/pp3ppp/2p5/4N3/3q4/6P1/PP3P1P/R2Q1RK1[NBppq] w",
};

TEST_F(Eval, MirrorImageAgreesOutsideTheKingZones) {
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE})
        for (const char* d : MIRROR_DIAGRAMS) expectMirrorImage(d, rules);
    EXPECT_NE(handPresenceBonus(*positionFromDiagram(MIRROR_DIAGRAMS[3], Rules::BUGHOUSE)), 0);
}

TEST_F(Eval, MirrorImageIsExactWhereTheKingZonesAgree) {
    // No square near either king is under pressure, so the whole score mirrors.
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        for (const char* d : {MIRROR_DIAGRAMS[1], MIRROR_DIAGRAMS[3]}) {
            auto p = positionFromDiagram(d, rules);
            auto f = positionFromDiagram(mirroredDiagram(d), rules);
            EXPECT_EQ(kingDanger(*f, BLACK), kingDanger(*p, WHITE)) << d;
            EXPECT_EQ(kingDanger(*f, WHITE), kingDanger(*p, BLACK)) << d;
            EXPECT_EQ(eval(*f), eval(*p)) << d;
            EXPECT_NE(eval(*p), 0) << d;
        }
    }
}

TEST_F(Eval, KingZonesAreReadLowestSquareFirstForBothColours) {
    // The mirror image of the corner example is visited g6 g7 g8 h6 h7 h8, that is g3 before
    // g2 and h3 before h1 in white's terms: g6 3, g7 4, h6 4 + 1 + 3 = 8, h8 8 + 2 + 1 = 11.
    auto p = positionFromDiagram(mirroredDiagram(CORNER), Rules::BUGHOUSE);
    EXPECT_EQ(kingDanger(*p, BLACK), 55);
    EXPECT_EQ(kingDanger(*positionFromDiagram(CORNER, Rules::BUGHOUSE), WHITE), 50);
}

TEST_F(Eval, RandomGamesTurnAndColourProperties) {
    int nonZero = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 23, 6, 100, [&](Position& p) {
            const int32_t v = eval(p);
            nonZero += v != 0;
            EXPECT_GE(kingDanger(p, WHITE), 0);
            EXPECT_GE(kingDanger(p, BLACK), 0);
            p.sideToMove = opposite(p.sideToMove);
            EXPECT_EQ(eval(p), -v) << "at ply " << p.ply;
            p.sideToMove = opposite(p.sideToMove);
            // Rebuilt from scratch, the position and its mirror image agree.
            if (p.ply % 10 == 5) expectMirrorImage(diagramOf(p), rules);
        });
    }
    EXPECT_GT(nonZero, 100);
}
