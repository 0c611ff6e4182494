// The console channel seen from outside: the program on pipes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

constexpr int REPLY_TIMEOUT_MS = 10000;
const std::string ILLEGAL = "Illegal move: ";

// Distinct, blank-free text for line number index, so that a lost, swapped or
// corrupted line shows up in its reply.
std::string patternLine(int index, size_t length) {
    std::string text;
    for (size_t j = 0; j < length; ++j) text += static_cast<char>('a' + (index * 7 + j) % 26);
    return text;
}

// The texts of the next count "Illegal move: " replies.
std::vector<std::string> illegalReplies(EngineProcess& engine, size_t count) {
    std::vector<std::string> texts;
    std::string line;
    while (texts.size() < count && readLineStartingWith(engine, ILLEGAL, REPLY_TIMEOUT_MS, line))
        texts.push_back(line.substr(ILLEGAL.size()));
    return texts;
}

// Waits until everything sent so far has been handled.
void synchronise(EngineProcess& engine) {
    ASSERT_TRUE(sendToEngine(engine, "sync\n"));
    std::string line;
    ASSERT_TRUE(readLineStartingWith(engine, ILLEGAL + "sync", REPLY_TIMEOUT_MS, line));
}

int64_t msSince(std::chrono::steady_clock::time_point start) {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

TEST(ConsoleProcess, LinesOfOneBurstAreAnsweredInOrder) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, "alpha\nbeta\n"));
    EXPECT_EQ(illegalReplies(engine, 2), (std::vector<std::string>{"alpha", "beta"}));
}

TEST(ConsoleProcess, BurstLongerThanTheRingLosesNoLine) {
    // Lengths chosen so that lines wrap around the 512-byte ring at many offsets.
    const size_t lengths[] = {1, 511, 7, 300, 255, 256, 510, 2, 100, 37, 450, 64};
    std::vector<std::string> sent;
    std::string burst;
    for (int i = 0; i < 60; ++i) {
        sent.push_back(patternLine(i, lengths[i % std::size(lengths)]));
        burst += sent.back() + "\n";
    }
    ASSERT_GT(burst.size(), 512u);
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, burst));
    EXPECT_EQ(illegalReplies(engine, sent.size()), sent);
}

TEST(ConsoleProcess, OverlongLineIsCutTo511Characters) {
    const size_t lengths[] = {510, 511, 512, 2000};
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string text = patternLine(static_cast<int>(length), length);
        // The following line proves that the dropped rest did not become a line.
        ASSERT_TRUE(sendToEngine(engine, text + "\nnext\n"));
        std::vector<std::string> expected{text.substr(0, 511), "next"};
        EXPECT_EQ(illegalReplies(engine, 2), expected);
    }
}

TEST(ConsoleProcess, LineWithoutLineFeedWaitsForIt) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, "first\nabc"));
    EXPECT_EQ(illegalReplies(engine, 1), std::vector<std::string>{"first"});
    std::string line;
    EXPECT_FALSE(readLineStartingWith(engine, ILLEGAL, 300, line)) << line;
    ASSERT_TRUE(sendToEngine(engine, "\n"));
    EXPECT_EQ(illegalReplies(engine, 1), std::vector<std::string>{"abc"});
}

TEST(ConsoleProcess, CarriageReturnOnlyBeforeLineFeedIsDropped) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    // The lone CR line becomes empty and so draws no reply.
    ASSERT_TRUE(sendToEngine(engine, "crlf\r\na\rb\n\r\nend\r\n"));
    EXPECT_EQ(illegalReplies(engine, 3), (std::vector<std::string>{"crlf", "a\rb", "end"}));
}

TEST(ConsoleProcess, QuitAndEndOfInputEndItPromptly) {
    for (bool byQuit : {true, false}) {
        SCOPED_TRACE(byQuit ? "quit" : "end of input");
        EngineProcess engine;
        ASSERT_TRUE(startEngine(engine));
        synchronise(engine);
        auto start = std::chrono::steady_clock::now();
        if (byQuit) ASSERT_TRUE(sendToEngine(engine, "quit\n"));
        else closeEngineInput(engine);
        ASSERT_TRUE(waitForEngineExit(engine, 5000));
        EXPECT_LT(msSince(start), 900);
        ASSERT_TRUE(WIFEXITED(engine.status));
        EXPECT_EQ(WEXITSTATUS(engine.status), 0);
        EXPECT_EQ(engineErrors(engine), "");
    }
}

TEST(ConsoleProcess, EndOfInputHandlesQueuedLinesAndDropsUnfinishedOne) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    synchronise(engine);
    ASSERT_TRUE(sendToEngine(engine, "last\nunfinished"));
    closeEngineInput(engine);
    std::vector<std::string> lines;
    ASSERT_TRUE(readAllOutput(engine, REPLY_TIMEOUT_MS, lines));
    EXPECT_EQ(lines, std::vector<std::string>{ILLEGAL + "last"});
    ASSERT_TRUE(waitForEngineExit(engine, 5000));
    ASSERT_TRUE(WIFEXITED(engine.status));
    EXPECT_EQ(WEXITSTATUS(engine.status), 0);
}

TEST(ConsoleProcess, VanishedReaderEndsWithStatusOne) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    synchronise(engine);
    close(engine.fromEngine);
    engine.fromEngine = -1;
    ASSERT_TRUE(sendToEngine(engine, "x\n"));
    ASSERT_TRUE(waitForEngineExit(engine, 5000));
    ASSERT_TRUE(WIFEXITED(engine.status)) << "ended by a signal instead";
    EXPECT_EQ(WEXITSTATUS(engine.status), 1);
    EXPECT_NE(engineErrors(engine).find("output(): "), std::string::npos);
}

TEST(ConsoleProcess, LogMarksOutputAndInput) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    // On a pipe the banner waits for the first line, which may be "uci".
    ASSERT_TRUE(sendToEngine(engine, "hello\n"));
    std::string line;
    ASSERT_TRUE(readLineStartingWith(engine, " Quorvanel 4kR9 ", REPLY_TIMEOUT_MS, line));
    EXPECT_EQ(line, " Quorvanel 4kR9 ");
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    ASSERT_TRUE(waitForEngineExit(engine, 5000));

    std::string log = readWholeFile(engine.directory + "/qv-4kR9.txt");
    // Every banner line is a text of its own, so each carries the mark.
    size_t title = log.find("\n>  Quorvanel 4kR9 \n");
    ASSERT_NE(title, std::string::npos) << log;
    EXPECT_EQ(log.compare(0, 6, "> \n> \n"), 0) << log;
    for (size_t at = 0; at <= title; at = log.find('\n', at) + 1)
        EXPECT_EQ(log.compare(at, 2, "> "), 0) << log.substr(at, log.find('\n', at) - at);
    // An input line is logged when taken, before the reply it causes.
    EXPECT_NE(log.find("\n< hello\n> Illegal move: hello\n< quit\n"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 7), "< quit\n");
}

// The log of a run that is killed holds every line taken up to the kill, also those
// that caused no output (which would have flushed the log anyway).
TEST(ConsoleProcess, InputLinesAreInTheLogOfAKilledRun) {
    EngineProcess engine;
    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, "probe\neasy\nhard\n"));
    std::string line;
    ASSERT_TRUE(readLineStartingWith(engine, ILLEGAL + "probe", REPLY_TIMEOUT_MS, line));
    // Both silent lines are taken within a few idle steps.
    const std::string expected = "< probe\n> Illegal move: probe\n< easy\n< hard\n";
    std::string log;
    for (int waited = 0; waited < 100 && log.find(expected) == std::string::npos; ++waited) {
        usleep(20000);
        log = readWholeFile(engine.directory + "/qv-4kR9.txt");
    }
    kill(engine.pid, SIGKILL);
    ASSERT_TRUE(waitForEngineExit(engine, 5000));
    log = readWholeFile(engine.directory + "/qv-4kR9.txt");
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

}  // namespace
