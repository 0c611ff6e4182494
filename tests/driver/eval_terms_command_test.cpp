// The evalterms report: one line per weighted term, the fixed part, the score and whether
// the position is quiet, for the game position as the interface set it up.

#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "driver/ping.h"
#include "driver/session.h"
#include "eval/eval.h"
#include "eval/eval_terms.h"
#include "eval/eval_terms_report.h"
#include "notation/fen.h"
#include "support/command_fixture.h"

namespace {

struct EvalTermsCommand : InProcessEngineTest {
    void SetUp() override {
        InProcessEngineTest::SetUp();
        session.variantAwaited = 0;
        pendingPongs.count = 0;
        run("variant crazyhouse\nforce");
    }
};

struct Report {
    std::vector<std::string> names;
    std::map<std::string, std::pair<long, long>> terms;  // weight, feature
    std::map<std::string, long> values;                  // fixed, eval, quiet
};

Report parse(const std::string& text) {
    Report r;
    std::istringstream in(text);
    std::string word;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        words >> word;
        if (word == "term") {
            std::string name;
            long weight = 0, feature = 0;
            words >> name >> weight >> feature;
            r.names.push_back(name);
            r.terms[name] = {weight, feature};
        } else if (word == "fixed" || word == "eval" || word == "quiet") {
            words >> r.values[word];
        }
    }
    return r;
}

}  // namespace

TEST_F(EvalTermsCommand, ReportsEveryTermAndAddsUpToTheScore) {
    const char* const fens[] = {
        "r3k2r/pppq1ppp/2n5/3pPb2/5B2/PQn1P3/P2K1PPP/n4BNR[Brpp] w kq - 0 12",
        "r2k1r2/1pN2q2/1ppP1pp1/3p1N2/3P1bB1/1NPB4/PP3PPP/R3K2R[qbnpp] b KQ - 0 30",
    };
    for (const char* fen : fens) {
        const Report r = parse(run(std::string("setboard ") + fen + "\nevalterms"));
        std::vector<std::string> expected;
        long white = r.values.at("fixed");
        for (const EvalTerm& term : evalTerms()) {
            expected.push_back(term.name);
            EXPECT_EQ(r.terms.at(term.name).first, *term.weight) << term.name;
            EXPECT_EQ(r.terms.at(term.name).second, term.feature(gamePosition)) << term.name;
            white += r.terms.at(term.name).first * r.terms.at(term.name).second;
        }
        EXPECT_EQ(r.names, expected);
        EXPECT_EQ(r.values.at("eval"), eval(gamePosition)) << fen;
        EXPECT_EQ(r.values.at("eval"), gamePosition.sideToMove == WHITE ? white : -white) << fen;
        EXPECT_EQ(r.values.at("fixed"), fixedEvalPart(gamePosition)) << fen;
        EXPECT_EQ(r.values.count("quiet"), 1u);
    }
    // A weight changed by command is what the next report shows.
    const Report changed = parse(run("nkfactor 9\nevalterms"));
    EXPECT_EQ(changed.terms.at("nkfactor").first, 9);
}

TEST_F(EvalTermsCommand, QuietMeansNoCheckAndNoCaptureThatWins) {
    const struct {
        const char* fen;
        bool quiet;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", true},
        // Pawns facing each other, each defended: taking loses the pawn back for a pawn.
        {"4k3/8/2p5/3p4/4P3/5P2/8/4K3[] w - - 0 1", true},
        // The same with d5 undefended.
        {"4k3/8/8/3p4/4P3/5P2/8/4K3[] w - - 0 1", false},
        // A knight takes a defended queen.
        {"4k3/8/4p3/3q4/8/4N3/8/4K3[] w - - 0 1", false},
        // In check, with nothing to take.
        {"4k3/8/8/8/8/8/8/r3K3[] w - - 0 1", false},
        // The rook a rank higher gives no check.
        {"4k3/8/8/8/8/8/r7/4K3[] w - - 0 1", true},
    };
    for (const auto& c : cases) {
        const Report r = parse(run(std::string("setboard ") + c.fen + "\nevalterms"));
        EXPECT_EQ(r.values.at("quiet"), c.quiet ? 1 : 0) << c.fen;
        EXPECT_EQ(isQuiet(gamePosition), c.quiet) << c.fen;
    }
}
