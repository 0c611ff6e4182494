// The UCI front end with four search threads: stop, isready and ponderhit during the
// search, and exactly one bestmove for every go.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "notation/fen.h"
#include "support/engine_fixture.h"
#include "support/engine_session.h"
#include "uci/uci_info.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

const std::string AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR[] w KQkq - 0 2";

bool isLegalIn(const std::string& move, const std::string& fen) {
    auto p = startPosition();
    if (readFen(*p, fen.c_str(), Rules::CRAZYHOUSE) != 0) return false;
    MoveList list;
    const int n = legalMoves(*p, list.moves);
    for (int i = 0; i < n; ++i) {
        char text[8];
        uciMoveText(list.moves[i], text);
        if (move == text) return true;
    }
    return false;
}

size_t bestMovesIn(const Lines& lines) {
    return size_t(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return startsWith(l, "bestmove"); }));
}

// Reads up to the bestmove and gives its move, "" when none came.
std::string bestMove(EngineProcess& engine, Lines& seen, int timeoutMs = REPLY_TIMEOUT_MS) {
    seen.clear();
    if (!readUntil(engine, lineStarting("bestmove"), seen, timeoutMs)) return "";
    const std::vector<std::string> w = words(seen.back());
    return w.size() >= 2 ? w[1] : "";
}

bool startUciWithThreads(EngineProcess& engine, int threads) {
    Lines handshake;
    return startEngine(engine, {}) && sendToEngine(engine, "uci\n") && readUntil(engine, lineStarting("uciok"), handshake) &&
           sendToEngine(engine, "setoption name Threads value " + std::to_string(threads) + "\nisready\n") &&
           readUntil(engine, lineStarting("readyok"), handshake);
}

}  // namespace

TEST(ThreadedUci, StopIsreadyAndPonderhitDuringAFourThreadSearch) {
    EngineProcess engine;
    ASSERT_TRUE(startUciWithThreads(engine, 4));
    Lines seen;
    // An infinite search answers isready at once, and stop with one bestmove.
    ASSERT_TRUE(sendToEngine(engine, "position startpos moves e2e4 e7e5\ngo infinite\n"));
    EXPECT_EQ(bestMovesIn(quietFor(engine, room(400))), 0u);
    std::vector<int64_t> waits;
    for (int i = 0; i < 5; ++i) {
        const auto asked = Clock::now();
        ASSERT_TRUE(sendToEngine(engine, "isready\n"));
        seen.clear();
        ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen, room(2000)));
        waits.push_back(msSince(asked));
        EXPECT_EQ(bestMovesIn(seen), 0u);
    }
    std::sort(waits.begin(), waits.end());
    EXPECT_LE(waits[2], room(50)) << "median wait for readyok";
    ASSERT_TRUE(sendToEngine(engine, "stop\n"));
    EXPECT_TRUE(isLegalIn(bestMove(engine, seen, room(2000)), AFTER_E4_E5)) << seen.back();
    EXPECT_EQ(bestMovesIn(quietFor(engine, room(300))), 0u) << "one bestmove for one go";

    // A stop on the heels of go, again and again: never a move of an older search.
    for (const std::string moves : {"e2e4 e7e5", "d2d4", "e2e4 e7e5 g1f3"}) {
        ASSERT_TRUE(sendToEngine(engine, "position startpos moves " + moves + "\ngo infinite\nstop\n"));
        const std::string m = bestMove(engine, seen, room(2000));
        const std::string fen = moves == "d2d4" ? "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR[] b KQkq - 0 1"
                                : moves == "e2e4 e7e5" ? AFTER_E4_E5
                                                       : "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] b KQkq - 1 2";
        EXPECT_TRUE(isLegalIn(m, fen)) << moves << ": " << m;
    }
    EXPECT_EQ(bestMovesIn(quietFor(engine, room(300))), 0u);

    // Pondering on four threads waits for the ponderhit, then keeps to the clock.
    ASSERT_TRUE(sendToEngine(engine, "setoption name Ponder value true\nposition startpos moves e2e4 e7e5\n"
                                     "go ponder wtime 3000 btime 3000\n"));
    EXPECT_EQ(bestMovesIn(quietFor(engine, room(500))), 0u);
    const auto hit = Clock::now();
    ASSERT_TRUE(sendToEngine(engine, "ponderhit\n"));
    EXPECT_TRUE(isLegalIn(bestMove(engine, seen, room(3000)), AFTER_E4_E5)) << seen.back();
    EXPECT_LE(msSince(hit), room(1000));

    // A depth limit is reached and reported, and a timed move keeps its time.
    ASSERT_TRUE(sendToEngine(engine, "position startpos moves e2e4 e7e5\ngo depth 6\n"));
    EXPECT_TRUE(isLegalIn(bestMove(engine, seen), AFTER_E4_E5));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& l) { return startsWith(l, "info depth 6 "); }));
    const auto timed = Clock::now();
    ASSERT_TRUE(sendToEngine(engine, "go movetime 300\n"));
    EXPECT_TRUE(isLegalIn(bestMove(engine, seen), AFTER_E4_E5));
    EXPECT_LE(msSince(timed), room(800));
    EXPECT_EQ(bestMovesIn(quietFor(engine, room(300))), 0u);
    quit(engine);
}
