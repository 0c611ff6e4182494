// The drop-chess king terms: drop danger, pawn shelter, holes and the kings' square values,
// on small positions whose counts are worked out by hand.

#include <string>

#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "eval/king_drop.h"
#include "eval/king_safety.h"
#include "eval/king_shelter.h"
#include "eval/king_square.h"
#include "position/piece_square.h"
#include "support/diagram.h"
#include "support/drop_terms_fixture.h"
#include "support/mirror.h"
#include "support/random_games.h"

namespace {

class KingTerms : public DropTermsTest {};

struct DangerCase {
    const char* diagram;
    int32_t white, black;  // dropDanger of each king
};

// White's g1 zone is f1-h3 and black's g8 zone f6-h8; f6 g6 h6 are out of reach of the
// black king and nothing guards them.
const DangerCase DANGER_CASES[] = {
    // The white king and pawns guard every empty square of its zone.
    {"6k1/8/8/8/8/8/5PPP/6K1[n] w", 0, 3},
    // Each open black square: 1, a queen 4 and a pawn 1.
    {"6k1/8/8/8/8/8/5PPP/6K1[QPn] w", 0, 18},
    // A second piece of a kind adds nothing.
    {"6k1/8/8/8/8/8/5PPP/6K1[QQPPn] w", 0, 18},
    // The rook sees f1, so the king's guard there does not count: 1 and a knight 3.
    {"6k1/8/8/8/8/8/5PPP/r5K1[n] w", 4, 3},
    {"6k1/8/8/8/8/8/5PPP/r5K1[nn] w", 4, 3},
    // A pawn cannot land on the first rank.
    {"6k1/8/8/8/8/8/5PPP/r5K1[p] w", 1, 3},
    {"6k1/8/8/8/8/8/5PPP/r5K1[rbq] w", 1 + 2 + 2 + 4, 3},
    // The knight on d2 guards f1 as often as the rook attacks it: no safe square.
    {"6k1/8/8/8/8/8/3N1PPP/r5K1 w", 0, 3},
    // A second attacker, the knight on e3, outnumbers that guard.
    {"6k1/8/8/8/8/4n3/3N1PPP/r5K1 w", 1, 3},
    // An occupied square is never a landing square, however weak.
    {"6k1/8/8/8/8/8/5PPP/r4NK1[n] w", 0, 3},
};

TEST_F(KingTerms, DropDangerCountsSafeSquaresAndWhatCouldLandThere) {
    for (const DangerCase& c : DANGER_CASES) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(dropDanger(*p, WHITE), c.white) << c.diagram;
        EXPECT_EQ(dropDanger(*p, BLACK), c.black) << c.diagram;
        EXPECT_EQ(kingDropTerm(*p), c.black - c.white) << c.diagram;
        // Seen from the other side the kings swap.
        auto m = positionFromDiagram(mirroredDiagram(c.diagram));
        EXPECT_EQ(dropDanger(*m, BLACK), c.white) << c.diagram;
        EXPECT_EQ(dropDanger(*m, WHITE), c.black) << c.diagram;
        EXPECT_EQ(kingDropTerm(*m), -kingDropTerm(*p)) << c.diagram;
    }
}

TEST_F(KingTerms, DropDangerComesFromTheHandNotFromTheBoard) {
    // a1's zone is a1 a2 a3 b1 b2 b3: the king guards a2 b1 b2, and a3 b3 are open.
    struct Case {
        const char* diagram;
        int32_t danger;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/8/8/K7 w", 2},
        {"7k/8/8/8/8/8/8/K7[q] w", 2 * (1 + 4)},
        // Material far from the king changes nothing, however much there is.
        {"r6k/pppppppp/8/8/8/8/8/K7[q] w", 2 * (1 + 4)},
        // Every kind in hand: 1 + pawn 1 + rook 2 + knight 3 + bishop 2 + queen 4.
        {"7k/8/8/8/8/8/8/K7[prnbq] w", 2 * 13},
    };
    for (const Case& c : cases) EXPECT_EQ(dropDanger(*positionFromDiagram(c.diagram), WHITE), c.danger) << c.diagram;
}

struct ShelterCase {
    const char* diagram;
    int32_t whiteShelter, blackShelter, whiteHoles, blackHoles;
};

const ShelterCase SHELTER_CASES[] = {
    // A full wall: 2 + 2 + 2; nothing to guard.
    {"6k1/8/8/8/8/8/5PPP/6K1[n] w", 6, 0, 0, 0},
    // g3 counts 1; a pawn three ranks ahead counts nothing. A g-pawn gone forward leaves g2,
    // f3 and h3 for good; g3, behind g4, is still guarded by f2 and h2.
    {"6k1/8/8/8/8/6P1/5P1P/6K1[n] w", 5, 0, 3, 0},
    {"6k1/8/8/8/6P1/8/5P1P/6K1[n] w", 4, 0, 3, 0},
    // Without the g-pawn no pawn can come to g2, f3 or h3; g3 is still guarded by f2 and h2.
    {"6k1/8/8/8/8/8/5P1P/6K1[n] w", 4, 0, 3, 0},
    // Holes need something in the enemy hand.
    {"6k1/8/8/8/8/8/5P1P/6K1 w", 4, 0, 0, 0},
    {"6k1/8/8/8/8/8/5P1P/6K1[p] w", 4, 0, 3, 0},
    // Pawns beside a square can never guard it: f2 g2 h2 and g3 are holes.
    {"6k1/8/8/8/8/5P1P/8/6K1[n] w", 2, 0, 4, 0},
    // The edge: only the g and h files; enemy pawns shelter nothing.
    {"6k1/8/8/8/8/8/6Pp/7K[n] w", 2, 0, 1, 0},
    // A king on the far rank has squares ahead only where a pawn cannot land.
    {"8/6K1/8/8/8/8/8/k7[p] w", 0, 0, 0, 0},
    {"8/6K1/8/8/8/8/8/k7[n] w", 0, 0, 3, 0},
    // Black: f7 2, g6 1, h7 2; g7, f6 and h6 are holes and white holds a bishop.
    {"6k1/5p1p/6p1/8/8/8/8/6K1[B] w", 0, 5, 0, 3},
    // A full wall can still guard every square behind it.
    {"6k1/4pppp/8/8/8/8/8/6K1[B] w", 0, 6, 0, 0},
};

TEST_F(KingTerms, ShelterAndHolesInFrontOfTheKing) {
    for (const ShelterCase& c : SHELTER_CASES) {
        auto p = positionFromDiagram(c.diagram);
        EXPECT_EQ(pawnShelter(*p, WHITE), c.whiteShelter) << c.diagram;
        EXPECT_EQ(pawnShelter(*p, BLACK), c.blackShelter) << c.diagram;
        EXPECT_EQ(kingHoles(*p, WHITE), c.whiteHoles) << c.diagram;
        EXPECT_EQ(kingHoles(*p, BLACK), c.blackHoles) << c.diagram;
        EXPECT_EQ(kingShelterTerm(*p), c.whiteShelter - c.blackShelter) << c.diagram;
        EXPECT_EQ(kingHolesTerm(*p), c.blackHoles - c.whiteHoles) << c.diagram;
        auto m = positionFromDiagram(mirroredDiagram(c.diagram));
        EXPECT_EQ(pawnShelter(*m, BLACK), c.whiteShelter) << c.diagram;
        EXPECT_EQ(kingHoles(*m, BLACK), c.whiteHoles) << c.diagram;
        EXPECT_EQ(kingShelterTerm(*m), -kingShelterTerm(*p)) << c.diagram;
        EXPECT_EQ(kingHolesTerm(*m), -kingHolesTerm(*p)) << c.diagram;
    }
}

TEST_F(KingTerms, KingSquareTermReadsBothKingsEntries) {
    // With the factor 3: a king on g1 or g8 reads 2 x 3, one on e4 -35 x 3.
    ASSERT_EQ(evalWeights.defactor, 3);
    EXPECT_EQ(kingSquareTerm(*positionFromDiagram("6k1/8/8/8/8/8/8/6K1 w")), 0);
    EXPECT_EQ(kingSquareTerm(*positionFromDiagram("6k1/8/8/8/4K3/8/8/8 w")), -105 - 6);
    EXPECT_EQ(kingSquareTerm(*positionFromDiagram("8/8/8/8/4k3/8/8/6K1 w")), 6 + 105);
}

TEST_F(KingTerms, EachWeightScalesItsFeatureInTheScore) {
    evalWeights.kingdrop = evalWeights.kingshelter = evalWeights.kingholes = evalWeights.kingpsq = 0;
    auto p = positionFromDiagram("7k/6pp/8/8/8/5P1P/8/r5K1[QPn] w");
    const int32_t classic = eval(*p);
    EXPECT_EQ(kingSafety(*p), 0);
    const int32_t drop = kingDropTerm(*p), shelter = kingShelterTerm(*p), holes = kingHolesTerm(*p),
                  square = kingSquareTerm(*p);
    // Every feature is non-zero here, so a term read in another's place shows.
    ASSERT_NE(drop, 0);
    ASSERT_NE(shelter, 0);
    ASSERT_NE(holes, 0);
    ASSERT_NE(square, 0);
    evalWeights.kingdrop = 7;
    evalWeights.kingshelter = -3;
    evalWeights.kingholes = 11;
    evalWeights.kingpsq = 2;
    const int32_t added = 7 * drop - 3 * shelter + 11 * holes + 2 * square;
    EXPECT_EQ(kingSafety(*p), added);
    EXPECT_EQ(eval(*p), classic + added);
    p->setSideToMove(BLACK);
    EXPECT_EQ(eval(*p), -(classic + added));
    // The features themselves do not depend on the weights.
    EXPECT_EQ(kingDropTerm(*p), drop);
    EXPECT_EQ(kingHolesTerm(*p), holes);
}

// The classic score, term by term, without the king terms.
int32_t classicEval(const Position& p) {
    const int32_t white = p.material + p.pieceSquareSum + kingDanger(p, BLACK) * handFactor(p, WHITE) -
                          kingDanger(p, WHITE) * handFactor(p, BLACK) + handPresenceBonus(p) + boardControl(p);
    return p.sideToMove == WHITE ? white : -white;
}

TEST_F(KingTerms, RandomGamesMirrorAndStayClassicAtWeightZero) {
    int nonZero[4] = {};
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 41, 6, 100, [&](Position& p) {
            evalWeights.kingdrop = evalWeights.kingshelter = evalWeights.kingholes = evalWeights.kingpsq = 0;
            EXPECT_EQ(eval(p), classicEval(p)) << "at ply " << p.ply;
            const int32_t features[4] = {kingDropTerm(p), kingShelterTerm(p), kingHolesTerm(p), kingSquareTerm(p)};
            for (int i = 0; i < 4; ++i) nonZero[i] += features[i] != 0;
            EXPECT_GE(dropDanger(p, WHITE), 0);
            EXPECT_GE(kingHoles(p, BLACK), 0);
            if (p.ply % 7 == 3) {
                // Rebuilt from its mirror image, every feature negates.
                auto m = positionFromDiagram(mirroredDiagram(diagramOf(p)), rules);
                EXPECT_EQ(kingDropTerm(*m), -features[0]) << diagramOf(p);
                EXPECT_EQ(kingShelterTerm(*m), -features[1]) << diagramOf(p);
                EXPECT_EQ(kingHolesTerm(*m), -features[2]) << diagramOf(p);
                EXPECT_EQ(kingSquareTerm(*m), -features[3]) << diagramOf(p);
            }
        });
    }
    for (int i = 0; i < 4; ++i) EXPECT_GT(nonZero[i], 50) << "feature " << i;
}

} // namespace
