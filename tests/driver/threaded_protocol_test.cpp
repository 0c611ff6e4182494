// The xboard front end with four search threads: a game, a move asked for at once, the
// opponent's time, analysis and the cores command, each answered exactly once.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "notation/fen.h"
#include "notation/notation.h"
#include "support/engine_fixture.h"
#include "support/engine_session.h"

namespace {

// The legal moves after the moves given from the initial array, in the engine's text.
std::vector<std::string> legalAfter(const std::vector<std::string>& played) {
    auto p = startPosition();
    for (const std::string& m : played) p->makeMove(parseTestMove(*p, m));
    MoveList list;
    const int n = legalMoves(*p, list.moves);
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) {
        char text[MOVE_TEXT_SIZE + 2];
        moveToText(list.moves[i], text);
        texts.push_back(text);
    }
    return texts;
}

bool isLegalAfter(const std::string& move, const std::vector<std::string>& played) {
    const std::vector<std::string> legal = legalAfter(played);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

size_t movesIn(const Lines& lines) {
    return size_t(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return startsWith(l, "move "); }));
}

std::string settingLine(EngineProcess& engine, const std::string& name) {
    Lines seen;
    if (!sendToEngine(engine, "settings\n") || !readUntil(engine, lineStarting("setting end"), seen)) return "";
    for (const std::string& l : seen)
        if (startsWith(l, "setting " + name + " ")) return l;
    return "";
}

}  // namespace

TEST(ThreadedProtocol, CoresIsAnnouncedTakenAndKeptInItsRange) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine, {"-cores", "4"}));
    ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\n"));
    Lines seen;
    ASSERT_TRUE(readUntil(engine, lineStarting("feature done=1"), seen));
    EXPECT_NE(seen.front().find(" smp=1 "), std::string::npos) << seen.front();
    const struct {
        std::string command, listed;
    } cases[] = {
        {"", "setting cores 4 1 256 1"},  // from the command line
        {"cores 2", "setting cores 2 1 256 1"},
        {"cores 0", "setting cores 1 1 256 1"},
        {"cores 1000", "setting cores 256 1 256 1"},
        {"cores 4", "setting cores 4 1 256 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        if (!c.command.empty()) {
            ASSERT_TRUE(sendToEngine(engine, c.command + "\n"));
        }
        EXPECT_EQ(settingLine(engine, "cores"), c.listed);
    }
    quit(engine);
}

TEST(ThreadedProtocol, FourThreadsPlayPonderMoveNowAndAnalyseWithOneAnswerEach) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, "xboard\nprotover 2\ncores 4\nvariant crazyhouse\nhard\nlevel 0 1 0\n"));
    // A timed move, then the opponent's time searched until the reply comes.
    ASSERT_TRUE(sendToEngine(engine, "e2e4\n"));
    Lines seen;
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    const std::string first = words(seen.back()).at(1);
    EXPECT_TRUE(isLegalAfter(first, {"e2e4"})) << first;
    EXPECT_EQ(movesIn(quietFor(engine, room(300))), 0u) << "pondering plays nothing";
    ASSERT_TRUE(sendToEngine(engine, "d2d4\n"));
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    const std::string second = words(seen.back()).at(1);
    EXPECT_TRUE(isLegalAfter(second, {"e2e4", first, "d2d4"})) << second;

    // "?" ends a long search at once with one move; a "?" after it moves nothing.
    ASSERT_TRUE(sendToEngine(engine, "easy\nforce\nnew\nvariant crazyhouse\nst 60\ngo\n"));
    EXPECT_EQ(movesIn(quietFor(engine, room(400))), 0u);
    ASSERT_TRUE(sendToEngine(engine, "?\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen, room(2000)));
    EXPECT_TRUE(isLegalAfter(words(seen.back()).at(1), {})) << seen.back();
    ASSERT_TRUE(sendToEngine(engine, "force\n?\n"));
    EXPECT_EQ(movesIn(quietFor(engine, room(400))), 0u);

    // Analysis runs until exit and never plays; a later search still answers.
    ASSERT_TRUE(sendToEngine(engine, "new\nvariant crazyhouse\npost\nanalyze\n"));
    Lines analysis = quietFor(engine, room(500));
    ASSERT_TRUE(sendToEngine(engine, "exit\n"));
    const Lines after = quietFor(engine, room(300));
    EXPECT_EQ(movesIn(analysis) + movesIn(after), 0u);
    EXPECT_FALSE(analysis.empty()) << "analysis reports its lines";
    ASSERT_TRUE(sendToEngine(engine, "sd 4\ngo\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("move "), seen));
    EXPECT_TRUE(isLegalAfter(words(seen.back()).at(1), {})) << seen.back();
    EXPECT_EQ(movesIn(quietFor(engine, room(300))), 0u);
    quit(engine);
}
