// The evaluation as a fixed part plus weighted features: the list must account for every
// point of eval(), and each feature must read the same from the other side of the board.

#include <cctype>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "eval/eval.h"
#include "eval/eval_breakdown.h"
#include "eval/eval_settings.h"
#include "eval/eval_terms.h"
#include "notation/fen.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"
#include "support/state_snapshot.h"

namespace {

class EvalTerms : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        saved = takeSnapshot();
        partnerOutlook.partnerSitting = partnerOutlook.partnerSaidGo = 0;
    }
    void TearDown() override {
        restoreSnapshot(saved);
        buildPieceSquareTables(evalWeights.defactor);
    }
    StateSnapshot saved;
};

// Positions reached in the engine's own crazyhouse games, both sides to move, two of them
// with a promoted queen on the board.
const char* const GAME_FENS[] = {
    "Q~2b2nr/p1q2kpp/2pp1n2/8/8/8/PPPnBPPP/4KB1R[RRPPqbnpp] w K - 0 32",
    "Q~2bk1nr/p1q2Ppp/2pp1n2/8/8/8/PPPnBPPP/4KB1R[RRPPqbnp] b K - 0 31",
    "r1b1k2r/pppp1ppp/8/8/2P1PP2/4Kq2/PP2NNqP/RN6[BBNPrbpp] w kq - 0 24",
    "r3k2r/pppq1ppp/2n5/3pPb2/5B2/PQn1P3/P2K1PPP/n4BNR[Brpp] w kq - 0 12",
    "rk4N1/1p1b2Bp/pQnp4/3NpR2/2P1P3/3Pp1PK/PP2B2P/1R6[RPPPqbn] w - - 1 39",
    "r1bqk2r/pppp1ppp/8/2b1B3/2P1P3/2N2P2/PP1K1pPP/RN1Q1B1R[Nnp] b kq - 1 13",
    "r2qk2r/ppp2ppp/2n5/3pPb2/5B2/PQn1P3/P4PPP/R3KBNR[BPnp] b KQkq - 1 9",
    "r2k1r2/1pN2q2/1ppP1pp1/3p1N2/3P1bB1/1NPB4/PP3PPP/R3K2R[qbnpp] b KQ - 0 30",
};

std::unique_ptr<Position> fromFen(const std::string& fen, Rules rules) {
    auto p = startPosition(rules);
    EXPECT_EQ(readFen(*p, fen.c_str(), rules), 0) << fen;
    return p;
}

int32_t sumOfTerms(const Position& p) {
    int32_t white = fixedEvalPart(p);
    for (const EvalTerm& term : evalTerms()) white += *term.weight * term.feature(p);
    return p.sideToMove == WHITE ? white : -white;
}

char swapCase(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return char(std::isupper(u) ? std::tolower(u) : std::toupper(u));
}

// The colour mirror of a FEN: ranks in reverse order, colours, hands, turn and rights swapped.
std::string mirrored(const std::string& fen) {
    const size_t bracket = fen.find('['), close = fen.find(']');
    const std::string board = fen.substr(0, bracket);
    std::string out;
    for (size_t end = board.size();;) {
        const size_t slash = board.rfind('/', end - 1);
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        for (char c : board.substr(start, end - start)) out += swapCase(c);
        if (slash == std::string::npos) break;
        out += '/';
        end = slash;
    }
    out += '[';
    for (char c : fen.substr(bracket + 1, close - bracket - 1)) out += swapCase(c);
    out += ']';
    const std::string rest = fen.substr(close + 2);
    out += rest[0] == 'w' ? " b " : " w ";
    for (char c : rest.substr(2, rest.find(' ', 2) - 2)) out += c == '-' ? c : swapCase(c);
    return out + " - 0 1";
}

}  // namespace

TEST_F(EvalTerms, GamePositionsAreTheFixedPartPlusEveryWeightedFeature) {
    for (int weights = 0; weights < 2; ++weights) {
        if (weights == 1) {
            // Other weights move eval() and the sum alike (values are summed as a FEN is read).
            pieceValues.pieceValue[ROOK] = 230;
            pieceValues.pieceValue[QUEEN] = 410;
            pieceValues.pieceValue[PAWN] = 90;
            evalWeights.nkfactor = 7;
            evalWeights.bcfactor = 2;
            evalWeights.defactor = 4;
            buildPieceSquareTables(evalWeights.defactor);
        }
        for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE})
            for (const char* fen : GAME_FENS) {
                auto p = fromFen(fen, rules);
                EXPECT_EQ(eval(*p), sumOfTerms(*p)) << fen << " weights " << weights;
                p->setSideToMove(opposite(p->sideToMove));
                EXPECT_EQ(eval(*p), sumOfTerms(*p)) << fen << " turned, weights " << weights;
            }
    }
}

TEST_F(EvalTerms, RandomGamesDecomposeExactly) {
    int withHands = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE})
        playRandomGames(rules, 41, 6, 90, [&](Position& p) {
            EXPECT_EQ(eval(p), sumOfTerms(p)) << "at ply " << p.ply;
            withHands += fixedEvalPart(p) != 100 * materialCount(p, PAWN);
        });
    // Bughouse hands bring the presence bonus into the fixed part.
    EXPECT_GT(withHands, 0);
}

TEST_F(EvalTerms, MaterialCountsCapturesOnceInCrazyhouse) {
    struct Case {
        const char* fen;
        PieceType type;
        int32_t crazyhouse, bughouse;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3[NN] w - - 0 1", KNIGHT, 1, 2},
        {"4k3/8/8/8/8/8/3n4/4K3[N] w - - 0 1", KNIGHT, 0, 0},
        {"4k3/8/8/8/8/8/8/R3K3[Rrr] w - - 0 1", ROOK, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3[qq] b - - 0 1", QUEEN, -1, -2},
        // A promoted queen counts at its gain over the pawn it was.
        {"Q~7/8/8/8/8/8/7k/4K3[P] w - - 0 1", QUEEN, 1, 1},
        {"Q~7/8/8/8/8/8/7k/4K3[P] w - - 0 1", PAWN, 0, 1},
        {"4k3/8/8/8/8/8/8/b~3K3[p] w - - 0 1", BISHOP, -1, -1},
        {"4k3/8/8/8/8/8/8/b~3K3[p] w - - 0 1", PAWN, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(materialCount(*fromFen(c.fen, Rules::CRAZYHOUSE), c.type), c.crazyhouse) << c.fen;
        EXPECT_EQ(materialCount(*fromFen(c.fen, Rules::BUGHOUSE), c.type), c.bughouse) << c.fen;
    }
}

TEST_F(EvalTerms, FeaturesNegateForTheColourMirror) {
    int nonZero = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE})
        for (const char* fen : GAME_FENS) {
            auto p = fromFen(fen, rules);
            auto m = fromFen(mirrored(fen), rules);
            for (const EvalTerm& term : evalTerms()) {
                // The king zones are walked lowest square first, which the mirror reverses.
                if (std::string(term.name) == "nkfactor") continue;
                EXPECT_EQ(term.feature(*m), -term.feature(*p)) << term.name << " " << fen;
                nonZero += term.feature(*p) != 0;
            }
            EXPECT_EQ(fixedEvalPart(*m), -fixedEvalPart(*p)) << fen;
        }
    EXPECT_GT(nonZero, 20);
}

TEST_F(EvalTerms, HandComputedFeatures) {
    // The corner position: black's rook on a3 and queen in hand against the bare king.
    auto p = fromFen("7k/8/8/8/8/r7/8/7K[q] w - - 0 1", Rules::BUGHOUSE);
    int32_t kingFeature = 0, control = 0, rooks = 0, queens = 0, development = 0;
    for (const EvalTerm& term : evalTerms()) {
        const std::string name = term.name;
        if (name == "nkfactor") kingFeature = term.feature(*p);
        if (name == "bcfactor") control = term.feature(*p);
        if (name == "rvalue") rooks = term.feature(*p);
        if (name == "qvalue") queens = term.feature(*p);
        if (name == "defactor") development = term.feature(*p);
    }
    // Pressure 7 on black's king times white's empty hand (2), less 10 on white's times 6.
    EXPECT_EQ(kingFeature, 7 * 2 - 10 * 6);
    EXPECT_EQ(control, 2 - 5 - 2);
    EXPECT_EQ(rooks, -1);
    EXPECT_EQ(queens, -1);
    // Kings on h1 and h8 stand on their source value 1 each.
    EXPECT_EQ(development, 0);
    auto pawns = fromFen("4k3/8/8/8/8/8/6P1/4K3[] w - - 0 1", Rules::BUGHOUSE);
    for (const EvalTerm& term : evalTerms()) {
        if (std::string(term.name) != "defactor") continue;
        EXPECT_EQ(term.feature(*pawns), 8);  // the g2 pawn
    }
}

namespace {

int32_t extraWeight = 0, otherWeight = 0;
int32_t toMove(const Position& p) { return p.sideToMove == WHITE ? 1 : -1; }
int32_t three(const Position&) { return 3; }

}  // namespace

TEST_F(EvalTerms, BreakdownNamesEveryOtherTermWhoseWeightIsNotZero) {
    std::vector<EvalTerm> terms(evalTerms().begin(), evalTerms().end());
    terms.push_back({"tempo", &extraWeight, toMove, false});
    terms.push_back({"space", &otherWeight, three, false});
    auto p = fromFen(GAME_FENS[3], Rules::CRAZYHOUSE);
    char classic[EVAL_BREAKDOWN_SIZE], text[EVAL_BREAKDOWN_SIZE];
    struct Case {
        Colour engine;
        int32_t tempo, space;
        const char* tail;
    };
    const Case cases[] = {
        {WHITE, 0, 0, ")"},
        {BLACK, 0, 0, ")"},
        {WHITE, 30, 0, "tempo: +30 )"},
        {BLACK, 30, 0, "tempo: -30 )"},
        {WHITE, 0, -4, "space: -12 )"},
        {BLACK, 30, 5, "tempo: -30 space: -15 )"},
    };
    for (const Case& c : cases) {
        p->setEngineColour(c.engine);
        extraWeight = c.tempo;
        otherWeight = c.space;
        evalBreakdown(*p, classic);
        evalBreakdownOf(*p, terms, text);
        const std::string prefix(classic, std::string(classic).size() - 1);
        EXPECT_EQ(std::string(text), prefix + c.tail) << c.tempo << " " << c.space;
        EXPECT_EQ(std::string(classic).substr(0, 4), "(M: ");
    }
    extraWeight = otherWeight = 0;
}
