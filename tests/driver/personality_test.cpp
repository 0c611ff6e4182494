// The start-up personality file and the directories searched for it.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_session.h"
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

// The lines of personality files read at new games up to the probe's answer, which must
// come: neither file nor game may keep the engine from reading its input.
std::vector<std::string> newGameReplies(EngineProcess& engine, const std::string& commands) {
    std::vector<std::string> lines;
    if (!sendToEngine(engine, commands + "probe\n")) return {"<no engine>"};
    std::string line;
    while (readEngineLine(engine, 10000, line)) {
        if (line == ILLEGAL + "probe") return lines;
        lines.push_back(line);
    }
    lines.push_back("<no answer to probe>");
    return lines;
}

void quitCleanly(EngineProcess& engine) {
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    EXPECT_TRUE(waitForEngineExit(engine, 10000));
    EXPECT_EQ(engineErrors(engine), "");
}

// A personality file's own "variant" lines start no game: each would read a file again.
TEST(Personality, APersonalityReadAtANewGameStartsNoOtherGame) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/four.ini",
                               "variant crazyhouse\nvariant crazyhouse\nvariant bughouse\nvariant crazyhouse\n"));
    ASSERT_TRUE(start(engine));
    const std::string refused = "A personality file cannot start a game: variant ";
    const std::vector<std::string> expected = {
        "found personality",       " Personality: four.ini ", refused + "crazyhouse", refused + "crazyhouse",
        refused + "bughouse",      refused + "crazyhouse",
    };
    EXPECT_EQ(newGameReplies(engine, "personality four.ini\nvariant crazyhouse\n"), expected);
    quitCleanly(engine);
}

// Only regular files are read: a device that never ends, a pipe that no one writes to and a
// directory are all skipped like a missing file.
TEST(Personality, OnlyRegularFilesAreRead) {
    for (const std::string name : {"../../../../../../../../../../dev/zero", "pipe.ini", "folder.ini"}) {
        SCOPED_TRACE(name);
        EngineProcess engine;
        ASSERT_TRUE(makeEngineDirectory(engine));
        ASSERT_EQ(mkfifo((engine.directory + "/pipe.ini").c_str(), 0644), 0);
        ASSERT_EQ(mkdir((engine.directory + "/folder.ini").c_str(), 0755), 0);
        ASSERT_TRUE(start(engine));
        const std::vector<std::string> expected = {"found personality", " Personality: " + name + " "};
        EXPECT_EQ(newGameReplies(engine, "personality " + name + "\nvariant crazyhouse\n"), expected);
        quitCleanly(engine);
    }
}

// A file of any length costs a new game a bounded number of lines.
TEST(Personality, ANewGameReadsAtMostAThousandLinesOfItsPersonality) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "line" + std::to_string(i) + "\n";
    ASSERT_TRUE(writeWholeFile(engine.directory + "/long.ini", text));
    ASSERT_TRUE(start(engine));
    const std::vector<std::string> lines = newGameReplies(engine, "personality long.ini\nvariant crazyhouse\n");
    ASSERT_EQ(lines.size(), 2u + 1000u + 1u);
    EXPECT_EQ(lines[1], " Personality: long.ini ");
    EXPECT_EQ(lines[2], ILLEGAL + "line0");
    EXPECT_EQ(lines[1001], ILLEGAL + "line999");
    EXPECT_EQ(lines[1002], "Personality file long.ini: only its first 1000 lines are read");
    quitCleanly(engine);
}

}  // namespace
