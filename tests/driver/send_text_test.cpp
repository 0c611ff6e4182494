// Output and its copy in the log, in-process.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "io/clock.h"
#include "io/output.h"
#include "support/process.h"
#include "support/stdout_capture.h"

namespace {

std::string temporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-log-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

TEST(SendText, LogMarksOnlyTextsThatBeginALine) {
    struct Case {
        std::vector<const char*> texts;
        const char* log;
    };
    const Case cases[] = {
        {{"one\ntwo\n", "abc", "def\n", "ghi\n"}, "> one\ntwo\n> abcdef\n> ghi\n"},
        // A line feed anywhere, not only at the end, makes the next text begin a line.
        {{"x\ny", "z", "\n", ""}, "> x\ny> z\n> "},
        {{"a", "b", "c"}, "> abc"},
    };
    std::string dir = temporaryDirectory();
    ASSERT_FALSE(dir.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        std::string path = dir + "/log.txt";
        openLog(path.c_str());
        ASSERT_NE(logFile, nullptr);
        std::string expectedOutput;
        ASSERT_TRUE(beginStdoutCapture());
        for (const char* text : c.texts) {
            sendText(text);
            expectedOutput += text;
        }
        std::string output = endStdoutCapture();
        // Flushed after every text, so the file is complete while still open.
        EXPECT_EQ(readWholeFile(path), c.log);
        EXPECT_EQ(output, expectedOutput);
        fclose(logFile);
        logFile = nullptr;
    }
    std::filesystem::remove_all(dir);
}

TEST(SendText, WorksWithoutLog) {
    openLog("/nonexistent-directory/qv-log.txt");
    EXPECT_EQ(logFile, nullptr);
    ASSERT_TRUE(beginStdoutCapture());
    sendText("plain\n");
    EXPECT_EQ(endStdoutCapture(), "plain\n");
}

// The process's age by the system: its start in clock ticks since boot against the uptime.
int64_t processAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    // The state is field 3 of the line, the start time field 22.
    for (int i = 3; i < 22; ++i) fields >> field;
    long long startTicks = 0;
    double uptimeSeconds = 0;
    if (!(fields >> startTicks) || !(std::ifstream("/proc/uptime") >> uptimeSeconds)) return -1;
    return static_cast<int64_t>(uptimeSeconds * 1000) - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

// The clock starts with the process: not at boot, not at the epoch, not at its first use.
TEST(NowMs, CountsFromTheStartOfTheProcess) {
    const int64_t before = processAgeMs();
    const int64_t now = nowMs();
    const int64_t after = processAgeMs();
    ASSERT_GE(before, 0) << "no process start time in /proc";
    // Both readings of the age are in hundredths of a second.
    EXPECT_LE(now, after + 20);
    // Only the loading of the program comes before the clock's start.
    EXPECT_GE(now, before - 2000);
}

// Time keeping must follow the wall clock, not the processor time used.
TEST(NowMs, CountsWallClockMilliseconds) {
    int64_t before = nowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    int64_t elapsed = nowMs() - before;
    EXPECT_GE(elapsed, 120);
    EXPECT_LT(elapsed, 2000);
}

}  // namespace
