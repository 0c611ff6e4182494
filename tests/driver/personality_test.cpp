// The start-up personality file and the directories searched for it.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

const std::string ILLEGAL = "Illegal move: ";
const char* const INI = "qv-4kR9.ini";

// The "Illegal move: " replies before the answer to a probe line.
std::vector<std::string> startUpReplies(EngineProcess& engine, const std::vector<std::string>& environment) {
    std::vector<std::string> replies;
    if (!startEngine(engine, {}, environment) || !sendToEngine(engine, "probe\n")) return {"<no engine>"};
    std::string line;
    while (readLineStartingWith(engine, ILLEGAL, 10000, line)) {
        if (line == ILLEGAL + "probe") return replies;
        replies.push_back(line.substr(ILLEGAL.size()));
    }
    replies.push_back("<no answer to probe>");
    return replies;
}

TEST(Personality, SearchOrderIsDbDirectoryThenCurrentThenHome) {
    enum Where { DB = 1, CWD = 2, HOME = 4 };
    struct Case {
        int filesIn;
        bool setDbDirectory;
        const char* expected;
    };
    const Case cases[] = {
        {CWD, false, "from-cwd"},          {DB | CWD | HOME, true, "from-db"},
        {DB | CWD, false, "from-cwd"},     {CWD | HOME, true, "from-cwd"},
        {HOME, true, "from-home"},         {0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "files " << c.filesIn << " db " << c.setDbDirectory);
        EngineProcess engine;
        ASSERT_TRUE(makeEngineDirectory(engine));
        const std::string& dir = engine.directory;
        ASSERT_EQ(mkdir((dir + "/db").c_str(), 0755), 0);
        const struct {
            int where;
            const char* subdirectory;
            const char* text;
        } files[] = {{DB, "/db/", "from-db\n"}, {CWD, "/", "from-cwd\n"}, {HOME, "/home/", "from-home\n"}};
        for (const auto& file : files) {
            if (c.filesIn & file.where) {
                ASSERT_TRUE(writeWholeFile(dir + file.subdirectory + INI, file.text));
            }
        }
        std::vector<std::string> environment;
        if (c.setDbDirectory) environment.push_back("DB_DIRECTORY=" + dir + "/db");
        std::vector<std::string> expected;
        if (c.expected) expected.push_back(c.expected);
        EXPECT_EQ(startUpReplies(engine, environment), expected);
    }
}

// A directory name whose joined path does not fit must not be tried at all, not
// even cut short: here the cut path would name a real personality file.
TEST(Personality, PathThatDoesNotFitIsSkipped) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    std::string trap = engine.directory + "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(trap.c_str(), 0755), 0);
    trap += '/';
    trap.append(200, 'e');
    ASSERT_EQ(mkdir(trap.c_str(), 0755), 0);
    ASSERT_LT(trap.size(), 510u);
    trap += '/';
    trap.append(511 - trap.size(), 'f');
    ASSERT_EQ(trap.size(), 511u);
    ASSERT_TRUE(writeWholeFile(trap, "from-cut-path\n"));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/" + INI, "from-cwd\n"));
    EXPECT_EQ(startUpReplies(engine, {"DB_DIRECTORY=" + trap}), std::vector<std::string>{"from-cwd"});
}

TEST(Personality, EveryLineAndPieceIsACommand) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    std::string longLine;
    for (int i = 0; i < 600; ++i) longLine += static_cast<char>('a' + i % 26);
    // Blank lines do nothing; an over-long line arrives as two pieces; the last
    // line needs no line feed.
    ASSERT_TRUE(writeWholeFile(engine.directory + "/" + INI, "one\n\n" + longLine + "\ntwo"));
    std::vector<std::string> expected{"one", longLine.substr(0, 511), longLine.substr(511), "two"};
    EXPECT_EQ(startUpReplies(engine, {}), expected);
}

// A personality that registers itself and starts a game reads itself again and again;
// the nesting stops at eight files deep and the engine goes on answering.
TEST(Personality, ASelfReadingPersonalityStopsAtTheNestingLimit) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/" + INI, "personality loop.ini\n"));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/loop.ini", "personality loop.ini\nvariant crazyhouse\n"));
    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, "variant crazyhouse\nprobe\n"));
    int registered = 0, chosen = 0;
    std::string line;
    while (readEngineLine(engine, 10000, line) && line != ILLEGAL + "probe") {
        registered += line == "found personality";
        chosen += line == " Personality: loop.ini ";
    }
    ASSERT_EQ(line, ILLEGAL + "probe");
    EXPECT_EQ(registered, 1 + 8);  // the start-up file's, then one per nested read
    EXPECT_EQ(chosen, 8 + 1);      // the game the innermost read starts reads nothing more
    // The next game fills the registry; the rest is refused and nothing breaks.
    ASSERT_TRUE(sendToEngine(engine, "variant crazyhouse\nprobe\n"));
    int refused = 0;
    while (readEngineLine(engine, 10000, line) && line != ILLEGAL + "probe")
        refused += line == "Too many personalities, loop.ini not registered";
    ASSERT_EQ(line, ILLEGAL + "probe");
    EXPECT_EQ(refused, 7);
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    EXPECT_TRUE(waitForEngineExit(engine, 10000));
    EXPECT_EQ(engineErrors(engine), "");
}

}  // namespace
