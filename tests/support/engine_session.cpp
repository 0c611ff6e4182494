/*
 * Carries on a protocol conversation with a running engine process. start launches it and consumes
 * the banner, after which a test sends commands and collects replies with readUntil or quietFor.
 * quit ends the conversation and checks that standard error stayed empty. Waits in readUntil are
 * scaled by room, while quietFor measures a plain window of time.
 */
#include "support/engine_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

const std::string TABLES_16 = "Created 16777216 byte transposition table and 4194304 byte learn table.";

// In xboard's force mode the engine accepts both sides' moves without answering, until go. After
// these fourteen half-moves black's own rook on g8 and pawns on g7 and h7 enclose the king on h8.
const std::string BOXED_KING =
    "variant bughouse\nforce\na2a3\nf7f5\nb2b3\ng8f6\nc2c3\ne7e6\nd2d3\nf8e7\nh2h3\ne8g8\n"
    "g2g3\ng8h8\na3a4\nf8g8\ngo\n";

// Searching backwards from position 0 tests just the start of the text.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool start(EngineProcess& engine, const std::vector<std::string>& arguments) {
    std::string line;
    return startEngine(engine, arguments) && sendToEngine(engine, "\n") &&
           readLineStartingWith(engine, TABLES_16, REPLY_TIMEOUT_MS, line) &&
           readEngineLine(engine, REPLY_TIMEOUT_MS, line) && line.empty();
}

int room(int ms) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr double BUILD = 3.0;
#else
    constexpr double BUILD = 1.0;
#endif
    double load = 0.0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        // An unreadable load counts as an idle machine.
        if (std::fscanf(file, "%lf", &load) != 1) load = 0.0;
        std::fclose(file);
    }
    // hardware_concurrency may return 0 when the count is unknown, which would make the division
    // below fail.
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    // With load 4 on 4 cores the factor is 1 + 2 * 4 / 4 = 3, so 10000 ms becomes 30000 in a plain
    // build. The cap of 8 keeps a stuck test from waiting without end.
    const double busy = std::min(1.0 + 2.0 * load / cores, 8.0);
    return int(ms * BUILD * busy);
}

bool readUntil(EngineProcess& engine, const std::function<bool(const std::string&)>& done, Lines& seen,
               int timeoutMs) {
    timeoutMs = room(timeoutMs);
    // The timeout starts afresh for each line, so it bounds the silence between lines and not the
    // whole wait.
    for (std::string line; readEngineLine(engine, timeoutMs, line);) {
        seen.push_back(line);
        if (done(line)) return true;
    }
    return false;
}

Lines quietFor(EngineProcess& engine, int ms) {
    Lines seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (std::string line;;) {
        // The end is fixed beforehand, so lines that arrive do not lengthen the window.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readEngineLine(engine, int(left.count()), line)) return seen;
        seen.push_back(line);
    }
}

std::function<bool(const std::string&)> lineStarting(const std::string& prefix) {
    // The prefix is captured by copy, since the returned function may outlive the argument.
    return [prefix](const std::string& line) { return startsWith(line, prefix); };
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

void quit(EngineProcess& engine) {
    // A failed ASSERT leaves just this function, and the caller carries on.
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    ASSERT_TRUE(waitForEngineExit(engine, REPLY_TIMEOUT_MS));
    EXPECT_EQ(engineErrors(engine), "");
}

void startSittingForAKnight(EngineProcess& engine, Lines& seen) {
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, BOXED_KING));
    ASSERT_TRUE(readUntil(engine, lineStarting("tellics ptell sitting ("), seen));
}
