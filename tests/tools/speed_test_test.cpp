// The speed test replays board A of a game file, then counts and times three benchmarks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/speed_test.h"
#include "tools/tool_run.h"

namespace {

// Without a closing line feed, as the tests compare the whole output with it.
const std::string USAGE = "Usage:\nquorvanel speedtest <input file>";

// The count and the rate need separate labels because the evaluation is "eval()" in one and "eval"
// in the other.
struct Benchmark {
    std::string heading, label, rateLabel;
};

// In the order of the output; checkReports also picks the number of rounds by index.
const std::vector<Benchmark> BENCHMARKS = {
    {"\n\n Game stored, starting makeUnmake speed test ... \n", "make/unmake", "make/unmake"},
    {"\n\n starting eval() speed test ... \n", "eval()", "eval"},
    {"\n\n starting MoveGen speed test ... \n", "MoveGen", "MoveGen"},
};

// Checks the three benchmark reports that follow the replay text and returns their rates.
std::vector<int64_t> checkReports(const std::string& output, const std::string& replay, int64_t storedMoves) {
    std::vector<int64_t> rates;
    EXPECT_EQ(output.compare(0, replay.size(), replay), 0) << output;
    // The position moves past each piece as it is matched, so stray text between two pieces fails
    // the next comparison.
    size_t at = replay.size();
    for (size_t i = 0; i < BENCHMARKS.size(); ++i) {
        const Benchmark& b = BENCHMARKS[i];
        EXPECT_EQ(output.compare(at, b.heading.size(), b.heading), 0) << output.substr(at);
        at += b.heading.size();
        // Make/unmake runs half as many rounds as the others: 4 stored moves give 160000, then
        // 320000 for each of the other two.
        const int64_t count = storedMoves * (i == 0 ? 40000 : 80000);
        const std::string countText = std::to_string(count) + " " + b.label + " at ";
        EXPECT_EQ(output.compare(at, countText.size(), countText), 0) << output.substr(at);
        at += countText.size();
        size_t digits = 0;
        // The rate depends on the machine, so it is parsed instead of compared, and digits tells
        // how far to move on.
        const int64_t rate = std::stoll(output.substr(at), &digits);
        at += digits;
        const std::string tail = " " + b.rateLabel + " per second. \n";
        EXPECT_EQ(output.compare(at, tail.size(), tail), 0) << output.substr(at);
        at += tail.size();
        // Milliseconds are the unit: the rate is a whole number of thousands.
        EXPECT_EQ(rate % 1000, 0);
        // The rate is zero exactly when nothing was counted, as for a game without moves.
        EXPECT_EQ(rate > 0, count > 0) << b.label;
        rates.push_back(rate);
    }
    // Nothing may follow the third report.
    EXPECT_EQ(at, output.size()) << output.substr(at);
    return rates;
}

}  // namespace

TEST(SpeedTest, CountsAreTheStoredMovesTimesTheRounds) {
    struct Case {
        const char* name;
        std::string game;
        std::string replay;  // after the opening line
        int64_t storedMoves;
    };
    // Stored moves are single moves of either side on board A: e4, e5, Nf3 and Nc6 make 4. An
    // illegal move ends the replay, so Nc6 after Ke3 is not stored. Running out of text keeps what
    // was read, which leaves 3 in the third case.
    const std::vector<Case> cases = {
        {"board B skipped, the result ends the replay",
         "[Event \"x\"]\n1A. e4 1B. d4 1a. e5 1b. d5 2A. Nf3 {a\ncomment} 2a. Nc6 1-0\n", "1.e4 e5 2.Nf3 Nc6 ", 4},
        {"an illegal move keeps the moves before it", "1A. e4 1a. e5 2A. Ke3 2a. Nc6\n",
         "1.e4 e5 2.Illegal move in file: Ke3\n", 2},
        {"the file gives out", "1A. d4 1a. d5 2A. c4\n", "1.d4 d5 2.c4   EOF \n\n", 3},
        {"no move at all", "[Event \"nothing\"] {at all}\n", "  EOF \n\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool({"speedtest", "game.bgpn"}, {{"game.bgpn", c.game}});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        checkReports(run.output, "starting speedtest on file game.bgpn\n" + c.replay, c.storedMoves);
        // The opening line bypasses the log; the replay and the reports are logged.
        EXPECT_EQ(run.log.find("starting speedtest"), std::string::npos);
        EXPECT_NE(run.log.find(c.replay), std::string::npos) << run.log;
    }
}

TEST(SpeedTest, UsageAndMissingFile) {
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"speedtest"}, USAGE},
        {{"speedtest", "a.bgpn", "b.bgpn"}, USAGE},
        {{"speedtest", "nosuch.bgpn"}, "failed to open file nosuch.bgpn for speedtest\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.output, c.output);
        // The status is 0 even for a wrong call or a missing file, so only the output tells these
        // apart from a good run.
        EXPECT_EQ(run.status, 0);
    }
}

TEST(SpeedTest, RateOfARunTooShortForTheClockIsALowerBound) {
    const struct {
        int64_t count, elapsedMs, rate;
    } cases[] = {
        {80000, 0, 80000000}, {80000, 1, 80000000}, {80000, 3, 26666000}, {0, 0, 0}, {95920000, 0, 95920000000},
    };
    // An elapsed time of 0 gives the same rate as 1 ms. The division comes before the scaling:
    // 80000 / 3 is 26666, times 1000 is 26666000, which keeps rates at whole thousands. The last
    // case needs more than 32 bits.
    for (const auto& c : cases) EXPECT_EQ(ratePerSecond(c.count, c.elapsedMs), c.rate) << c.count << " " << c.elapsedMs;
}
