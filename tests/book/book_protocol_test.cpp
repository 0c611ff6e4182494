// The book seen from outside: which file is read, when it is asked, and that a book move
// is played without a search.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/search_report.h"

namespace {

constexpr int REPLY_TIMEOUT_MS = 20000;

// Knights out and back twice, then the queen's knight: nine plies before b8c6.
const std::string SHUFFLE = "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8";
// White's line: its first eight moves must equal the game so far, and the word after them, b1c3,
// is the answer expected at ply nine.
const std::string SHUFFLE_BOOK = "W " + SHUFFLE + " b1c3 b8c6 c3b1\n";

// The move stays empty when the engine could not be started or reading ended before a "move" line;
// lines then holds whatever came until that point.
struct EngineMove {
    std::string move;
    bool searched = false;
    std::vector<std::string> lines;
};

// Runs the commands and reads until the engine's move.
EngineMove moveAfter(EngineProcess& engine, const std::string& commands, const std::vector<std::string>& env = {}) {
    EngineMove result;
    if (!startEngine(engine, {"-sd", "3"}, env) || !sendToEngine(engine, commands)) return result;
    for (std::string line; readEngineLine(engine, REPLY_TIMEOUT_MS, line);) {
        result.lines.push_back(line);
        // Either kind of line betrays a search. The flag is set before the move line ends the
        // loop, so it covers all the output that led to the move.
        if (line.rfind("Found move: ", 0) == 0 || isThinkingLine(line)) result.searched = true;
        if (line.rfind("move ", 0) == 0) {
            result.move = line.substr(5);
            break;
        }
    }
    return result;
}

// Turns "g1f3 g8f6" into "g1f3\ng8f6\n", because the engine takes one command per line.
std::string movesOf(const std::string& line) {
    std::string commands;
    size_t begin = 0;
    while (begin < line.size()) {
        size_t end = line.find(' ', begin);
        // The last word has no blank after it, so it runs to the end; begin then passes the size
        // and the loop stops.
        if (end == std::string::npos) end = line.size();
        commands += line.substr(begin, end - begin) + "\n";
        begin = end + 1;
    }
    return commands;
}

// Waiting for the exit lets the callers read the error output and the log once nothing more can be
// written. A failed assertion returns from this helper only, so the calling test still goes on.
void quit(EngineProcess& engine) {
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    ASSERT_TRUE(waitForEngineExit(engine, REPLY_TIMEOUT_MS));
}

}  // namespace

// The limit is tried from both sides: after eight shuffled plies "go" asks for the ninth and the
// book gives b1c3, while with b1c3 played as well the tenth must be searched, although the file
// has a matching line with b8c6.
TEST(BookProtocol, BookMovesArePlayedWithoutASearchUpToPlyNine) {
    const struct {
        const char* name;
        std::string book, commands, move;  // an empty move: any move, found by a search
    } cases[] = {
        {"the engine's first reply", "B e2e4 b8c6 b1c3\n", "variant crazyhouse\ne2e4\n", "b8c6"},
        {"white to move at ply 9", SHUFFLE_BOOK, "variant crazyhouse\nforce\n" + movesOf(SHUFFLE) + "go\n", "b1c3"},
        {"ply 10 is past the book's reach", "B " + SHUFFLE + " b1c3 b8c6\n",
         "variant crazyhouse\nforce\n" + movesOf(SHUFFLE + " b1c3") + "go\n", ""},
        {"a line off the game is not used", "B d2d4 d7d5\n", "variant crazyhouse\ne2e4\n", ""},
        {"bughouse uses the book as well", "B e2e4 b8c6\n", "variant bughouse\nptell sitting\ne2e4\n", "b8c6"},
        {"unticked in the engine dialog", "B e2e4 b8c6 b1c3\n", "option Own book=0\nvariant crazyhouse\ne2e4\n", ""},
        {"ticked again", "B e2e4 b8c6 b1c3\n", "option Own book=0\noption Own book=1\nvariant crazyhouse\ne2e4\n",
         "b8c6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        ASSERT_TRUE(makeEngineDirectory(engine));
        // The book has to be in place before the engine starts, since moveAfter both starts it and
        // sends the moves.
        ASSERT_TRUE(writeWholeFile(engine.directory + "/noon.txt", c.book));
        const EngineMove reply = moveAfter(engine, "xboard\nprotover 2\n" + c.commands);
        ASSERT_FALSE(reply.move.empty()) << "no move";
        // A search may happen to choose the book's move too, so only the signs of searching are
        // checked here, not the move.
        if (c.move.empty()) {
            EXPECT_TRUE(reply.searched) << reply.move;
        } else {
            EXPECT_EQ(reply.move, c.move);
            EXPECT_FALSE(reply.searched) << "a book move needs no search";
        }
        quit(engine);
        EXPECT_EQ(engineErrors(engine), "");
    }
}

// Both books have a line for e2e4 but answer it differently, so the reply alone tells which file
// was read: g8f6 comes from the db directory, b8c6 from the engine's own.
TEST(BookProtocol, DbDirectoryBookComesFirstAndAMissingBookIsSaidOnce) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    const std::string& dir = engine.directory;
    ASSERT_EQ(mkdir((dir + "/db").c_str(), 0755), 0);
    ASSERT_TRUE(writeWholeFile(dir + "/db/noon.txt", "B e2e4 g8f6\n"));
    ASSERT_TRUE(writeWholeFile(dir + "/noon.txt", "B e2e4 b8c6\n"));
    const EngineMove reply = moveAfter(engine, "xboard\nprotover 2\nvariant crazyhouse\ne2e4\n", {"DB_DIRECTORY=" + dir + "/db"});
    EXPECT_EQ(reply.move, "g8f6");
    quit(engine);

    // No book anywhere: the engine says so once and searches every move.
    EngineProcess bookless;
    ASSERT_TRUE(makeEngineDirectory(bookless));
    // A fresh engine directory has a book under home as well; unless it is removed, the engine
    // could find that one and nothing would be missing.
    ASSERT_EQ(unlink((bookless.directory + "/home/noon.txt").c_str()), 0);
    EngineMove first = moveAfter(bookless, "xboard\nprotover 2\nvariant crazyhouse\ne2e4\n");
    EXPECT_TRUE(first.searched);
    ASSERT_FALSE(first.move.empty());
    // A second game in the same process needs the book again, which gives the notice a chance to
    // be repeated; without it the count below would prove little.
    ASSERT_TRUE(sendToEngine(bookless, "new\nvariant crazyhouse\nd2d4\n"));
    std::string line;
    ASSERT_TRUE(readLineStartingWith(bookless, "move ", REPLY_TIMEOUT_MS, line));
    quit(bookless);
    // xboard reads standard error too and takes "not found" for a failed start.
    EXPECT_EQ(engineErrors(bookless), "");
    const std::string log = readWholeFile(bookless.directory + "/qv-4kR9.txt");
    const std::string notice = "bookfile 'noon.txt' not found\n";
    const size_t at = log.find(notice);
    ASSERT_NE(at, std::string::npos) << log;
    // The second find starts just past the first notice, so any hit is a repeat.
    EXPECT_EQ(log.find(notice, at + notice.size()), std::string::npos) << "said more than once";

    // Without xboard the user sees it on standard error.
    EngineProcess console;
    ASSERT_TRUE(makeEngineDirectory(console));
    ASSERT_EQ(unlink((console.directory + "/home/noon.txt").c_str()), 0);
    // No "xboard" command is sent this time, which is the only difference in the commands from the
    // first bookless game.
    EXPECT_FALSE(moveAfter(console, "variant crazyhouse\ne2e4\n").move.empty());
    quit(console);
    // Comparing the whole error output also shows that the notice came once and alone.
    EXPECT_EQ(engineErrors(console), "bookfile 'noon.txt' not found\n");
}

// The book holds a move for the very position analysed, so an engine that asked it could answer
// h2h4 at once; the test wants search output and no move before it.
TEST(BookProtocol, AnalysisSearchesEvenInBook) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/noon.txt", "W h2h4\n"));
    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\nvariant crazyhouse\nanalyze\n"));
    std::string line;
    bool thinking = false;
    // Reading ends at the first thinking line or when no further line comes; in the second case
    // thinking stays false and the check after the loop fails.
    while (!thinking && readEngineLine(engine, REPLY_TIMEOUT_MS, line)) {
        EXPECT_NE(line.rfind("move ", 0), 0u) << line;
        thinking = isThinkingLine(line);
    }
    EXPECT_TRUE(thinking) << "no analysis output";
    // Analysis has no end of its own here, so it is left before "quit" is sent.
    ASSERT_TRUE(sendToEngine(engine, "exit\n"));
    quit(engine);
}
