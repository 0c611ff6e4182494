// The evaluation's terms for drop chess: pieces in hand, the tempo and the checks a hand
// holds, each a feature from white's view that the evaluation scales by its weight.

#include <string>

#include <gtest/gtest.h>

#include "eval/drop_check_squares.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "eval/hand_count.h"
#include "eval/tempo.h"
#include "movegen/generate.h"
#include "position/attacks.h"
#include "support/diagram.h"
#include "support/drop_terms_fixture.h"
#include "support/mirror.h"
#include "support/random_games.h"

namespace {

class DropGameTerms : public DropTermsTest {};

void setWeights(int32_t hand, int32_t tempo, int32_t checks) {
    evalWeights.handbonus = hand;
    evalWeights.tempo = tempo;
    evalWeights.dropchecks = checks;
}

// The evaluation as it stands without the drop-game terms, from the side to move's view.
int32_t classicEval(const Position& p) {
    const int32_t white = p.material + p.pieceSquareSum + kingDanger(p, BLACK) * handFactor(p, WHITE) -
                          kingDanger(p, WHITE) * handFactor(p, BLACK) + handPresenceBonus(p) + boardControl(p);
    return p.sideToMove == WHITE ? white : -white;
}

// Whether a piece of the colour and type on `from` attacks `to`, by walking the board.
bool reaches(const Position& p, Colour colour, PieceType type, int from, int to) {
    struct Step {
        int file, rank;
    };
    const Step straight[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const Step diagonal[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const Step jumps[] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    const int f = fileOf(from), r = rankOf(from);
    auto onBoard = [](int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; };
    auto slide = [&](const Step(&steps)[4]) {
        for (const Step& d : steps)
            for (int file = f + d.file, rank = r + d.rank; onBoard(file, rank); file += d.file, rank += d.rank) {
                const int s = makeSquare(file, rank);
                if (s == to) return true;
                if (p.board[s] != EMPTY) break;
            }
        return false;
    };
    switch (type) {
    case PAWN: {
        const int ahead = r + (colour == WHITE ? 1 : -1);
        return rankOf(to) == ahead && (fileOf(to) == f - 1 || fileOf(to) == f + 1);
    }
    case KNIGHT:
        for (const Step& d : jumps)
            if (onBoard(f + d.file, r + d.rank) && makeSquare(f + d.file, r + d.rank) == to) return true;
        return false;
    case BISHOP: return slide(diagonal);
    case ROOK: return slide(straight);
    case QUEEN: return slide(straight) || slide(diagonal);
    default: return false;
    }
}

// Every empty square where a held piece may go and would attack the enemy king, found by
// walking; safe squares judged by the attack counts.
int32_t dropCheckSquaresByWalking(const Position& p, Colour colour) {
    const Colour enemy = opposite(colour);
    int32_t safe = 0;
    for (int s = 0; s < 64; ++s) {
        if (p.board[s] != EMPTY || p.attackCount[enemy][s] > p.attackCount[colour][s]) continue;
        bool checks = false;
        for (PieceType t = PAWN; t <= QUEEN; ++t)
            checks |= p.holdings[colour][t] > 0 && (t != PAWN || (rankOf(s) > 0 && rankOf(s) < 7)) &&
                      reaches(p, colour, t, s, p.kingSquare[enemy]);
        safe += checks;
    }
    return safe;
}

void expectFeaturesNegateInTheMirror(const std::string& d, Rules rules) {
    auto p = positionFromDiagram(d, rules);
    auto m = positionFromDiagram(mirroredDiagram(d), rules);
    EXPECT_EQ(handTerm(*m), -handTerm(*p)) << d;
    EXPECT_EQ(tempoTerm(*m), -tempoTerm(*p)) << d;
    EXPECT_EQ(dropChecksTerm(*m), -dropChecksTerm(*p)) << d;
    EXPECT_EQ(safeDropCheckSquares(*m, BLACK), safeDropCheckSquares(*p, WHITE)) << d;
}

struct Case {
    const char* diagram;
    int32_t hand, checks;
};

const Case CASES[] = {
    {"4k3/8/8/8/8/8/8/4K3 w", 0, 0},
    // Knight checks from c7 d6 f6 g7, none of them near the king.
    {"4k3/8/8/8/8/8/8/4K3[N] w", 1, 4},
    // Twenty queen checks; the five beside the king are his alone.
    {"4k3/8/8/8/8/8/8/4K3[Q] w", 1, 15},
    {"4k3/8/8/8/8/8/8/4K3[RB] w", 2, 15},
    {"4k3/8/8/8/8/8/8/4K3[R] w", 1, 10},
    {"4k3/8/8/8/8/8/8/4K3[B] w", 1, 5},
    // A pawn drop on d7 is covered by the rook; f7 only by the king.
    {"4k3/8/8/8/8/8/8/3RK3[P] w", 1, 1},
    // A pawn cannot be dropped on the first rank to check a king on the second.
    {"8/8/8/8/8/8/4k3/K7[PPP] w", 3, 0},
    // The rook on a8 ends the line and guards b8 to d8: g8 h8 e6 to e2 for white; the
    // knight's four squares round e1 for black.
    {"r3k3/8/8/8/8/8/8/4K3[Rn] w", 0, 7 - 4},
    // Both queens: eleven safe squares and the knight's four for white, fifteen for black.
    {"r3k3/8/8/8/8/8/8/4K3[QRBNPPqp] b", 4, 15 - 15},
};

} // namespace

TEST_F(DropGameTerms, FeaturesOfHandWorkedPositions) {
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        for (const Case& c : CASES) {
            auto p = positionFromDiagram(c.diagram, rules);
            EXPECT_EQ(handTerm(*p), c.hand) << c.diagram;
            EXPECT_EQ(dropChecksTerm(*p), c.checks) << c.diagram;
            EXPECT_EQ(dropChecksTerm(*p), dropCheckSquaresByWalking(*p, WHITE) - dropCheckSquaresByWalking(*p, BLACK))
                << c.diagram;
            EXPECT_EQ(tempoTerm(*p), p->sideToMove == WHITE ? 1 : -1) << c.diagram;
            expectFeaturesNegateInTheMirror(c.diagram, rules);
        }
    }
}

TEST_F(DropGameTerms, BlackChecksCountAgainstWhite) {
    // White's queen: b8 c8 d8, f8 g8 h8, e7 to e2, d7 c6 b5 a4, f7 g6 h5 are 19, less the
    // eight the king or the rook guards (a4 from along the a-file); the knight adds c7 d6 f6
    // g7, the pawns nothing new.
    auto p = positionFromDiagram("r3k3/8/8/8/8/8/8/4K3[QRBNPPqp] b");
    EXPECT_EQ(safeDropCheckSquares(*p, WHITE), 15);
    // Black's queen: d1 c1 b1 a1, f1 g1 h1, e2 to e7, d2 c3 b4 a5, f2 g3 h4 are 20; d1 d2 e2 f2
    // f1 are the king's; the pawn adds nothing that the queen lacks.
    EXPECT_EQ(safeDropCheckSquares(*p, BLACK), 15);
}

TEST_F(DropGameTerms, WeightsScaleTheirFeaturesAndZeroIsTheClassicEvaluation) {
    struct Weights {
        int32_t hand, tempo, checks;
    };
    const Weights weights[] = {{0, 0, 0}, {35, 0, 0}, {0, 40, 0}, {0, 0, 9}, {-20, 7, 3}};
    int differing = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 71, 5, 90, [&](Position& p) {
            setWeights(0, 0, 0);
            const int32_t classic = eval(p);
            EXPECT_EQ(classic, classicEval(p)) << diagramOf(p);
            const int32_t sign = p.sideToMove == WHITE ? 1 : -1;
            for (const Weights& w : weights) {
                setWeights(w.hand, w.tempo, w.checks);
                const int32_t added = w.hand * handTerm(p) + w.tempo * tempoTerm(p) + w.checks * dropChecksTerm(p);
                EXPECT_EQ(eval(p), classic + sign * added) << diagramOf(p);
                differing += eval(p) != classic;
                // The tempo goes to whichever side moves, so turning the board over is no
                // longer an exact negation.
                p.sideToMove = opposite(p.sideToMove);
                EXPECT_EQ(eval(p), -(classic + sign * added) + 2 * w.tempo) << diagramOf(p);
                p.sideToMove = opposite(p.sideToMove);
            }
        });
    }
    EXPECT_GT(differing, 100);
}

TEST_F(DropGameTerms, DropChecksAgreeWithAWalkOverTheBoardAndMirrorInRandomGames) {
    int withChecks = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 29, 6, 120, [&](Position& p) {
            for (Colour c = WHITE; c <= BLACK; ++c) {
                const int32_t n = safeDropCheckSquares(p, c);
                EXPECT_EQ(n, dropCheckSquaresByWalking(p, c)) << diagramOf(p) << " colour " << c;
                withChecks += n > 0;
            }
            if (p.ply % 7 == 3) expectFeaturesNegateInTheMirror(diagramOf(p), rules);
        });
    }
    EXPECT_GT(withChecks, 50);
}
