// Positions from FEN and from the board editor, ping's answers, the commands today's
// interfaces send, and "new" without a variant, in-process.

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/board_edit.h"
#include "driver/game.h"
#include "driver/main_loop.h"
#include "driver/ping.h"
#include "driver/session.h"
#include "notation/fen.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/search_params.h"
#include "support/command_fixture.h"
#include "support/consistency.h"
#include "support/stdout_capture.h"

namespace {

const std::string INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1";
const std::string WITH_HANDS = "r1bq2nr/pppp1kpp/8/2b1n3/4P3/8/PPPP1PPP/RNBQK2R[PPbn] w KQ - 0 6";
const std::string WITH_HANDS_WRITTEN = "r1bq2nr/pppp1kpp/8/2b1n3/4P3/8/PPPP1PPP/RNBQK2R[PPbn] w KQ - 0 1";

struct SetUpTest : InProcessEngineTest {
    void SetUp() override {
        InProcessEngineTest::SetUp();
        session.variantAwaited = 0;
        pendingPongs.count = 0;
        boardEdit.active = 0;
        run("variant crazyhouse");
    }
};

std::string gameFen() {
    char text[FEN_TEXT_SIZE];
    writeFen(gamePosition, text);
    return text;
}

std::string runMainLoopPassForTest() {
    EXPECT_TRUE(beginStdoutCapture());
    mainLoopPass();
    return endStdoutCapture();
}

// Taking a move back restarts the turn's clock; everything else must be as it was.
std::string differencesFrom(const Position& start) {
    gamePosition.turnStartTime = start.turnStartTime;
    return compareForReaders(gamePosition, start);
}

std::string keyProblems() {
    CheckOptions options;
    options.material = false;  // crazyhouse material depends on the captures made
    return checkConsistency(gamePosition, options);
}

}  // namespace

TEST_F(SetUpTest, SetboardTakesEveryFormAndStartsTheGameThere) {
    const struct {
        std::string line;
        std::string fen;  // as written back
        int32_t fromSetUp;
    } cases[] = {
        {"setboard " + WITH_HANDS, WITH_HANDS_WRITTEN, 1},
        {"setboard r1bq2nr/pppp1kpp/8/2b1n3/4P3/8/PPPP1PPP/RNBQK2R/bnPP w KQ - 0 6", WITH_HANDS_WRITTEN, 1},
        {"setboard   r1bq2nr/pppp1kpp/8/2b1n3/4P3/8/PPPP1PPP/RNBQK2R[PPbn] w HA", WITH_HANDS_WRITTEN, 1},
        {"setboard 4k3/8/8/8/8/8/8/R2q~K3[-] w - - 0 1", "4k3/8/8/8/8/8/8/R2q~K3[] w - - 0 1", 1},
        // The initial array is the initial array however it comes: the book still applies.
        {"setboard " + INITIAL, INITIAL, 0},
        {"setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", INITIAL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        run("result 1-0\nforce\ne2e4");
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(gameFen(), c.fen);
        EXPECT_EQ(gamePosition.ply, 1);
        EXPECT_EQ(gameModes.gameInProgress, 1);
        EXPECT_EQ(gameModes.forceMode, 1);  // the interface says when to go
        EXPECT_EQ(gameStart.fromSetUp, c.fromSetUp);
        EXPECT_EQ(keyProblems(), "");
    }
}

TEST_F(SetUpTest, AMalformedFenIsRefusedAndTheGameGoesOn) {
    run("force\ne2e4\nd7d5\ne4d5");
    auto before = std::make_unique<Position>(gamePosition);
    const uint32_t identityBefore = gameModes.gameIdentity;
    for (const char* line : {"setboard", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN[] w KQkq - 0 1",
                             "setboard 4k3/8/8/8/8/8/8/4K3[K] w - - 0 1", "setboard 4k2R/8/8/8/8/8/8/4K3 w - -",
                             "setboard 4k3/8/8/8/8/8/8/4K3[PPPPPPPPPPPPPPPPP] w - -",
                             "setboard P3k3/8/8/8/8/8/8/4K3 w - -", "setboard 8/8/8/8/8/8/8/4K3 w - -",
                             "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1 !"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(line), "tellusererror Illegal position\n");
        EXPECT_EQ(compareForReaders(gamePosition, *before), "");
        EXPECT_EQ(gameModes.gameIdentity, identityBefore);
    }
    EXPECT_EQ(run("undo\nundo\nundo\nundo"), "Cannot undo move\n");
}

// Plays, takes the moves back to the set-up position and no further, and learns from it.
TEST_F(SetUpTest, ASetUpGameUndoesBackToItsPosition) {
    run("force\nsetboard " + WITH_HANDS);
    auto start = std::make_unique<Position>(gamePosition);
    EXPECT_EQ(run("d2d4\nc5d4\ne1g1\nn@f3"), "");
    EXPECT_EQ(gamePosition.ply, 5);
    EXPECT_EQ(run("remove\nundo\nundo\nundo"), "Cannot undo move\n");
    EXPECT_EQ(differencesFrom(*start), "");

    gameModes.learningOn = 1;
    run("d2d4\nc5d4\nresult 0-1");
    EXPECT_EQ(differencesFrom(*start), "");
    EXPECT_EQ(gameModes.gameInProgress, 0);
}

TEST_F(SetUpTest, EditSetsUpTheBoardAndNoLineIsAMoveOrAnswered) {
    const struct {
        const char* lines;
        std::string fen;
    } cases[] = {
        // The side to move is kept; castling where king and rook stand at home.
        {"edit\n#\nKe1\nRh1\nPe4\nPa2\nc\nKe8\nRa8\nQ~d4\n.",
         "r3k3/8/8/8/3q~P3/8/P7/4K2R[] w Kq - 0 1"},
        // Without "#" the board and hands are edited in place; x empties a square, and
        // lines that are legal moves or junk change nothing.
        {"force\ne2e4\nd7d5\ne4d5\nedit\nxb1\ne2e4\na7a6\nhello\nc\nxg8\n.",
         "rnbqkb1r/ppp1pppp/8/3P4/8/8/PPPP1PPP/R1BQKBNR[P] b KQkq - 0 1"},
        {"edit\n#\nc\nKe8\nc\nK@e1\nN@f3\n.", "4k3/8/8/8/8/5N2/8/4K3[] w - - 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        run("variant crazyhouse");
        EXPECT_EQ(run(c.lines), "");
        EXPECT_EQ(boardEdit.active, 0);
        EXPECT_EQ(gameFen(), c.fen);
        EXPECT_EQ(gamePosition.ply, 1);
        EXPECT_EQ(keyProblems(), "");
    }
}

TEST_F(SetUpTest, AnEditedBoardWithoutKingsIsRefused) {
    run("force\ne2e4");
    auto before = std::make_unique<Position>(gamePosition);
    EXPECT_EQ(run("edit\n#\nKe1\nPe4\n."), "tellusererror Illegal position\n");
    EXPECT_EQ(boardEdit.active, 0);
    EXPECT_EQ(compareForReaders(gamePosition, *before), "");
    // The editor is left: the next line is a move again.
    EXPECT_EQ(run("e7e5"), "");
    EXPECT_EQ(gamePosition.ply, 3);
}

TEST_F(SetUpTest, TodaysCommandsAreUnderstoodOrQuietlyIgnored) {
    run("force");
    auto before = std::make_unique<Position>(gamePosition);
    for (const char* line : {"cores 4", "egtpath syzygy /usr/share/syzygy", "option Hash=64", "nps 100000",
                             "exclude e2e4", "include all", "lift e2", "put e4", "hover e4"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(line), "");
        EXPECT_EQ(compareForReaders(gamePosition, *before), "");
        EXPECT_EQ(gameModes.forceMode, 1);
    }
    EXPECT_EQ(run("usermove e2e4"), "");
    EXPECT_EQ(gamePosition.pieceAt(makeSquare(4, 3)), PAWN);
    EXPECT_EQ(gamePosition.ply, 2);
    EXPECT_EQ(run("usermove e2e4"), "Illegal move: e2e4\n");
    EXPECT_EQ(run("xyzzy"), "Illegal move: xyzzy\n");
    // playother: the engine takes the side not on move and leaves force mode.
    EXPECT_EQ(run("playother"), "");
    EXPECT_EQ(gameModes.forceMode, 0);
    EXPECT_EQ(gamePosition.engineColour, WHITE);
}

TEST_F(SetUpTest, NewWithoutAVariantSaysWhyNothingHappensOnce) {
    gameModes.xboardMode = 1;
    run("result *");
    const std::string hint =
        "tellusererror Quorvanel plays only crazyhouse and bughouse: choose one of them as the variant\n";
    EXPECT_EQ(run("new\ngo\ngo\ne2e4"), hint + "Illegal move: e2e4\n");
    EXPECT_EQ(gameModes.gameInProgress, 0);
    EXPECT_EQ(run("new\ne2e4\ngo"), hint + "Illegal move: e2e4\n");
    // A board alone starts no game while the variant is awaited.
    EXPECT_EQ(run("setboard " + WITH_HANDS + "\ngo"), "");
    EXPECT_EQ(gameModes.gameInProgress, 0);
    const std::string greeting = run("new\nvariant crazyhouse\nforce\ngo");
    EXPECT_EQ(greeting.find("tellusererror"), std::string::npos);
    EXPECT_EQ(gameModes.gameInProgress, 1);
    // Outside xboard there is no interface to tell.
    gameModes.xboardMode = 0;
    run("result *");
    EXPECT_EQ(run("new\ngo"), "");
}

// "new" ends the game in progress: no move of it is taken or played until a variant
// starts the next one, which begins from the initial array.
TEST_F(SetUpTest, NewEndsTheGameInProgress) {
    gameModes.xboardMode = 1;
    const std::string hint =
        "tellusererror Quorvanel plays only crazyhouse and bughouse: choose one of them as the variant\n";
    const struct {
        std::string game;
        const char* afterNew;
        std::string said;
    } cases[] = {
        {"variant crazyhouse\nforce\ne2e4", "force\ne2e4\ngo", hint + "Illegal move: e2e4\n"},
        {"variant crazyhouse\nforce\ne2e4", "force\ngo\ne7e5", hint + "Illegal move: e7e5\n"},
        {std::string("variant crazyhouse\nforce\nsetboard ") + WITH_HANDS, "force\nsd 4\ngo", hint},
        {"variant crazyhouse\ne2e4", "go", hint},  // the engine on move, searching
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        run(c.game);
        ASSERT_EQ(gameModes.gameInProgress, 1);
        EXPECT_EQ(run(std::string("new\n") + c.afterNew), c.said);
        EXPECT_EQ(gameModes.gameInProgress, 0);
        EXPECT_EQ(runMainLoopPassForTest(), "") << "nothing played, no game end announced";
        EXPECT_EQ(run("variant crazyhouse\nforce\ne2e4"), "tellics kibitz Hello from Quorvanel 4kR9 \n");
        EXPECT_EQ(gamePosition.ply, 2) << "the next game starts afresh";
        run("result *");
    }
    searchParams.searchDepthLimit = 0;
}

// The pong waits for the engine's move only while the engine is on move.
TEST_F(SetUpTest, PingIsAnsweredOnceEveryEarlierCommandHasTakenEffect) {
    EXPECT_EQ(run("force\nping 1"), "pong 1\n");  // nothing to wait for
    EXPECT_EQ(run("e2e4\nping 2"), "pong 2\n");
    run("go");  // the engine, black, is on move now
    EXPECT_EQ(run("ping 3\nping 4"), "");
    EXPECT_EQ(pendingPongs.count, 2);
    // Force takes the engine off the board: the answers go out in order, before the next.
    EXPECT_EQ(run("force\nping 5"), "pong 3\npong 4\npong 5\n");
    run("go");
    run("ping 6");
    EXPECT_EQ(run("analyze\nping 7"), "pong 6\npong 7\n");  // analysing answers at once
    run("exit\ngo\nping 8\nforce");
    EXPECT_EQ(pendingPongs.count, 1);
    EXPECT_EQ(runMainLoopPassForTest(), "pong 8\n");
}

// Every ping held during the engine's turn is answered, in order, however many arrive.
TEST_F(SetUpTest, EveryHeldPingIsAnsweredInOrder) {
    for (int pings : {20, 400}) {
        SCOPED_TRACE(pings);
        run("force\ngo");
        std::string lines, answers;
        for (int i = 1; i <= pings; ++i) {
            lines += "ping " + std::to_string(i) + "\n";
            answers += "pong " + std::to_string(i) + "\n";
        }
        const std::string held = run(lines);
        const std::string atForce = run("force");
        EXPECT_EQ(held + atForce + runMainLoopPassForTest(), answers);
    }
}

// A held pong goes out before anything said in reply to a later command.
TEST_F(SetUpTest, AHeldPongComesBeforeTheRepliesToLaterCommands) {
    const struct {
        const char* setUp;  // leaves the engine on move
        const char* lines;
        const char* replies;
    } cases[] = {
        {"force\ngo", "ping 1\nforce\ne7e5\nping 2", "pong 1\nIllegal move: e7e5\npong 2\n"},
        {"force\ngo", "ping 1\nforce\nping 2\ne7e5", "pong 1\npong 2\nIllegal move: e7e5\n"},
        // The engine is still on move: the reply of a later command cannot wait for its move.
        {"force\ngo", "ping 1\nping 2\nbogusword", "pong 1\npong 2\nIllegal move: bogusword\n"},
        {"force\ngo", "ping 1\nundo\nping 2", "pong 1\nCannot undo move\n"},
        {"force\ne2e4\ngo", "ping 1\nundo\nping 2", "pong 1\npong 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        run(std::string("new\nvariant crazyhouse\n") + c.setUp);
        ASSERT_TRUE(engineOnMove());
        EXPECT_EQ(run(c.lines), c.replies);
        run("force");
        runMainLoopPassForTest();
        EXPECT_EQ(pendingPongs.count, 0);
    }
    // A later command that says nothing leaves the answer waiting for the move.
    run("new\nvariant crazyhouse\nforce\ngo");
    EXPECT_EQ(run("ping 3\ntime 100\notim 100"), "");
    EXPECT_EQ(pendingPongs.count, 1);
    const std::string atForce = run("force");
    EXPECT_EQ(atForce + runMainLoopPassForTest(), "pong 3\n");
}

// The ping's word comes back whole, on a line of its own, however long.
TEST_F(SetUpTest, APingWordIsEchoedWholeOnItsOwnLine) {
    for (size_t length : {size_t(1), size_t(33), size_t(34), size_t(40), size_t(200), size_t(506)}) {
        SCOPED_TRACE(length);
        const std::string word(length, '9');
        run("force");
        EXPECT_EQ(run("ping " + word + "\nping x"), "pong " + word + "\npong x\n");
        // Held while the engine is on move, and still whole when answered.
        run("go");
        const std::string held = run("ping " + word);
        const std::string atForce = run("force");
        EXPECT_EQ(held + atForce + runMainLoopPassForTest(), "pong " + word + "\n");
    }
}
