// The perft and perftsuite modes, run as the real program.

#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// The status stays -1 when the run could not be set up, timed out or never printed the table
// message, so a test expecting 0 or 1 fails.
struct ProgramRun {
    std::vector<std::string> lines;  // what follows the start-up output
    int status = -1;
};

// Start-up ends with the table message and a blank line; the mode's output follows.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& caseFile = "") {
    EngineProcess engine;
    ProgramRun run;
    if (!makeEngineDirectory(engine)) return run;
    // The case file must be in place before the program starts, since it is opened by a name
    // relative to the run's directory.
    if (!caseFile.empty() && !writeWholeFile(engine.directory + "/cases.tsv", caseFile)) return run;
    std::vector<std::string> all;
    // Output is drained before the wait: a child blocked on a full pipe would never exit.
    if (!startEngine(engine, arguments) || !readAllOutput(engine, 60000, all) || !waitForEngineExit(engine, 5000))
        return run;
    auto created = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("Created ", 0) == 0; });
    EXPECT_NE(created, all.end());
    // Both the table message and a line after it must exist before created[1] is read. With
    // nothing further, created + 2 is the end and lines stays empty.
    if (created == all.end() || created + 1 == all.end()) return run;
    EXPECT_EQ(created[1], "");
    run.lines.assign(created + 2, all.end());
    // An exit code exists only after a normal exit; death by a signal gives -1.
    run.status = WIFEXITED(engine.status) ? WEXITSTATUS(engine.status) : -1;
    return run;
}

// The twenty first moves in text order, four characters each. The list serves both as the expected
// order of a divide and as the divide field of suite cases.
const char* const START_DIVIDE =
    "a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g1f3 g1h3 g2g3 g2g4 h2h3 h2h4";

// Empty parts are kept, and a text without the separator comes back as a single part.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

TEST(PerftTool, DivideIsSortedAndSumsUp) {
    const ProgramRun run = runProgram({"perft", "2"});
    ASSERT_EQ(run.status, 0);
    // Twenty moves, a blank line and the total. The assertion guards the indexing below.
    ASSERT_EQ(run.lines.size(), 22u);
    std::vector<std::string> moves;
    for (size_t i = 0; i < 20; ++i) {
        // The move fills the first four characters. Each first move leaves 20 replies, hence the
        // total of 20 * 20 = 400.
        EXPECT_EQ(run.lines[i].substr(4), ": 20") << run.lines[i];
        moves.push_back(run.lines[i].substr(0, 4));
    }
    EXPECT_EQ(moves, splitOn(START_DIVIDE, ' '));
    EXPECT_EQ(run.lines[20], "");
    EXPECT_EQ(run.lines[21], "Nodes searched: 400");
}

TEST(PerftTool, Totals) {
    struct Case {
        std::vector<std::string> arguments;
        std::string last;
    };
    // Depth 0 counts the position itself. At depth 3 no drop can occur yet, as the earliest
    // capture is the third move. The two counts after d8d5 differ by the pawn drops: 29 board
    // moves plus 33 empty squares on ranks 2 to 7 make 62. After e2e4 the queen in black's hand
    // counts for black, 20 + 32 = 52; after e7e5 white is to move and has only its 29 board moves.
    const Case cases[] = {
        {{"perft", "0"}, "Nodes searched: 1"},
        {{"perft", "3"}, "Nodes searched: 8902"},
        // After 1.e4 d5 2.exd5 white holds a pawn: the drops join in at once.
        {{"perft", "1", "e2e4", "d7d5", "e4d5", "d8d5"}, "Nodes searched: 62"},
        // The same line in algebraic notation.
        {{"perft", "1", "e4", "d5", "exd5", "Qxd5"}, "Nodes searched: 62"},
        // A queen in hand adds a drop on each of the 32 empty squares.
        {{"perft", "1", "-bughouse", "-holding", "[Q] []"}, "Nodes searched: 52"},
        {{"perft", "1", "-bughouse", "-holding", "[] [q]", "e2e4"}, "Nodes searched: 52"},
        {{"perft", "1", "-bughouse", "-holding", "[] [q]", "e2e4", "e7e5"}, "Nodes searched: 29"},
        // In bughouse a capture does not fill the hand.
        {{"perft", "1", "-bughouse", "e2e4", "d7d5", "e4d5", "d8d5"}, "Nodes searched: 29"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[1];
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), c.last) << c.arguments.back();
    }
}

TEST(PerftTool, Refusals) {
    struct Case {
        std::vector<std::string> arguments;
        std::string reply;
    };
    const std::string usage = "Usage: quorvanel perft DEPTH [-bughouse] [-holding \"[..] [..]\"] [MOVE ...]";
    // A bad depth or option brings the usage text, while a bad move or hand is quoted back. Moves
    // are checked in turn, so e2e4 passes and the reply names e2e5. P@e4 fails because the
    // starting hands are empty.
    const Case cases[] = {
        {{"perft"}, usage},
        {{"perft", "two"}, usage},
        {{"perft", "-1"}, usage},
        {{"perft", "99"}, usage},
        {{"perft", "1", "-fast"}, usage},
        {{"perft", "2", "e2e4", "e2e5"}, "Illegal move in line: e2e5"},
        {{"perft", "2", "P@e4"}, "Illegal move in line: P@e4"},
        {{"perft", "2", "e7e8x"}, "Illegal move in line: e7e8x"},
        {{"perft", "1", "-bughouse", "-holding", "[QK] []"}, "Bad holdings: [QK] []"},
        {{"perft", "1", "-holding", "[Q] []"}, "-holding needs -bughouse: in crazyhouse the hands follow from the moves"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.back();
        // Comparing the whole output also shows that no node count follows a refusal.
        EXPECT_EQ(run.lines, std::vector<std::string>{c.reply}) << c.arguments.back();
    }
}

TEST(PerftSuite, ReportsEachFailureAndASummary) {
    const std::string header = "id\tvariant\tmoves\tholdings\tdepth\tnodes\tdivide1\n";
    // a2a5 is no legal move, so it is reported as missing, and the stated count of 21 disagrees as
    // well.
    std::string dividePlusOne = std::string(START_DIVIDE) + " a2a5";
    // Cutting five characters removes " h2h4". The count of 20 still agrees, so this case fails on
    // its move list alone.
    std::string divideMinusOne = std::string(START_DIVIDE).substr(0, std::string(START_DIVIDE).size() - 5);
    const std::string file = header +
        "zh000-d2\tcrazyhouse\t\t-\t2\t400\t" + START_DIVIDE + "\n" +                  // passes
        "zh000-d1\tcrazyhouse\t\t-\t1\t21\t" + dividePlusOne + "\n" +                   // line 3
        "zh000-x1\tcrazyhouse\t\t-\t1\t20\t" + divideMinusOne + "\n" +                  // line 4
        "broken\tcrazyhouse\t-\t1\t20\n" +                                             // line 5
        "zh009-d1\tcrazyhouse\te2e4 e2e4\t-\t1\t20\t" + START_DIVIDE + "\n" +          // line 6
        "bh001-d1\tbughouse\t\t[Q] []\t1\t52\t" + START_DIVIDE + "\n" +                // line 7
        "bh002-d1\tbughouse\t\t[Q] [K]\t1\t52\t" + START_DIVIDE + "\n" +               // line 8
        "zh010-d3\tchess\t\t-\t3\t8902\t" + START_DIVIDE + "\n";                       // line 9
    const ProgramRun run = runProgram({"perftsuite", "cases.tsv"}, file);
    EXPECT_EQ(run.status, 1);
    // Seven failures and the summary: a passing case prints nothing.
    ASSERT_EQ(run.lines.size(), 8u);
    EXPECT_EQ(run.lines[0], "FAIL zh000-d1: expected 21, found 20 missing: a2a5 extra:");
    EXPECT_EQ(run.lines[1], "FAIL zh000-x1: expected 20, found 20 missing: extra: h2h4");
    EXPECT_EQ(run.lines[2], "FAIL line 5: malformed case (expected 7 tab-separated fields)");
    // After the first e2e4 black is to move and e2 is empty, so the second one is refused.
    EXPECT_EQ(run.lines[3], "FAIL zh009-d1 (line 6): illegal move e2e4");
    // The queen drops are extra to a divide list that only has the board moves.
    EXPECT_EQ(run.lines[4].rfind("FAIL bh001-d1: expected 52, found 52 missing: extra: Q@a3 ", 0), 0u);
    EXPECT_EQ(run.lines[5], "FAIL bh002-d1 (line 8): bad holdings [Q] [K]");
    EXPECT_EQ(run.lines[6], "FAIL line 9: malformed case (unknown variant)");
    // The total adds up the cases that were actually counted, failed ones included: 400 + 20 + 20
    // + 52 = 492. The four refused cases add nothing. The elapsed time varies, so only the text
    // before it is compared.
    EXPECT_EQ(run.lines[7].rfind("perft: 1 passed, 7 failed, 492 nodes in ", 0), 0u) << run.lines[7];
}

TEST(PerftSuite, ExitStatusAndDepthLimit) {
    const std::string header = "id\tvariant\tmoves\tholdings\tdepth\tnodes\tdivide1\n";
    // The depth 3 case states 9999 where the true count is 8902, so it fails whenever it is run.
    const std::string good = header + "a-d1\tcrazyhouse\t\t-\t1\t20\t" + START_DIVIDE + "\n" +
                             "a-d3\tcrazyhouse\t\t-\t3\t9999\t" + START_DIVIDE + "\n";
    const ProgramRun limited = runProgram({"perftsuite", "cases.tsv", "2"}, good);
    // With a limit of 2 the depth 3 case is left out and counts as neither passed nor failed.
    EXPECT_EQ(limited.status, 0);
    ASSERT_EQ(limited.lines.size(), 1u);
    EXPECT_EQ(limited.lines[0].rfind("perft: 1 passed, 0 failed, 20 nodes in ", 0), 0u) << limited.lines[0];

    const ProgramRun failing = runProgram({"perftsuite", "cases.tsv"}, good);
    EXPECT_EQ(failing.status, 1);
    ASSERT_EQ(failing.lines.size(), 2u);
    // The divide list is right here, so the line ends after the counts, with no missing or extra
    // part.
    EXPECT_EQ(failing.lines[0], "FAIL a-d3: expected 9999, found 8902");

    const ProgramRun empty = runProgram({"perftsuite", "cases.tsv"}, header);
    // A file holding only the header exits with 1: a suite that ran no case does not count as a
    // success.
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.lines, std::vector<std::string>{"perft: 0 passed, 0 failed, 0 nodes in 0 ms (0 nodes/s)"});

    // No case text is passed, so no file is written.
    const ProgramRun missing = runProgram({"perftsuite", "nowhere.tsv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.lines, std::vector<std::string>{"Cannot open perft file nowhere.tsv"});

    const ProgramRun usage = runProgram({"perftsuite", "cases.tsv", "deep"}, good);
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.lines, std::vector<std::string>{"Usage: quorvanel perftsuite FILE [MAXDEPTH]"});
}
