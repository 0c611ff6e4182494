// Start-up as the interface sees it: banner, tables, start-up file, then command-line options.

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

} // namespace

TEST(StartUp, RunsItsStepsInOrder) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/qv-4kR9.ini", "hash 32\nfrom-ini\n"));
    ASSERT_TRUE(startEngine(engine, {"-from-argv", "1"}));
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    std::vector<std::string> lines;
    ASSERT_TRUE(readAllOutput(engine, 10000, lines));
    ASSERT_TRUE(waitForEngineExit(engine, 5000));

    const size_t title = indexOf(lines, " Quorvanel 4kR9 ");
    const size_t created = indexOf(lines, "Created 16777216 byte transposition table and 4194304 byte learn table.");
    const size_t resized = indexOf(lines, "Created 33554432 byte transposition table and 4194304 byte learn table.");
    const size_t ini = indexOf(lines, "Illegal move: from-ini");
    const size_t argv = indexOf(lines, "Illegal move: from-argv 1");
    ASSERT_LT(title, lines.size());
    ASSERT_LT(created, lines.size());
    ASSERT_LT(resized, lines.size());
    ASSERT_LT(ini, lines.size());
    ASSERT_LT(argv, lines.size());
    // The start-up file sizes the tables after the default ones, and the options may
    // overrule the file.
    EXPECT_LT(title, created);
    EXPECT_LT(created, resized);
    EXPECT_LT(resized, ini);
    EXPECT_EQ(argv, ini + 1);
    EXPECT_EQ(engineErrors(engine), "");
}

// A UCI client's first line must find nothing before it but UCI answers, so on a pipe the
// banner and what the start-up said wait for the first line, and come before its answer.
TEST(StartUp, OnAPipeTheBannerWaitsForTheFirstLine) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine, {"-from-argv"}));
    std::string line;
    EXPECT_FALSE(readEngineLine(engine, 300, line)) << line;
    ASSERT_TRUE(sendToEngine(engine, "probe\nquit\n"));
    std::vector<std::string> lines;
    ASSERT_TRUE(readAllOutput(engine, 10000, lines));
    ASSERT_TRUE(waitForEngineExit(engine, 5000));
    ASSERT_GE(lines.size(), 18u);
    EXPECT_EQ(lines[11], " Quorvanel 4kR9 ");
    EXPECT_EQ(lines[14], "Created 16777216 byte transposition table and 4194304 byte learn table.");
    EXPECT_EQ(lines[16], "Illegal move: from-argv");
    EXPECT_EQ(lines[17], "Illegal move: probe");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The sanitizer runtimes reserve far more address space than any limit that makes the tables fail.
TEST(StartUp, TablesThatDoNotFitEndTheProgram) {
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    const std::string command = "cd '" + engine.directory + "' && (ulimit -v 20000; echo quit | '" QV_BINARY
                                "' >out.txt 2>err.txt)";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readWholeFile(engine.directory + "/err.txt"), "Not enough memory!\n");
    EXPECT_EQ(readWholeFile(engine.directory + "/out.txt").find("Created"), std::string::npos);
}
#endif

// Help is the one option that is not a command, and it starts nothing.
TEST(StartUp, HelpPrintsTheUsageAndExits) {
    std::string firstText;
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        EngineProcess engine;
        ASSERT_TRUE(startEngine(engine, {option}));
        std::vector<std::string> lines;
        ASSERT_TRUE(readAllOutput(engine, 10000, lines));
        ASSERT_TRUE(waitForEngineExit(engine, 5000));
        ASSERT_TRUE(WIFEXITED(engine.status));
        EXPECT_EQ(WEXITSTATUS(engine.status), 0);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("usage: quorvanel", 0), 0u) << lines[0];
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        for (const char* mode : {" test FILE", " speedtest FILE", " perft DEPTH", " perftsuite FILE", " bench"})
            EXPECT_NE(text.find(mode), std::string::npos) << mode;
        EXPECT_EQ(text.find("Illegal move"), std::string::npos);
        EXPECT_EQ(readWholeFile(engine.directory + "/qv-4kR9.txt"), "") << "help started the engine";
        if (firstText.empty()) firstText = text;
        else EXPECT_EQ(text, firstText);
    }
}
