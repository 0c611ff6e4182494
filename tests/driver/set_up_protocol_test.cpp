// Ping's answer against a real search, and a set-up game with a book in reach, over the pipes.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/engine_session.h"
#include "support/search_report.h"

namespace {

// Position in the list of the first line that begins with prefix, or -1.
int indexOf(const Lines& seen, const std::string& prefix) {
    for (size_t i = 0; i < seen.size(); ++i)
        if (startsWith(seen[i], prefix)) return int(i);
    return -1;
}

// The engine thinks long enough for the ping to arrive in the middle of the search.
const std::string LONG_THINK = "xboard\nprotover 2\nvariant crazyhouse\ntime 3000\notim 3000\n";

}  // namespace

TEST(SetUpProtocol, APingDuringTheEnginesTurnIsAnsweredAfterItsMove) {
    for (const std::string& hurry : {std::string(""), std::string("?\n")}) {
        SCOPED_TRACE(hurry.empty() ? "thinking to the end" : "told to move now");
        EngineProcess engine;
        ASSERT_TRUE(start(engine));
        ASSERT_TRUE(sendToEngine(engine, LONG_THINK + "go\n"));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, isThinkingLine, seen));
        ASSERT_TRUE(sendToEngine(engine, hurry + "ping 7\n"));
        ASSERT_TRUE(readUntil(engine, lineStarting("pong 7"), seen, 30000));
        const int move = indexOf(seen, "move "), pong = indexOf(seen, "pong 7");
        ASSERT_GE(move, 0);
        EXPECT_LT(move, pong);
        quit(engine);
    }
}

// Pings written all at once while the engine thinks: every one answered, in order, after
// the move; then force ends a turn at once and its pong comes before the next reply.
TEST(SetUpProtocol, PingsDuringTheEnginesTurnAreAllAnsweredInOrder) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, LONG_THINK + "st 1\ngo\n"));
    Lines seen;
    ASSERT_TRUE(readUntil(engine, isThinkingLine, seen));
    std::string pings;
    for (int i = 1; i <= 20; ++i) pings += "ping " + std::to_string(i) + "\n";
    ASSERT_TRUE(sendToEngine(engine, pings));
    ASSERT_TRUE(readUntil(engine, lineStarting("pong 20"), seen, 30000));
    int expected = 1;
    const int move = indexOf(seen, "move ");
    ASSERT_GE(move, 0);
    for (size_t i = 0; i < seen.size(); ++i) {
        if (!startsWith(seen[i], "pong ")) continue;
        EXPECT_GT(int(i), move) << seen[i];
        EXPECT_EQ(seen[i], "pong " + std::to_string(expected++));
    }
    EXPECT_EQ(expected, 21);

    ASSERT_TRUE(sendToEngine(engine, "e7e5\nst 2\ngo\n"));
    ASSERT_TRUE(readUntil(engine, isThinkingLine, seen, 30000));
    seen.clear();
    ASSERT_TRUE(sendToEngine(engine, "ping 21\nforce\nbogusword\nping 22\n"));
    ASSERT_TRUE(readUntil(engine, lineStarting("pong 22"), seen, 30000));
    const int pong = indexOf(seen, "pong 21"), refused = indexOf(seen, "Illegal move: bogusword");
    ASSERT_GE(pong, 0);
    EXPECT_LT(pong, refused);
    quit(engine);
}

TEST(SetUpProtocol, APingWhileTheEnginePondersOrAnalysesIsAnsweredAtOnce) {
    const auto pondering = [](const std::string& l) { return l.find(" pondering ") != std::string::npos; };
    for (const std::string& search : {std::string("force\ne2e4\ngo\n"), std::string("analyze\n")}) {
        SCOPED_TRACE(search);
        EngineProcess engine;
        ASSERT_TRUE(start(engine));
        ASSERT_TRUE(sendToEngine(engine, LONG_THINK + search));
        Lines seen;
        if (search == "analyze\n") {
            ASSERT_TRUE(readUntil(engine, isThinkingLine, seen, 30000));
        } else {
            // The engine answers e2e4, then thinks on the opponent's time.
            ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen, 30000));
            ASSERT_TRUE(readUntil(engine, pondering, seen, 30000));
        }
        seen.clear();
        ASSERT_TRUE(sendToEngine(engine, "ping 2\n"));
        ASSERT_TRUE(readUntil(engine, lineStarting("pong 2"), seen, 2000));
        EXPECT_EQ(indexOf(seen, "move "), -1);
        quit(engine);
    }
}

// Book lines are moves from the initial array: a set-up game searches, the initial array
// sent as a FEN is still answered from the book.
TEST(SetUpProtocol, ASetUpGameNeverAsksTheBook) {
    const struct {
        const char* fen;
        bool searched;
    } cases[] = {
        {"rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR[P] w KQkq - 0 1", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        EngineProcess engine;
        ASSERT_TRUE(makeEngineDirectory(engine));
        std::ofstream(engine.directory + "/noon.txt") << "W a2a3\n";
        ASSERT_TRUE(startEngine(engine, {"-sd", "3"}, {"DB_DIRECTORY=" + engine.directory}));
        ASSERT_TRUE(sendToEngine(engine, std::string("variant crazyhouse\nforce\nsetboard ") + c.fen + "\ngo\n"));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen, 30000));
        const bool searched = indexOf(seen, "Found move: ") >= 0;
        EXPECT_EQ(searched, c.searched);
        EXPECT_EQ(seen.back() == "move a2a3", !c.searched);
        quit(engine);
    }
}
