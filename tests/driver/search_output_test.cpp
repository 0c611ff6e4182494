// Thinking lines, the end-of-search report, the summary and the status lines, character
// by character.

#include <string>
#include <vector>

#include <memory>

#include <gtest/gtest.h>

#include "driver/search_output.h"
#include "driver/status_line.h"
#include "eval/eval_breakdown.h"
#include "io/clock.h"
#include "notation/fen.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "support/stdout_capture.h"
#include "search/search_thread.h"

namespace {

// Checks what the engine prints while it searches, when a search ends and when it is asked for
// status, by comparing captured standard output with exact strings. The tests fill the main
// search's fields and the global mode flags by hand instead of running a search. A fixture builds
// a principal variation from one fixed line of ten plies, places the search's start a chosen time
// in the past and captures the text. Flags, clocks and the decisive ply are globals, so the
// fixture puts the modes and that ply back after each test.
const char* const LINE = "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3 d7d6";

struct Output : testing::Test {
    std::unique_ptr<Position> start = startPosition();

    // The game and search positions begin as copies of the same start, so a test can later compare
    // hash keys to see that printing left the search position as it was. Iteration 5 and 1234
    // searches are the figures that recur in the expected lines.
    void SetUp() override {
        prepareSearch();
        gamePosition = *start;
        searchPosition = *start;
        mainSearch().currentIteration = 5;
        mainSearch().searches = 1234;
    }
    // A stop flag left set would turn the next test's thinking line into an end-of-search report,
    // and a decisive ply left set would keep its old value.
    void TearDown() override {
        gameModes.xboardMode = gameModes.analyzeMode = searchControl.stopSearch = 0;
        decisivePly = 0;
    }

    // The first `moves` moves of LINE as the principal variation.
    void variation(int moves) {
        // LINE has ten moves, so `moves` must lie between 0 and 10; a larger count would index
        // past the parsed list.
        const std::vector<Move> all = parseLine();
        mainSearch().pvLength[0] = moves;
        for (int i = 0; i < moves; ++i) mainSearch().pvMoves[0][i] = all[size_t(i)];
    }
    // Each move is parsed in the position its predecessors lead to, so it has to be made before
    // the next word is read. The moves are made on a copy and `start` keeps its position.
    std::vector<Move> parseLine() {
        std::vector<Move> moves;
        const auto pCopy = std::make_unique<Position>(*start);  // too big for the stack
        Position& p = *pCopy;
        for (const std::string& w : splitWords(LINE)) {
            moves.push_back(parseTestMove(p, w));
            p.makeMove(moves.back());
        }
        return moves;
    }
    // Hundredths of a second between the search's start and the next thinking line.
    int64_t agoHundredths = 0;
    // Only stores the age; `thinking` turns it into a start time on each attempt, measured from
    // the clock just read.
    void startedAgo(int64_t t) { agoHundredths = t; }

    // Runs `call` after `setup` has set the clocks from the time just read, again until no
    // millisecond passed in between, so that a loaded machine cannot shift what a line shows.
    template <class Setup, class Call>
    static std::string onTime(Setup setup, Call call) {
        std::string out;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int64_t now = nowMs();
            setup(now);
            EXPECT_TRUE(beginStdoutCapture());
            call();
            out = endStdoutCapture();
            if (nowMs() == now) break;
        }
        return out;
    }
    std::string thinking(int32_t score) {
        // The extra 5 ms put the start in the middle of a hundredth: an age of 16 becomes 165 ms,
        // which still reads as 16 when cut to hundredths.
        return onTime([&](int64_t now) { searchStartMs = now - agoHundredths * 10 - 5; },
                      [&] { printThinking(score); });
    }
    // The evaluation terms after the variation's first `moves` moves.
    std::string termsAfter(int moves) {
        const auto pCopy = std::make_unique<Position>(*start);  // too big for the stack
        Position& p = *pCopy;
        const std::vector<Move> all = parseLine();
        for (int i = 0; i < moves; ++i) p.makeMove(all[size_t(i)]);
        char text[EVAL_BREAKDOWN_SIZE];
        evalBreakdown(p, text);
        return text;
    }
};

}  // namespace

TEST_F(Output, ConsoleLinesKeepTheirColumns) {
    variation(2);
    startedAgo(50);
    // Room is kept for nine moves of five characters each, so two moves are followed by 35 blanks.
    // With nine moves the line ends in " .." instead.
    EXPECT_EQ(thinking(37), "  5      37     50     1234 e2e4 e7e5 " + std::string(7 * 5, ' ') + "\n");
    variation(9);
    startedAgo(123);
    EXPECT_EQ(thinking(-8), "  5      -8    123     1234 e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3  ..\n");
    // A tenth move is never shown.
    variation(10);
    startedAgo(123);
    EXPECT_EQ(thinking(-8), "  5      -8    123     1234 e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3  ..\n");
    EXPECT_EQ(searchPosition.hashKey, start->hashKey) << "the variation is taken back";
}

// Interfaces read an analysis score as the mover's, as in play, and flip it themselves.
TEST_F(Output, AnalysisShowsTheMoversViewAndOverwritesEarlyLines) {
    gameModes.analyzeMode = 1;
    variation(1);
    startedAgo(0);
    // In analysis a line appears even at 0 hundredths, but it ends in a carriage return so that
    // the next one overwrites it; by 20 hundredths it ends in a newline.
    EXPECT_EQ(thinking(20), "  5      20      0     1234 e2e4 " + std::string(8 * 5, ' ') + "\r");
    startedAgo(20);
    EXPECT_EQ(thinking(20), "  5      20     20     1234 e2e4 " + std::string(8 * 5, ' ') + "\n");
    gamePosition.setSideToMove(BLACK);
    startedAgo(20);
    EXPECT_EQ(thinking(20), "  5      20     20     1234 e2e4 " + std::string(8 * 5, ' ') + "\n");
    gameModes.xboardMode = 1;
    EXPECT_EQ(thinking(-234), "5 -234 20 1234 e2e4 \n");
}

// Mates in the protocol's form: 100000 + N moves, -100000 - N when mated; N from a line
// that ends in mate, else from the score.
TEST_F(Output, MatesAreShownAsMovesBeyondOneHundredThousand) {
    // Without a mate in the line, N is (30000 - |score|) / 10 cut to a whole number: 29960 gives
    // 4, and 20001 gives 999 from 999.9. A score of 20000 is still an ordinary one. In the second
    // case 29600 alone would give 40, but the line mates after one move, so 1 is shown.
    const struct {
        const char* fen;
        const char* line;
        int32_t score;
        const char* shown;
    } cases[] = {
        {"6rk/6pp/8/8/8/8/8/K7[N] w - - 0 1", "N@f7", 29990, "100001"},
        // The line proves a mate in one although the score counts further (hand gaps).
        {"6rk/6pp/8/8/8/8/8/K7[N] w - - 0 1", "N@f7", 29600, "100001"},
        {"k7/8/1K6/8/8/8/8/8[Q] b - - 0 1", "a8b8 Q@b7", -29990, "-100001"},
        // A line that does not reach the mate: the score's count.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", "e2e4", 29960, "100004"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", "e2e4", -29970, "-100003"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", "e2e4", 20001, "100999"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", "e2e4", 20000, "20000"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", "e2e4", -20000, "-20000"},
    };
    gameModes.xboardMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.line);
        ASSERT_EQ(readFen(*start, c.fen, Rules::CRAZYHOUSE), 0);
        // All three positions must agree, since the variation is replayed from the search position
        // and its hash key is compared with `start` afterwards.
        gamePosition = searchPosition = *start;
        const auto p = std::make_unique<Position>(*start);  // too big for the stack
        mainSearch().pvLength[0] = 0;
        for (const std::string& w : splitWords(c.line)) {
            // pvLength[0] serves as the write index and is raised only after the move has been
            // made, so both statements refer to the same entry.
            mainSearch().pvMoves[0][mainSearch().pvLength[0]] = parseTestMove(*p, w);
            p->makeMove(mainSearch().pvMoves[0][mainSearch().pvLength[0]++]);
        }
        startedAgo(40);
        EXPECT_EQ(thinking(c.score), "5 " + std::string(c.shown) + " 40 1234 " + c.line + " \n");
        EXPECT_EQ(searchPosition.hashKey, start->hashKey) << "the variation is taken back";
    }
}

TEST_F(Output, NothingBeforeTwoHundredthsOutsideAnalysis) {
    variation(1);
    // 7 is a marker no real clock reading here would produce, so finding it again shows that a
    // suppressed line leaves both times alone.
    lastOutputMs = lastStatusMs = 7;
    startedAgo(1);
    EXPECT_EQ(thinking(5), "");
    EXPECT_EQ(lastOutputMs, 7);
    EXPECT_EQ(lastStatusMs, 7);
    startedAgo(2);
    EXPECT_NE(thinking(5), "");
    EXPECT_GE(lastOutputMs, searchStartMs);
    EXPECT_EQ(lastStatusMs, lastOutputMs);
}

TEST_F(Output, XboardLinesWaitForSixteenHundredths) {
    gameModes.xboardMode = 1;
    variation(2);
    startedAgo(15);
    EXPECT_EQ(thinking(37), "");
    startedAgo(16);
    EXPECT_EQ(thinking(37), "5 37 16 1234 e2e4 e7e5 \n");
}

TEST_F(Output, TheEndOfASearchWhispersTheMood) {
    // Scores on both sides of each limit: above 500, above 140, above -140 and above -500, each
    // limit itself falling into the lower mood. So 140 is still ":-|" while -140 is already ":-(".
    // Only the two outer moods mark a decisive ply.
    const struct {
        int32_t score;
        bool xboard;
        const char* mood;
        int32_t decisive;  // the ply that becomes decisive, signed by the side it favours
    } cases[] = {
        {600, true, ":-))", 1}, {501, false, ":-))", 1}, {500, true, ":-)", 0}, {141, true, ":-)", 0},
        {140, true, ":-|", 0},  {-139, true, ":-|", 0},  {-140, true, ":-(", 0}, {-499, true, ":-(", 0},
        {-500, true, ":-((", -1}, {-20000, false, ":-((", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        gameModes.xboardMode = c.xboard;
        searchControl.stopSearch = 1;
        decisivePly = 0;
        variation(3);
        startedAgo(40);
        // On a console the prefix is missing and just the variation and its evaluation terms
        // remain.
        const std::string whisper = c.xboard ? std::string("tellics whisper ") + c.mood + "  5: " : "";
        EXPECT_EQ(thinking(c.score), "\n\n" + whisper + "e2e4 e7e5 g1f3 " + termsAfter(3) + "\n");
        EXPECT_EQ(decisivePly, c.decisive * gamePosition.ply);
    }
    // Once set, the decisive ply stays.
    decisivePly = 17;
    thinking(900);
    EXPECT_EQ(decisivePly, 17);
}

TEST_F(Output, AMateIsAnnouncedOnAServerOnly) {
    searchControl.stopSearch = 1;
    variation(3);
    startedAgo(40);
    gameModes.xboardMode = 1;
    // The count is (30000 - 29945) / 10, cut from 5.5 to 5. At 29950 nothing is announced, so the
    // very short mates pass in silence.
    EXPECT_EQ(thinking(29945), "\ntellics kibitz Mate in 5 moves or less ! \n");
    EXPECT_EQ(thinking(20001), "\ntellics kibitz Mate in 999 moves or less ! \n");
    EXPECT_EQ(thinking(29950), "");
    gameModes.xboardMode = 0;
    EXPECT_EQ(thinking(29945), "");
    // Mate scores lie far beyond 500, yet they leave the decisive ply unset.
    EXPECT_EQ(decisivePly, 0);
}

TEST_F(Output, BughouseSearchesAreSilent) {
    gamePosition.rules = Rules::BUGHOUSE;
    variation(3);
    for (int xboard : {0, 1})
        for (int stop : {0, 1}) {
            gameModes.xboardMode = xboard;
            searchControl.stopSearch = stop;
            // 40 hundredths is past the waiting time of both modes, and 600 would mark a decisive
            // ply in crazyhouse, so the silence can only come from the bughouse rules.
            startedAgo(40);
            EXPECT_EQ(thinking(600), "");
        }
    EXPECT_EQ(decisivePly, 0);
}

TEST_F(Output, TheSummaryHasItsFixedForm) {
    mainSearch().currentIteration = 9;
    mainSearch().searches = 40099;
    mainSearch().quiesces = 4142;
    mainSearch().ttHits = 7527;
    // A quarter of the table's entries written is reported as 25 percent full.
    mainSearch().ttWrites = int64_t(ttEntries) / 4;
    // The fraction is cut, not rounded: 1500.9 is shown as 1500. The time used is the end minus
    // the start, 1017 - 1000 = 17, and the fply shown is one less than the iteration, 8 for 9.
    searchControl.timeAllotment = 1500.9;
    searchStartMs = 1000;
    searchEndMs = 1017;
    ASSERT_TRUE(beginStdoutCapture());
    sendSearchSummary(parseLine()[1], -17);
    EXPECT_EQ(endStdoutCapture(),
              "\nFound move: e7e5 -17 fply: 8  searches: 40099 quiesces: 4142 \n"
              "            T-hits: 7527 T-full: 25 (percent)\n"
              "Time      : Time Alloc: 1500 Clock Ticks Used (in Thousands): 17\n\n\n");
    ASSERT_TRUE(beginStdoutCapture());
    sendSearchSummary(parseLine()[0], 0);
    // The first 26 characters reach just past the score, enough to show that zero carries a plus
    // sign.
    EXPECT_EQ(endStdoutCapture().substr(0, 26), "\nFound move: e2e4 +0 fply:");
}

TEST_F(Output, StatusLinesReportTheRootMove) {
    mainSearch().plyMoves[0].moves[0] = parseLine()[0];
    // A move with the NO_MOVE bits set ends the root list; with the index on it there is no move
    // to report and the status stays empty.
    mainSearch().plyMoves[0].moves[1] = parseLine()[0] | NO_MOVE;
    mainSearch().searches = 777;
    mainSearch().currentIteration = 6;
    // The added entry keeps the percentage at 10: a tenth of the table, itself cut to a whole
    // number, could otherwise come out as 9.
    mainSearch().ttWrites = int64_t(ttEntries) / 10 + 1;
    gameModes.xboardMode = 1;
    mainSearch().rootMoveIndex = 0;
    const auto startedAgo2500 = [](int64_t now) { searchStartMs = now - 2505; };
    EXPECT_EQ(onTime(startedAgo2500, printStatus), "stat01: 250 777 6 0 100 e2e4 \n");
    mainSearch().rootMoveIndex = 1;  // past the last root move
    EXPECT_EQ(onTime(startedAgo2500, printStatus), "");

    // On a console: at most every four seconds, and only once the search has reported late.
    gameModes.xboardMode = 0;
    mainSearch().rootMoveIndex = 0;
    const struct {
        int64_t lastStatusAgo;
        bool shown;
    } cases[] = {{4000, false}, {4001, true}, {9800, false}};
    // The last status is 4000, 4001 or 9800 ms old in a search begun 10000 ms ago. The first is
    // not yet over four seconds old. The last is old enough, but it came only 200 ms after the
    // start, too early in the search to count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastStatusAgo);
        int64_t shownAt = 0;
        const std::string out = onTime(
            [&](int64_t now) {
                shownAt = now;
                searchStartMs = now - 10000;
                // Output 5000 ms ago explains the 500 in the expected line: the console status
                // counts hundredths from the last output, not from the search's start, which would
                // give 1000.
                lastOutputMs = now - 5000;
                lastStatusMs = now - c.lastStatusAgo;
            },
            printStatus);
        if (c.shown) {
            EXPECT_EQ(out, std::string(13, ' ') + "  500      777  searching: e2e4 ..   ( HT: 10 percent )\r");
            // A status that was shown also renews its own time, from which the next four seconds
            // are counted.
            EXPECT_GE(lastStatusMs, shownAt);
        } else {
            EXPECT_EQ(out, "");
        }
    }
}
