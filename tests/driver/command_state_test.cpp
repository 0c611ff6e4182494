// What the interpreter's commands do to the modes, the clocks and the game, in-process.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "driver/commands.h"
#include "driver/main_loop.h"
#include "position/piece_values.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "support/command_fixture.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"

namespace {

std::string capturedMainLoopPass() {
    EXPECT_TRUE(beginStdoutCapture());
    mainLoopPass();
    return endStdoutCapture();
}

// Every test starts a crazyhouse game on the game position.
struct CommandTest : InProcessEngineTest {
    void SetUp() override {
        InProcessEngineTest::SetUp();
        run("variant crazyhouse");
    }
};

}  // namespace

TEST_F(CommandTest, ClocksAreSetInMillisecondsForTheRightSide) {
    struct Case {
        const char* lines;
        int32_t white, black;
    };
    const Case cases[] = {
        {"time 6000\notim 4500", 45000, 60000},            // the engine plays black
        {"white\ntime 6000\notim 4500", 45000, 60000},     // "white" gives the engine black
        {"black\ntime 6000\notim 4500", 60000, 45000},     // and "black" gives it white
        {"time\notim -30", -300, 0},
        {"time 999999999999", 60000, 2147483647},          // saturated, never wrapped negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        run("variant crazyhouse");
        EXPECT_EQ(run(c.lines), "");
        EXPECT_EQ(gamePosition.clock[WHITE], c.white);
        EXPECT_EQ(gamePosition.clock[BLACK], c.black);
    }
}

// "time" is the engine's clock and "otim" the opponent's, whatever colour the engine
// held when they came: they take their colours when the engine's colour is known.
TEST_F(CommandTest, ClocksStayWithTheEngineWhateverColourItTakes) {
    struct Case {
        const char* lines;
        Colour engine;
    };
    const Case cases[] = {
        {"force\ntime 50\notim 60000\ngo", WHITE},  // told while black, then white
        {"force\ne2e4\ntime 50\notim 60000\ngo", BLACK},
        {"time 50\notim 60000\nblack", WHITE},
        {"black\ntime 50\notim 60000\nwhite", BLACK},
        {"force\ntime 50\nblack\notim 60000", WHITE},
        {"force\ne2e4\ntime 50\notim 60000\nplayother", WHITE},
        {"force\ntime 50\notim 60000\ne2e4\ngo", BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        run("variant crazyhouse");
        run(c.lines);
        EXPECT_EQ(gamePosition.engineColour, c.engine);
        EXPECT_EQ(gamePosition.clock[c.engine], 500);
        EXPECT_EQ(gamePosition.clock[opposite(c.engine)], 600000);
    }
    // A new game starts on its own clocks until the interface names them again.
    run("time 50\notim 60000\nvariant crazyhouse\nforce\ngo");
    EXPECT_EQ(gamePosition.clock[WHITE], 60000);
    EXPECT_EQ(gamePosition.clock[BLACK], 60000);
}

TEST_F(CommandTest, LevelAndStNameTheTimeControl) {
    struct Case {
        const char* lines;
        int32_t moveTime, session, increment, clock;
    };
    const Case cases[] = {
        {"level 40 5 0", 0, 40, 0, 300000},
        {"level 0 2 12", 0, 0, 12000, 120000},
        {"level 0 0:30 0.1", 0, 0, 100, 30000},
        {"level 40 1:30 0", 0, 40, 0, 90000},
        {"level 0 0:05 0.01", 0, 0, 10, 5000},
        {"st 0.1", 100, 0, 0, 60000},
        {"st 5", 5000, 0, 0, 60000},
        {"level 40 5 0\nst 0.1", 100, 0, 0, 300000},  // the last one named holds
        {"st 0.1\nlevel 0 2 12", 0, 0, 12000, 120000},
        {"level 0 2 12\ntime 6000", 0, 0, 12000, 60000},  // "time" tells what is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        searchLimits = SearchLimits{};
        run("variant crazyhouse");
        EXPECT_EQ(run(c.lines), "");
        EXPECT_EQ(searchLimits.moveTimeMs, c.moveTime);
        EXPECT_EQ(searchLimits.movesPerSession, c.session);
        EXPECT_EQ(searchLimits.incrementMs, c.increment);
        EXPECT_EQ(searchLimits.timeControlSet, 1);
        EXPECT_EQ(gamePosition.clock[gamePosition.engineColour], c.clock);
    }
    // "st" with nothing readable names no time.
    searchLimits = SearchLimits{};
    run("st\nst x");
    EXPECT_EQ(searchLimits.moveTimeMs, 0);
    EXPECT_EQ(searchLimits.timeControlSet, 0);
}

// The session's moves to go and its increment reach the clock rule: 2 moves left of a
// 4-second clock give a quarter of it, where the whole game would give an 18th of all but
// the 200 ms cushion.
TEST_F(CommandTest, TheNamedTimeControlReachesTheClockRule) {
    struct Case {
        const char* lines;
        double allotment;
    };
    const Case cases[] = {
        {"level 0 1 0\ntime 400\notim 400", 3799.0 / 18},
        {"level 2 1 0\ntime 400\notim 400", 3999.0 / 4},
        // White's third move, the last of a session of 3, may spend half.
        {"level 3 1 0\nforce\ne2e4\ne7e5\ng1f3\nb8c6\ntime 400\notim 400", 3999.0 / 2},
        {"level 0 1 0.5\ntime 400\notim 400", 3799.0 / 18 + 400},
        {"st 0.25\ntime 400\notim 400", 249.0},
        {"level 0 1 0\nsd 3\ntime 400\notim 400", 3799.0 / 18},  // both limits hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        searchLimits = SearchLimits{};
        turnBudget.lagMs = 0;
        run("variant crazyhouse");
        run(c.lines);
        run("go");
        searchPosition = gamePosition;
        allocateTime();
        EXPECT_DOUBLE_EQ(searchControl.timeAllotment, c.allotment);
        run("force\nsd 0");
    }
}

TEST_F(CommandTest, WhiteAndBlackSetTheMoverAndClearThePassedSquare) {
    run("force\ne2e4");
    ASSERT_NE(gamePosition.enPassantSquare, NO_SQUARE);
    run("white");
    EXPECT_EQ(gamePosition.sideToMove, WHITE);
    EXPECT_EQ(gamePosition.engineColour, BLACK);
    EXPECT_EQ(gamePosition.enPassantSquare, NO_SQUARE);
    run("black");
    EXPECT_EQ(gamePosition.sideToMove, BLACK);
    EXPECT_EQ(gamePosition.engineColour, WHITE);
    // The key must lose the passed square with it, whichever side is named.
    for (const char* side : {"white", "black"}) {
        run(std::string("new\nvariant crazyhouse\nforce\ne2e4\n") + side);
        EXPECT_EQ(checkConsistency(gamePosition), "") << side;
    }
}

// "white" and "black" change the side to move without a move; a take-back afterwards still
// takes back the last move of the side that made it, and the position is the one before it.
TEST_F(CommandTest, ATakeBackAfterWhiteOrBlackRestoresThePositionBeforeTheMove) {
    const struct {
        const char* moves;
        const char* setUpAndTakeBack;
        const char* replay;
    } cases[] = {
        {"force\ne2e4", "white\nundo", ""},
        {"force\ne2e4\nd7d5", "black\nundo", "e2e4"},
        {"force\ne2e4\nd7d5\ne4d5", "black\nremove", "e2e4"},
        {"force\ne2e4\nd7d5\ne4d5\nd8d5", "white\nblack\nwhite\nundo\nundo", "e2e4\nd7d5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setUpAndTakeBack);
        run(std::string("variant crazyhouse\nforce\n") + c.replay);
        const auto expected = std::make_unique<Position>(gamePosition);
        run(std::string("variant crazyhouse\n") + c.moves);
        run(c.setUpAndTakeBack);
        EXPECT_EQ(checkConsistency(gamePosition), "");
        // The side the engine plays and the turn's start are not the board's.
        const auto got = std::make_unique<Position>(gamePosition);
        got->engineColour = expected->engineColour;
        got->turnStartTime = expected->turnStartTime;
        EXPECT_EQ(compareForReaders(*got, *expected), "");
    }
}

TEST_F(CommandTest, NumbersAreReadLikeAtoiWithoutOverflow) {
    struct Case {
        const char* line;
        const int32_t* field;
        int32_t expected;
    };
    const Case cases[] = {
        {"rating 2100 1850", &gameModes.ratingDifference, 250},
        {"rating 1850", &gameModes.ratingDifference, 1850},
        {"rating -2147483648 2147483647", &gameModes.ratingDifference, INT32_MIN},
        {"sd 7x", &searchParams.searchDepthLimit, 7},
        {"sd", &searchParams.searchDepthLimit, 0},
        {"qvalue   +900", &pieceValues.pieceValue[QUEEN], 900},
        {"nullreduct abc", &searchParams.nullreduct, 0},
        {"rating 99999999999 0", &gameModes.ratingDifference, INT32_MAX},
        {"checkext 99999999999", &searchParams.checkext, 100},  // saturated, then kept to its range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(*c.field, c.expected);
    }
    EXPECT_EQ(pieceValues.pieceValue[PAWN], 100);
}

TEST_F(CommandTest, ModeCommandsSetTheFlagsTheyOwn) {
    struct Case {
        const char* lines;
        int force, analyze, stop, again, moveNow;
        Colour engineColour;
    };
    const Case cases[] = {
        {"force", 1, 0, 1, 1, 0, BLACK},                // restarts, to stop a running search
        {"force\ne2e4\ngo", 0, 0, 1, 1, 0, BLACK},      // the engine takes the side to move
        {"force\ngo", 0, 0, 1, 1, 0, WHITE},
        {"analyze", 0, 1, 1, 1, 0, WHITE},
        {"analyze\ne2e4", 0, 1, 1, 1, 0, BLACK},        // analysis follows the side to move
        {"analyze\nexit", 1, 0, 1, 0, 1, WHITE},
        {"analyze\nforce", 1, 0, 1, 1, 0, WHITE},       // leaving analysis only stops the search
        {"?", 0, 0, 1, 0, 1, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        run("variant crazyhouse");
        searchControl.stopSearch = searchControl.searchAgain = searchControl.moveNow = 0;
        EXPECT_EQ(run(c.lines), "");
        EXPECT_EQ(gameModes.forceMode, c.force);
        EXPECT_EQ(gameModes.analyzeMode, c.analyze);
        EXPECT_EQ(searchControl.stopSearch, c.stop);
        EXPECT_EQ(searchControl.searchAgain, c.again);
        EXPECT_EQ(searchControl.moveNow, c.moveNow);
        EXPECT_EQ(gamePosition.engineColour, c.engineColour);
        run("exit");
    }
}

TEST_F(CommandTest, GoBeforeAnyGameDoesNothing) {
    run("result 1-0");
    gameModes.forceMode = 1;
    searchControl.stopSearch = 0;
    EXPECT_EQ(run("go"), "");
    EXPECT_EQ(gameModes.forceMode, 1);
    EXPECT_EQ(searchControl.stopSearch, 0);
}

// A castling text is the move of the king on its square; for the side not to move it is
// refused and changes nothing, so both sides keep their castling.
TEST_F(CommandTest, CastlingOfTheSideNotToMoveIsRefused) {
    run("force\ne2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6");
    const struct {
        const char* line;
        const char* reply;
    } steps[] = {
        {"e8g8", "Illegal move: e8g8\n"},
        {"E8G8", "Illegal move: E8G8\n"},
        {"g1h1", "Illegal move: g1h1\n"},  // white's king is still on e1
        {"b1c3", ""},
        {"e1g1", "Illegal move: e1g1\n"},
        {"f8c5", ""},
        {"e8g8", "Illegal move: e8g8\n"},
        {"e1g1", ""},
        {"O-O", ""},
    };
    for (const auto& step : steps) EXPECT_EQ(run(step.line), step.reply) << step.line;
    EXPECT_EQ(gamePosition.pieceAt(SQ_G1), KING);
    EXPECT_EQ(gamePosition.pieceAt(makeSquare(5, 0)), ROOK);
    EXPECT_EQ(gamePosition.pieceAt(SQ_G8), KING);
    EXPECT_EQ(gamePosition.pieceAt(makeSquare(5, 7)), ROOK);
}

// Taking back the mate resumes the game in the mode it had; after a result it stays over.
TEST_F(CommandTest, TakingBackAMateResumesTheGame) {
    const char* const toMate = "force\nf2f3\ne7e5\ng2g4\n";
    const struct {
        const char* before;  // after the moves to the mate, before d8h4
        const char* after;   // after the mate
        const char* reply;   // to d8g5
        int32_t inProgress, force;
        bool engineOnMove;
    } cases[] = {
        {"", "undo", "", 1, 1, false},
        {"playother", "undo", "", 1, 0, true},
        {"playother", "remove", "Illegal move: d8g5\n", 1, 0, true},
        {"", "result 0-1 {Black mates}\nundo", "Illegal move: d8g5\n", 0, 1, false},
        {"", "resign\nundo", "Illegal move: d8g5\n", 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.after);
        run("new\nvariant crazyhouse");
        run(std::string(toMate) + c.before);
        EXPECT_EQ(run("d8h4"), "0-1 {Black Mates}\n");
        EXPECT_EQ(gameModes.gameInProgress, 0);
        run(c.after);
        EXPECT_EQ(run("d8g5"), c.reply);
        EXPECT_EQ(gameModes.gameInProgress, c.inProgress);
        EXPECT_EQ(gameModes.forceMode, c.force);
        EXPECT_EQ(gamePosition.sideToMove == gamePosition.engineColour && !gameModes.forceMode &&
                      gameModes.gameInProgress,
                  c.engineOnMove);
    }
    // Go plays from the resumed game.
    run("new\nvariant crazyhouse");
    run(std::string(toMate) + "d8h4\nundo\nd8g5");
    run("go");
    EXPECT_EQ(gameModes.forceMode, 0);
    EXPECT_EQ(gameModes.gameInProgress, 1);
}

// Crazyhouse games never end by the fifty-move rule: thousands of plies are one game.
TEST_F(CommandTest, AGameOfThousandsOfPliesTakesEveryMove) {
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string lines = "force";
    for (int i = 0; i < 2000; ++i) lines += std::string("\n") + shuffle[i % 4];
    EXPECT_EQ(run(lines + "\ne2e4\nd7d5\ne4d5\nd8d5\nP@e4\nB@h2"), "Illegal move: B@h2\n");
    EXPECT_EQ(gamePosition.ply, 2006);
    EXPECT_EQ(run("d5e4\nf1e2\nP@h3"), "");
    EXPECT_EQ(gamePosition.ply, 2009);
    EXPECT_EQ(gamePosition.pieceAt(makeSquare(7, 2)), PAWN);  // h3
    // Taken back to the start, the whole record is still there.
    for (int i = 0; i < 2008; ++i) ASSERT_EQ(gamePosition.undoMove(), 0);
    EXPECT_EQ(gamePosition.ply, 1);
}

// The game stops taking moves before the history arrays could fill.
TEST_F(CommandTest, GameAtItsLengthLimitRefusesMoves) {
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string lines = "force";
    for (int i = 0; i < MAX_GAME_PLY - 1; ++i) lines += std::string("\n") + shuffle[i % 4];
    EXPECT_EQ(run(lines), "");
    EXPECT_EQ(gamePosition.ply, MAX_GAME_PLY);
    EXPECT_EQ(run(shuffle[(MAX_GAME_PLY - 1) % 4]),
              std::string("Illegal move (the game is too long): ") + shuffle[(MAX_GAME_PLY - 1) % 4] + "\n");
    EXPECT_EQ(run("e2e5"), "Illegal move: e2e5\n");
    EXPECT_EQ(gamePosition.ply, MAX_GAME_PLY);
    EXPECT_EQ(run(std::string("undo\n") + shuffle[(MAX_GAME_PLY - 2) % 4]), "");
    EXPECT_EQ(gamePosition.ply, MAX_GAME_PLY);
    // On move at the limit, the engine says once that it makes no move, and thinks no more.
    run("go");
    const std::string said = capturedMainLoopPass();
    EXPECT_EQ(said.rfind("tellusererror The game is too long", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(capturedMainLoopPass(), "");
    EXPECT_EQ(gamePosition.ply, MAX_GAME_PLY);
}

TEST_F(CommandTest, NewGameResetsTheBoardRulesAndModes) {
    run("force\ne2e4\ne7e5\ntime 100");
    EXPECT_EQ(run("variant bughouse"), " \n");
    EXPECT_EQ(gamePosition.rules, Rules::BUGHOUSE);
    EXPECT_EQ(gamePosition.ply, 1);
    EXPECT_EQ(gameModes.forceMode, 0);
    EXPECT_EQ(gameModes.gameInProgress, 1);
    EXPECT_EQ(gamePosition.clock[BLACK], 60000);
    EXPECT_EQ(run("reset"), " \n");
    EXPECT_EQ(gamePosition.rules, Rules::CRAZYHOUSE);
    gameModes.xboardMode = 1;
    EXPECT_EQ(run("variant suicide"), "tellics kibitz Hello from Quorvanel 4kR9 \n");
    EXPECT_EQ(gamePosition.rules, Rules::CRAZYHOUSE);
    gameModes.analyzeMode = 1;  // no greeting while analysing, and the engine takes the side to move
    EXPECT_EQ(run("reset"), " \n");
    EXPECT_EQ(gamePosition.engineColour, WHITE);
}
