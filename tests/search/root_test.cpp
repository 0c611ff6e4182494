// The root search: what it plays, when it stops, and what it reuses from the table.

#include <map>
#include <sstream>
#include <string>

#include <memory>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "notation/notation.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "support/search_report.h"
#include "support/stdout_capture.h"
#include "search/search_thread.h"

namespace {

std::string text(Move m) {
    char t[MOVE_TEXT_SIZE];
    moveToText(m, t);
    return t;
}

// "fply: N" of the search summary, or -1 without one.
int reportedDepth(const std::string& output) {
    const size_t at = output.find(" fply: ");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + 7));
}

struct RootSearch : testing::Test {
    void TearDown() override {
        searchParams.searchDepthLimit = 0;
    }
};

}  // namespace

// The engine plays both sides from a won position: it must announce a mate and deliver it.
// The search ends at the first mate it finds, which need not be the shortest.
TEST_F(RootSearch, MatesAreFoundAndPlayedOut) {
    const struct {
        const char* name;
        const char* diagram;
        int mateIn;
        int promiseAtMost;
    } cases[] = {
        {"mate in one on the board", "6k1/5ppp/8/8/8/8/8/R5K1 w", 1, 1},
        {"mate in one by a drop", "6k1/5ppp/8/8/8/8/8/6K1[Q] w", 1, 1},
        {"mate in two by drops", "6k1/5p1p/6p1/8/8/8/5PPP/6K1[QR] w", 2, 3},
        {"mate in three by drops", "6k1/5p1p/6p1/8/8/8/5PPP/6K1[QN] w", 3, 5},
        {"black mates in two", "6k1/5ppp/8/8/8/6P1/5P1P/6K1[qr] b", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        const auto boardCopy = std::make_unique<Position>(*positionFromDiagram(c.diagram));  // too big for the stack
        Position& board = *boardCopy;
        const RootResult first = searchRootOn(board, 0);
        ASSERT_GT(first.score, MATE_THRESHOLD) << first.output;
        const int promised = (MATE_SCORE - first.score) / 10;
        EXPECT_GE(promised, c.mateIn);
        EXPECT_LE(promised, c.promiseAtMost);
        // A decided score ends the search after the iteration that found it.
        EXPECT_LE(reportedDepth(first.output), 8) << first.output;
        Move move = first.move;
        int moves = 0;
        for (bool winnerToMove = true; !isMate(board) && moves <= 8; winnerToMove = !winnerToMove) {
            ASSERT_TRUE(isLegalMove(board, move)) << text(move);
            board.makeMove(move);
            moves += winnerToMove;
            if (!isMate(board)) move = searchRootOn(board, 0).move;
        }
        EXPECT_TRUE(isMate(board));
        EXPECT_LE(moves, promised) << "mated after " << moves << " moves of the winner";
    }
}

TEST_F(RootSearch, DepthLimitRunsTheIterationsBeforeIt) {
    // "sd 1" still searches one iteration, so that a searched move is played.
    const struct {
        int32_t limit;
        int finished;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("sd " + std::to_string(c.limit));
        prepareSearch();
        const auto p = startPosition();
        const RootResult r = searchRootOn(*p, c.limit);
        EXPECT_EQ(mainSearch().currentIteration, c.finished + 1);
        EXPECT_EQ(reportedDepth(r.output), c.finished);
        EXPECT_EQ(searchControl.timeAllotment, UNLIMITED_MS);
        const auto checkCopy = std::make_unique<Position>(*p);  // too big for the stack
        Position& check = *checkCopy;
        EXPECT_TRUE(isLegalMove(check, r.move)) << text(r.move);
        EXPECT_GT(mainSearch().searches, 0);
    }
}

TEST_F(RootSearch, AStopBeforeTheFirstIterationStillLeavesALegalMove) {
    prepareSearch();
    const auto p = startPosition();
    // A limit that stops the search before its first iteration.
    const RootResult r = searchRootOn(*p, -1);
    const auto checkCopy = std::make_unique<Position>(*p);  // too big for the stack
    Position& check = *checkCopy;
    EXPECT_TRUE(isLegalMove(check, r.move)) << std::hex << r.move;
    EXPECT_EQ(mainSearch().searches, 0);
    EXPECT_NE(r.output.find("Found move: " + text(r.move) + " "), std::string::npos) << r.output;
}

TEST_F(RootSearch, ASingleLegalMoveIsPlayedWithoutSearchInCrazyhouseOnly) {
    // Taking the checking knight is the only move.
    const char* diagram = "4k3/8/8/8/8/8/5nPP/4B1RK w";
    prepareSearch();
    RootResult r = searchRootOn(*positionFromDiagram(diagram), 0);
    EXPECT_EQ(text(r.move), "e1f2");
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(mainSearch().searches, 0);

    // Bughouse searches it, for the partner's sake, and stops after one iteration.
    prepareSearch();
    r = searchRootOn(*positionFromDiagram(diagram, Rules::BUGHOUSE), 0);
    EXPECT_EQ(text(r.move), "e1f2");
    EXPECT_GT(mainSearch().searches, 0);
    // The summary reports the iterations before the one the search stopped in.
    EXPECT_EQ(mainSearch().currentIteration, 1);
    EXPECT_EQ(reportedDepth(r.output), 0);
}

TEST_F(RootSearch, AnExactRootEntryIsReusedAndTheSearchGoesOnFromIt) {
    prepareSearch();
    const auto p = startPosition();
    const auto rootCopy = std::make_unique<Position>(*p);  // too big for the stack
    Position& root = *rootCopy;
    const Move d2d4 = parseTestMove(root, "d2d4");
    ttStore(root, 20, d2d4, 35, -INFINITE_SCORE, INFINITE_SCORE);
    const RootResult r = searchRootOn(*p, 8);
    EXPECT_EQ(r.output.rfind("  6      35      0       0  d2d4 <already searched>\n", 0), 0u) << r.output;
    EXPECT_EQ(reportedDepth(r.output), 7) << "iterations 6 and 7 only";
}

TEST_F(RootSearch, ARootEntryIsIgnoredUnlessExactWithALegalMove) {
    const struct {
        const char* name;
        Move move;
        int32_t alpha, beta;
    } cases[] = {
        {"a lower bound", makeMoveWord(sq("d2"), sq("d4"), PAWN), -INFINITE_SCORE, 0},
        {"a move of another position", makeMoveWord(sq("d3"), sq("d4"), PAWN), -INFINITE_SCORE, INFINITE_SCORE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        const auto p = startPosition();
        const auto rootCopy = std::make_unique<Position>(*p);  // too big for the stack
        Position& root = *rootCopy;
        ttStore(root, 20, c.move, 35, c.alpha, c.beta);
        const RootResult r = searchRootOn(*p, 3);
        EXPECT_EQ(r.output.find("<already searched>"), std::string::npos) << r.output;
        EXPECT_EQ(reportedDepth(r.output), 2);
    }
}

// Analysis goes on past a decided score; a lost position doubles the allotment at every
// iteration from the sixth on. The thinking lines tell each iteration's score.
TEST_F(RootSearch, ALostPositionDoublesTheAllotmentFromIterationSix) {
    prepareSearch();
    searchParams.timerule = 0;  // the doublings belong to the rule of old
    gameModes.analyzeMode = 1;
    // Black is mated in three whatever it plays.
    const RootResult r = searchRootOn(*positionFromDiagram("6k1/5ppp/8/8/8/8/8/R5K1[QQ] b"), 9);
    gameModes.analyzeMode = 0;
    EXPECT_LT(r.score, -MATE_THRESHOLD);
    EXPECT_EQ(mainSearch().currentIteration, 9);
    EXPECT_EQ(r.output.find("Found move"), std::string::npos) << "no summary in analysis";

    // Analysis shows the mover's view, black's here, and a mate as -100000 less its moves.
    std::map<int, int32_t> lastScore;
    std::string line;
    for (char c : r.output + "\n") {
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (isThinkingLine(line)) {
            std::istringstream in(line);
            int iteration;
            int32_t shown;
            in >> iteration >> shown;
            lastScore[iteration] = shown;
        }
        line.clear();
    }
    // Iteration 9 doubles too before the depth limit stops it.
    double expected = UNLIMITED_MS;
    for (int iteration = 6; iteration <= 9; ++iteration) {
        ASSERT_TRUE(lastScore.count(iteration - 1)) << r.output;
        if (lastScore[iteration - 1] <= -10000) expected *= 2;
    }
    EXPECT_GT(expected, UNLIMITED_MS);
    EXPECT_EQ(searchControl.timeAllotment, expected);
}

TEST_F(RootSearch, TheSummaryReportsTheSearch) {
    prepareSearch();
    const RootResult r = searchRootOn(*startPosition(), 4);
    const std::string found = "\nFound move: " + text(r.move) + " " + (r.score >= 0 ? "+" : "") +
                              std::to_string(r.score) + " fply: 3  searches: " + std::to_string(mainSearch().searches) +
                              " quiesces: " + std::to_string(mainSearch().quiesces) + " \n            T-hits: " +
                              std::to_string(mainSearch().ttHits) + " T-full: " + std::to_string(mainSearch().ttWrites * 100 / int64_t(ttEntries)) +
                              " (percent)\nTime      : Time Alloc: 100000000 Clock Ticks Used (in Thousands): ";
    const size_t at = r.output.find(found);
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string rest = r.output.substr(at + found.size());
    ASSERT_GE(rest.size(), 4u);
    EXPECT_EQ(rest.substr(rest.size() - 3), "\n\n\n");
    EXPECT_EQ(std::to_string(std::stoll(rest)) + "\n\n\n", rest);
}

TEST_F(RootSearch, ThinkAnswersASingleMoveSilentlyAndAgesTheHistory) {
    prepareSearch();
    gamePosition = *positionFromDiagram("4k3/8/8/8/8/8/5nPP/4B1RK w");
    gamePosition.setEngineColour(WHITE);
    mainSearch().historyCount[10][PAWN][WHITE][0] = 14;
    Move move = NO_MOVE;
    ASSERT_TRUE(beginStdoutCapture());
    think(move);
    EXPECT_EQ(endStdoutCapture(), "");
    EXPECT_EQ(text(move), "e1f2");
    EXPECT_EQ(mainSearch().searches, 0);
    EXPECT_EQ(mainSearch().historyCount[10][PAWN][WHITE][0], 2u);
}
