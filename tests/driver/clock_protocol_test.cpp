// The clocks an xboard interface names, seen through the protocol on pipes: whose clock
// "time" is, a fixed time a move, and a new game that ends the old one.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// A quiet opening of white's, set up and so out of the book's reach.
const std::string MIDDLE_GAME = "setboard r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R[] w KQkq - 4 4\n";

const std::string HINT =
    "tellusererror Quorvanel plays only crazyhouse and bughouse: choose one of them as the variant";

// The allotment the search summary reports, or -1 when none was seen.
long long timeAlloc(const Lines& seen) {
    const std::string key = "Time Alloc: ";
    for (const std::string& line : seen) {
        const size_t at = line.find(key);
        if (at != std::string::npos) return std::stoll(line.substr(at + key.size()));
    }
    return -1;
}

bool contains(const Lines& seen, const std::string& line) {
    return std::find(seen.begin(), seen.end(), line) != seen.end();
}

}  // namespace

// The engine, black until "go" makes it white, is told its own clock by "time" and the
// opponent's by "otim": it plans on its own, whichever colour it held when told.
TEST(ClockProtocol, TimeIsTheEnginesClockWhateverColourItPlaysNext) {
    const struct {
        const char* clocks;
        long long lowest, highest;
    } cases[] = {
        // Half a second of its own: never more than a quarter of it.
        {"time 50\notim 60000\n", 0, 125},
        // 30 s of its own against the opponent's half second: an 18th of all but 200 ms.
        {"time 3000\notim 50\n", 1400, 1667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clocks);
        EngineProcess engine;
        ASSERT_TRUE(start(engine));
        ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\nnew\nvariant crazyhouse\npost\neasy\nforce\n" + MIDDLE_GAME +
                                             c.clocks + "go\n"));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
        const long long alloc = timeAlloc(seen);
        EXPECT_GE(alloc, c.lowest);
        EXPECT_LE(alloc, c.highest);
        quit(engine);
    }
}

// "st" is a fixed time a move: the move comes when it is used, not before and not much after.
TEST(ClockProtocol, StGivesEachMoveItsFixedTime) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\nnew\nvariant crazyhouse\neasy\nst 0.1\nforce\n" + MIDDLE_GAME));
    for (int round = 0; round < 3; ++round) {
        Lines seen;
        const auto started = Clock::now();
        ASSERT_TRUE(sendToEngine(engine, "go\n"));
        ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        EXPECT_GE(ms, 80) << "the time is used";
        // Slow builds poll late; before, "st" was ignored and a move took 1.5 s.
        EXPECT_LE(ms, 1000);
        // What the last move cost after its search is kept back.
        EXPECT_GE(timeAlloc(seen), 90);
        EXPECT_LE(timeAlloc(seen), 99);
        ASSERT_TRUE(sendToEngine(engine, "force\nundo\n"));
    }
    quit(engine);
}

// After "new" no move of the old game is taken or played: the first "go" or move is told
// to choose a variant, and the next game starts from the initial array.
TEST(ClockProtocol, NewEndsTheGameInProgress) {
    const struct {
        const char* name;
        std::string game, afterNew;
        Lines refusals;
    } cases[] = {
        {"a set-up game searched",
         "new\nvariant crazyhouse\nforce\nsetboard r3k2r/ppp2ppp/2n5/3Q~4/8/8/PPP2PPP/R3K2R[QRBNPqrbnp] w KQkq - 0 20\n"
         "sd 4\ngo\n",
         "new\nforce\nsd 4\ngo\n", {HINT}},
        {"a move of the old game", "new\nvariant crazyhouse\nforce\ne2e4\n", "new\nforce\ne2e4\ngo\n",
         {HINT, "Illegal move: e2e4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        ASSERT_TRUE(start(engine));
        ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\n" + c.game));
        Lines seen;
        if (c.game.find("go\n") != std::string::npos) {
            ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
        }
        ASSERT_TRUE(sendToEngine(engine, c.afterNew + "ping 7\n"));
        seen.clear();
        ASSERT_TRUE(readUntil(engine, lineStarting("pong 7"), seen));
        Lines said;
        for (const std::string& line : seen)
            if (startsWith(line, "tellusererror") || startsWith(line, "Illegal") || startsWith(line, "move "))
                said.push_back(line);
        EXPECT_EQ(said, c.refusals);
        EXPECT_FALSE(contains(quietFor(engine, 300), "move e8f8")) << "no move of the old game";
        // The next game is new: white's first move is taken and answered.
        ASSERT_TRUE(sendToEngine(engine, "variant crazyhouse\nsd 2\ne2e4\n"));
        seen.clear();
        ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
        EXPECT_FALSE(contains(seen, "Illegal move: e2e4"));
        quit(engine);
    }
}
