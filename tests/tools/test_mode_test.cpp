// Test mode replays board A of a game file and searches the positions asked for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "notation/notation.h"
#include "support/engine_fixture.h"
#include "tools/tool_run.h"

namespace {

// The usage text ends without a line feed and is compared as the whole output, so one extra byte
// printed after it fails the case.
const std::string USAGE = "Usage:\nquorvanel test <input file> <positionNr*> <Color*>  * = optional";
// Printed straight after the replay, hence the leading line feeds. TheTargetChoosesOnePosition
// replaces the 20 characters of the ClockTicks line, so its spacing must stay in step with the
// search string there.
const std::string NO_SEARCH_SUMMARY =
    "\n\n Searches overall: 0\nQSearches overall: 0\nClockTicks       : 0\nmNPS             : 0\n\n";
// The suggested move follows this label directly and runs up to the next blank line, which is how
// the tests cut it out.
const std::string SUGGESTS = "Quorvanel suggests:";

// Board A of bughouse_game.bgpn as test mode prints it, ended by the number it prints
// before it reads the result.
const std::string BUGHOUSE_REPLAY =
    "1.e4 Nc6 2.Nf3 Nf6 3.Nc3 d5 4.exd5 Nxd5 5.Nxd5 Qxd5 6.N@c3 Qd8 7.Bc4 N@e5 8.Nxe5 Nxe5 9.Bb3 e6 "
    "10.O-O Be7 11.d4 Ng6 12.P@h5 Nh4 13.N@g3 O-O 14.Qg4 Nf5 15.Nxf5 exf5 16.Qxf5 Bxf5 17.P@e6 N@h3 18.";

// The shortest known stalemate: black has captured nothing, so no drop saves it.
const std::string STALEMATE_GAME =
    "1A. e3 1a. a5 2A. Qh5 2a. Ra6 3A. Qxa5 3a. h5 4A. h4 4a. Rah6 5A. Qxc7 5a. f6 6A. Qxd7+ 6a. Kf7\n"
    "7A. Qxb7 7a. Qd3 8A. Qxb8 8a. Qh7 9A. Qxc8 9a. Kg6 10A. Qe6 1/2-1/2\n";

// One run of the program with everything it must print. Files are created in the run's own
// directory and named in the arguments without a path; games shipped with the tests go through
// gamePath and need no entry.
struct ReplyCase {
    const char* name;
    std::vector<std::string> arguments;
    FileList files;
    std::string output;
    std::string errors;
};

// Positions of the game as test mode prints them: move numbers dropped, moves played.
std::unique_ptr<Position> positionAfter(const std::string& printed) {
    // Each move is read against the position the earlier ones led to, so the words must be played
    // in printed order.
    auto p = startPosition();
    for (std::string word : splitWords(printed)) {
        // Strips the number glued to a move: "3.Nc3" becomes "Nc3". A bare "18." has no other
        // character, so the erase takes the whole word and it is skipped.
        word.erase(0, word.find_first_not_of("0123456789."));
        if (word.empty()) continue;
        const Move m = textToMove(*p, word.c_str());
        // An unreadable move is reported but not played; the replay goes on from the position
        // before it.
        EXPECT_TRUE(isMove(m)) << word;
        if (isMove(m)) p->makeMove(m);
    }
    return p;
}

// Returns -1 when the label is missing, so callers can tell that from a printed 0. Reading stops
// at the first character that is no digit, so text may follow the number, but a label with no
// number after it makes stoll throw.
int64_t numberAfter(const std::string& line, const std::string& label) {
    const size_t at = line.find(label);
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + label.size()));
}

}  // namespace

TEST(TestMode, RepliesToEachKindOfFile) {
    // No case here may start a search, as node counts and times could not be written down
    // beforehand. Games that get past their first move therefore name a target beyond their end,
    // or, with 10 BLACK, the stalemate itself. The move that ends the game is not echoed: neither
    // the mating move nor Qe6 appears in the expected text.
    const std::vector<ReplyCase> cases = {
        {"only tags and comments", {"test", gamePath("tags_only.bgpn")}, {}, "1.  EOF \n\n", ""},
        {"mate: result line, then the summary",
         {"test", gamePath("fools_mate.bgpn"), "9", "WHITE"}, {},
         "1.f3 e5 2.g4 0-1 {Black Mates}\n" + NO_SEARCH_SUMMARY, ""},
        {"stalemate ends the game like mate",
         {"test", "stalemate.bgpn", "10", "BLACK"}, {{"stalemate.bgpn", STALEMATE_GAME}},
         "1.e3 a5 2.Qh5 Ra6 3.Qxa5 h5 4.h4 Rah6 5.Qxc7 f6 6.Qxd7+ Kf7 7.Qxb7 Qd3 8.Qxb8 Qh7 9.Qxc8 Kg6 10." +
             NO_SEARCH_SUMMARY,
         ""},
        {"a result token ends the game",
         {"test", "draw.bgpn", "9", "WHITE"}, {{"draw.bgpn", "1A. e4 1a. e5 1/2-1/2\n"}},
         "1.e4 e5 2." + NO_SEARCH_SUMMARY, ""},
        {"unterminated brace",
         {"test", "open.bgpn", "9", "WHITE"}, {{"open.bgpn", "1A. e4 {never\nclosed\n"}},
         "1.e4   EOF \n\n", "Error parsing BGPN file, unterminated {\n"},
        {"unterminated bracket",
         {"test", "open.bgpn"}, {{"open.bgpn", "[Event \"open\n1A. e4\n"}},
         "1.  EOF \n\n", "Error parsing BGPN file, unterminated [\n"},
        {"algebraic move that is not legal",
         {"test", "bad.bgpn", "9", "WHITE"}, {{"bad.bgpn", "1A. e4 1a. e5 2A. Ke3 1-0\n"}},
         "1.e4 e5 2.Illegal move in file: Ke3\n", ""},
        {"coordinate move that is not legal",
         {"test", "bad.bgpn"}, {{"bad.bgpn", "1A. e2e5 1a. e7e5\n"}},
         "1.Illegal move in file: e2e5\n", ""},
        {"a word longer than a token is cut, never overflowing",
         {"test", "long.bgpn"}, {{"long.bgpn", "1A. " + std::string(1000, 'x') + "\n"}},
         "1.Illegal move in file: " + std::string(511, 'x') + "\n", ""},
        {"a long comment is skipped whole",
         {"test", "long.bgpn", "9", "WHITE"},
         {{"long.bgpn", "{" + std::string(3000, 'y') + "\n and more }\n1A. e4 1a. e5 1/2-1/2\n"}},
         "1.e4 e5 2." + NO_SEARCH_SUMMARY, ""},
        {"missing file", {"test", "nosuch.bgpn"}, {}, "failed to open file nosuch.bgpn for test\n", ""},
        {"no file", {"test"}, {}, USAGE, ""},
        {"too many arguments", {"test", "a.bgpn", "3", "BLACK", "x"}, {}, USAGE, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments, c.files);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, c.errors);
        // Usage errors, missing files and illegal moves also end with status 0; only the text
        // tells them apart.
        EXPECT_EQ(run.status, 0);
    }
}

TEST(TestMode, TheTargetChoosesOnePosition) {
    struct TargetCase {
        std::string moveNumber, colour;
        std::string before;  // what is printed before the search; empty for no search
    };
    // A target names the side to move: 3 BLACK stops after 3.Nc3, while 3 WHITE stops before the
    // "3." is printed. The lower-case "black" is taken as white, so it gives the shorter text.
    const std::vector<TargetCase> cases = {
        {"3", "BLACK", "1.e4 Nc6 2.Nf3 Nf6 3.Nc3 "},
        {"3", "black", "1.e4 Nc6 2.Nf3 Nf6 "},  // only upper case means black
        {"17", "WHITE", BUGHOUSE_REPLAY.substr(0, BUGHOUSE_REPLAY.find("17."))},
        {"1", "WHITE", ""},  // the initial position is never searched
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.moveNumber + " " + c.colour);
        const ToolRun run = runTool({"test", gamePath("bughouse_game.bgpn"), c.moveNumber, c.colour});
        EXPECT_EQ(run.status, 0);
        if (c.before.empty()) {
            // With no search the output is fully known, down to the zero counts.
            EXPECT_EQ(run.output, BUGHOUSE_REPLAY + NO_SEARCH_SUMMARY);
            continue;
        }
        // The offsets below rest on exactly one suggestion, so this is an ASSERT; a failure also
        // ends the remaining cases.
        ASSERT_EQ(countOf(run.output, SUGGESTS), 1) << run.output;
        ASSERT_EQ(run.output.compare(0, c.before.size() + 2, c.before + "\n\n"), 0) << run.output;
        // Without the search the rest is the plain replay; the one search's node counts
        // are added only by a next search, so they stay 0, but its time is counted.
        const size_t suggestion = run.output.find(SUGGESTS);
        // Steps over the blank line that closes the suggestion, to where the replay resumes. For 3
        // BLACK the rest begins with black's d5.
        const size_t rest = run.output.find("\n\n", suggestion) + 2;
        const int64_t ticks = numberAfter(run.output, "Clock Ticks Used (in Thousands): ");
        ASSERT_GE(ticks, 0) << run.output;
        std::string summary = NO_SEARCH_SUMMARY;
        // The old text is 20 characters long: the label, its padding, the colon and the single 0.
        summary.replace(summary.find("ClockTicks       : 0"), 20, "ClockTicks       : " + std::to_string(ticks));
        EXPECT_EQ(c.before + run.output.substr(rest), BUGHOUSE_REPLAY + summary);
        // The length leaves out the label and the two line feeds before rest. With the label at
        // 100 and rest at 130, the 19-character label ends at 119 and 9 characters remain, up to
        // 128.
        const std::string move = run.output.substr(suggestion + SUGGESTS.size(), rest - 2 - suggestion - SUGGESTS.size());
        auto p = positionAfter(c.before);
        // The move must only be legal in the position rebuilt from the text before the search;
        // which move the engine prefers is not fixed here.
        EXPECT_TRUE(isLegalMove(*p, textToMove(*p, move.c_str()))) << move;
    }
}

// Without a target each position after a move is searched. The counts vary, so the test adds up
// what the single searches report and holds the summary against those sums.
TEST(TestMode, AMateGameSearchesEveryPositionButTheMatedOne) {
    const ToolRun run = runTool({"test", gamePath("fools_mate.bgpn")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> lines = splitLines(run.output);
    // Board B is skipped: the searches follow f3, e5 and g4, never Qh4#.
    std::vector<std::string> before;
    int64_t searches = 0, quiesces = 0, ticks = 0, lastSearches = 0, lastQuiesces = 0;
    size_t result = 0, summary = 0, lastSuggestion = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A piece of replay before a search shows as a line ending in a space with two empty lines
        // after it. The limit of three keeps later look-alikes out; a fourth search would still
        // fail the suggestion count below.
        if (i + 2 < lines.size() && lines[i + 1].empty() && lines[i + 2].empty() && !line.empty() &&
            line.back() == ' ' && before.size() < 3)
            before.push_back(line);
        if (line.rfind("Found move: ", 0) == 0) {
            // The last search is kept apart because the summary lacks its nodes: with three
            // searches it holds the first two.
            lastSearches = numberAfter(line, "searches: ");
            lastQuiesces = numberAfter(line, "quiesces: ");
            searches += lastSearches;
            quiesces += lastQuiesces;
        }
        if (line.rfind("Time      : ", 0) == 0) ticks += numberAfter(line, "(in Thousands): ");
        if (line.rfind(SUGGESTS, 0) == 0) lastSuggestion = i;
        if (line == "0-1 {Black Mates}") result = i;
        // Compares with the sums gathered so far, which are complete only because the summary
        // comes after the last search report.
        if (line == " Searches overall: " + std::to_string(searches - lastSearches)) summary = i;
    }
    EXPECT_EQ(before, (std::vector<std::string>{"1.f3 ", "e5 ", "2.g4 "}));
    EXPECT_EQ(countOf(run.output, SUGGESTS), 3);
    EXPECT_EQ(countOf(run.output, "Found move: "), 3);
    // Index 0 also stands for "not found", so the order checks start by ruling it out.
    ASSERT_GT(lastSuggestion, 0u);
    ASSERT_GT(result, lastSuggestion) << run.output;
    // Nothing of a search between the mate and the summary.
    ASSERT_EQ(summary, result + 3) << run.output;
    // The summary is four lines and a closing empty one, and nothing may follow.
    ASSERT_EQ(lines.size(), summary + 5) << run.output;
    EXPECT_EQ(lines[summary + 1], "QSearches overall: " + std::to_string(quiesces - lastQuiesces));
    EXPECT_EQ(lines[summary + 2], "ClockTicks       : " + std::to_string(ticks));
    const int64_t nodes = searches - lastSearches + quiesces - lastQuiesces;
    // Whole-number division, with 1 added so that zero ticks cannot divide by zero. The ticks
    // cover all three searches, the nodes only two.
    EXPECT_EQ(lines[summary + 3], "mNPS             : " + std::to_string(nodes / (ticks + 1)));
    // Guards against sums that agree merely because both are zero.
    EXPECT_GT(nodes, 0);
}
