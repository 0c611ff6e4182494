// Searching on the opponent's time, analysis and the bughouse wait for pieces, seen
// through the protocol on pipes.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_session.h"
#include "support/search_report.h"

namespace {

// A move of the side whose pieces start on the given ranks, or a drop.
bool movesFromRank(const std::string& move, char low, char high) {
    return move.size() >= 4 && (move[1] == '@' || (move[1] >= low && move[1] <= high));
}

}  // namespace

TEST(ProtocolSearch, PonderingOnTheOpponentsTimeAnswersTheExpectedReplyAtOnce) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine, {"-sd", "3"}));
    ASSERT_TRUE(sendToEngine(engine, "variant crazyhouse\ne2e4\n"));
    Lines seen;
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    // Iteration 5 reports in the short form, later iterations name the reply expected.
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("pondering "), seen));
    ASSERT_GE(seen.size(), 2u);
    const std::vector<std::string> early = words(seen[seen.size() - 2]);
    ASSERT_GE(early.size(), 5u) << seen[seen.size() - 2];
    EXPECT_EQ(early[0], "5");
    EXPECT_EQ(early[4], "pondering");
    EXPECT_NE(seen[seen.size() - 2].find("(hashfill %"), std::string::npos) << seen[seen.size() - 2];
    const std::vector<std::string> report = words(seen.back());
    ASSERT_GE(report.size(), 3u);
    const std::string expected = report[1];
    // The iteration, then the depth its predecessor ended with after the reductions.
    const std::string bracket = seen.back().substr(seen.back().size() - 8);
    EXPECT_TRUE(bracket == " [ 6- 4]" || bracket == " [ 6- 5]" || bracket == " [ 6- 6]") << seen.back();

    // The expected reply stops the ponder; the root is found searched and played at once.
    ASSERT_TRUE(sendToEngine(engine, expected + "\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    const auto searched = std::find_if(seen.begin(), seen.end(), [](const std::string& l) {
        return l.size() > 19 && l.substr(l.size() - 19) == " <already searched>";
    });
    ASSERT_NE(searched, seen.end()) << "reply " << expected;
    const std::vector<std::string> entry = words(*searched);
    ASSERT_EQ(entry.size(), 7u) << *searched;
    EXPECT_EQ("move " + entry[4], seen.back());
    EXPECT_GE(std::stoi(entry[0]), 5) << "the ponder searched it deeply";
    quit(engine);
}

TEST(ProtocolSearch, NoPonderingWithEasyAtTheFirstMoveOrInBughouse) {
    const struct {
        const char* name;
        std::string setup;
        bool engineMoves;
        Lines quiet;
    } cases[] = {
        {"easy", "easy\nvariant crazyhouse\ne2e4\n", true, {}},
        {"the first move of the game", "variant crazyhouse\n", false, {" "}},
        // The partner sits, so that no piece is expected and the engine moves at once.
        {"bughouse", "variant bughouse\nptell sitting\ne2e4\n", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        ASSERT_TRUE(start(engine, {"-sd", "3"}));
        ASSERT_TRUE(sendToEngine(engine, c.setup));
        Lines seen;
        if (c.engineMoves) {
            ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
        }
        EXPECT_EQ(withoutSearchReports(quietFor(engine, 700)), c.quiet);
        quit(engine);
    }
}

TEST(ProtocolSearch, AnalysisFollowsEveryPositionUntilExit) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\nvariant crazyhouse\nanalyze\n"));
    Lines seen;
    ASSERT_TRUE(readUntil(engine, isThinkingLine, seen));
    const std::vector<std::string> first = words(seen.back());
    EXPECT_GT(std::stoi(first[2]), 15) << "no line before 0.16 s: " << seen.back();
    EXPECT_TRUE(movesFromRank(first.at(4), '1', '2')) << seen.back();

    ASSERT_TRUE(sendToEngine(engine, ".\n"));
    ASSERT_TRUE(readUntil(engine, lineStarting("stat01: "), seen));
    const std::vector<std::string> status = words(seen.back());
    ASSERT_EQ(status.size(), 7u) << seen.back();
    EXPECT_EQ(status[5], "100");
    EXPECT_TRUE(movesFromRank(status[6], '1', '2')) << seen.back();
    EXPECT_EQ(seen.back().back(), ' ');

    // A move played in analysis starts a search of the new position: black's moves now.
    // Its first thinking line shows that search running, however busy the machine.
    ASSERT_TRUE(sendToEngine(engine, "e2e4\n"));
    ASSERT_TRUE(readUntil(engine, [](const std::string& l) {
        return isThinkingLine(l) && words(l).size() > 4 && movesFromRank(words(l)[4], '7', '8');
    }, seen));
    ASSERT_TRUE(sendToEngine(engine, ".\n"));
    ASSERT_TRUE(readUntil(engine, lineStarting("stat01: "), seen));
    EXPECT_TRUE(movesFromRank(words(seen.back()).at(6), '7', '8')) << seen.back();

    // What the ended search still had to say comes within the room of a busy machine.
    ASSERT_TRUE(sendToEngine(engine, "exit\n"));
    Lines after = quietFor(engine, room(300));
    ASSERT_TRUE(sendToEngine(engine, ".\n"));
    Lines later = quietFor(engine, room(700));
    EXPECT_EQ(later, Lines{}) << "neither thinking nor status after exit";
    for (Lines* lines : {&seen, &after, &later})
        for (const std::string& line : *lines) EXPECT_FALSE(startsWith(line, "move ")) << line;
    quit(engine);
}

TEST(ProtocolSearch, BughouseEngineSitsForAPieceItNeeds) {
    EngineProcess engine;
    Lines seen;
    ASSERT_NO_FATAL_FAILURE(startSittingForAKnight(engine, seen));
    EXPECT_EQ(seen.back(), "tellics ptell sitting (N@f7 with mate). Tell me \"sitting\" if no stuff comes for me or "
                           "\"go\" to make one move .");
    EXPECT_EQ(withoutSearchReports(quietFor(engine, 500)), Lines{}) << "it waits for the piece";
    ASSERT_TRUE(sendToEngine(engine, "holding [N] []\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    EXPECT_EQ(seen.back(), "move N@f7");
    ASSERT_TRUE(readUntil(engine, lineStarting("1-0"), seen));
    EXPECT_EQ(seen.back(), "1-0 {White Mates}");
    quit(engine);
}

TEST(ProtocolSearch, BughousePartnerGoEndsTheSittingWithARealMove) {
    EngineProcess engine;
    Lines seen;
    ASSERT_NO_FATAL_FAILURE(startSittingForAKnight(engine, seen));
    // "go" from the partner: one move now, without the pieces that are not coming.
    ASSERT_TRUE(sendToEngine(engine, "ptell go\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    EXPECT_NE(seen.back(), "move N@f7");
    EXPECT_EQ(seen.back().find('@'), std::string::npos) << "nothing in hand to drop: " << seen.back();
    quit(engine);
}

// A depth-limited analysis searches each position once and then waits for another: the
// status answers show the same search, begun over a second ago, with its count of nodes
// standing still. A move starts the one search of the new position.
TEST(ProtocolSearch, ADepthLimitedAnalysisSearchesEachPositionOnce) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\nsd 3\nvariant crazyhouse\nanalyze\n"));
    for (const char* move : {"", "e2e4\n"}) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(sendToEngine(engine, move));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Two probes 300 ms apart; a busy machine may still be in the last iteration at the
        // first pair, or have begun the search late, so the probing goes on, within its room,
        // until the count stands still in a search begun over a second ago.
        std::vector<std::vector<std::string>> status;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(room(10000));
        while (status.size() < 2 || status[status.size() - 2][2] != status.back()[2] ||
               std::stoi(status[status.size() - 2][1]) < 100) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no search that stands still, begun a second ago";
            ASSERT_TRUE(sendToEngine(engine, ".\n"));
            Lines seen;
            ASSERT_TRUE(readUntil(engine, lineStarting("stat01: "), seen));
            status.push_back(words(seen.back()));
            ASSERT_EQ(status.back().size(), 7u) << seen.back();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        status.erase(status.begin(), status.end() - 2);
        EXPECT_GT(std::stoi(status[1][1]), std::stoi(status[0][1])) << "the same search's clock runs on";
        EXPECT_EQ(status[0][3], "3") << "past its last iteration";
        const char side = move[0] ? '7' : '2';
        EXPECT_TRUE(movesFromRank(status[1][6], char(side - 1), side)) << status[1][6];
    }
    ASSERT_TRUE(sendToEngine(engine, "exit\n"));
    quit(engine);
}

// A take-back and another move while the engine thinks: the move found for the old
// position is not played, the new one is searched. In bughouse the ply is all the two
// positions differ in, the hands being free to change while the engine thinks.
TEST(ProtocolSearch, AMoveFoundForAnEarlierPositionIsNotPlayed) {
    const struct {
        const char* variant;
        const char* setup;
    } cases[] = {
        {"crazyhouse", "variant crazyhouse\n"},
        // The partner sits, so that no piece is expected and the engine plays a real move.
        {"bughouse", "variant bughouse\nptell sitting\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        EngineProcess engine;
        ASSERT_TRUE(start(engine, {"-easy"}));
        // Clocks of 1000 s: the engine would think for many seconds.
        ASSERT_TRUE(sendToEngine(engine, std::string(c.setup) + "time 100000\notim 100000\ne2e4\n"));
        // The take-back comes while the first search runs, which a busy machine starts later;
        // but well within the five seconds or so that search is given.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(room(300), 2000)));
        ASSERT_TRUE(sendToEngine(engine, "undo\nd2d4\n"));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("Found move: "), seen));
        Lines found = {seen.back()};
        // "?" until the engine moves: the search after d2d4 is ended at once.
        std::string line;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(room(10000));
        while (std::chrono::steady_clock::now() < giveUp) {
            ASSERT_TRUE(sendToEngine(engine, "?\n"));
            bool moved = false;
            for (const std::string& l : quietFor(engine, 200)) {
                if (startsWith(l, "Found move: ")) found.push_back(l);
                if (startsWith(l, "move ")) {
                    line = l;
                    moved = true;
                }
            }
            if (moved) break;
        }
        ASSERT_TRUE(startsWith(line, "move ")) << "no move";
        ASSERT_EQ(found.size(), 2u) << "one search for each position";
        EXPECT_EQ(words(found[1]).at(2), line.substr(5));
        quit(engine);
    }
}

// A new game while the engine thinks as white: the initial array is the same, but the
// engine now plays black and must wait for white's move.
TEST(ProtocolSearch, ANewGameDuringASearchLeavesTheEngineWaitingAsBlack) {
    for (const char* variant : {"crazyhouse", "bughouse"}) {
        SCOPED_TRACE(variant);
        EngineProcess engine;
        ASSERT_TRUE(start(engine));
        const std::string newGame = std::string("variant ") + variant + "\n";
        ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\n" + newGame + "time 100000\notim 100000\ngo\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(sendToEngine(engine, "new\n" + newGame));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("tellics kibitz Hello"), seen));
        seen.clear();
        ASSERT_TRUE(readUntil(engine, lineStarting("tellics kibitz Hello"), seen)) << "the second greeting";
        for (const std::string& l : quietFor(engine, 1500)) EXPECT_FALSE(startsWith(l, "move ")) << l;
        // White's move is answered as black.
        ASSERT_TRUE(sendToEngine(engine, "ptell sitting\nsd 2\ne2e4\n"));
        seen.clear();
        ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
        const std::string reply = seen.back().substr(5);
        EXPECT_TRUE(reply[1] == '@' || reply[1] == '7' || reply[1] == '8') << reply;
        quit(engine);
    }
}
