// Single passes of the main loop, in-process.

#include <string>

#include <gtest/gtest.h>

#include "driver/main_loop.h"
#include "driver/session.h"
#include "eval/eval_settings.h"
#include "io/clock.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/sitting_state.h"
#include "support/state_snapshot.h"
#include "support/stdout_capture.h"

namespace {

// Puts the process-wide state back for whatever test runs next in this process.
struct SavedState {
    // These initialisers copy the state when the object is made, so it must come first in a test.
    // The fields of the game position that the tests write directly are kept one by one beside the
    // snapshot.
    StateSnapshot records = takeSnapshot();
    Rules rules = gamePosition.rules;
    double turnStartTime = gamePosition.turnStartTime;
    int32_t sideToMove = gamePosition.sideToMove;
    int32_t engineColour = gamePosition.engineColour;
    int32_t ply = gamePosition.ply;
    // White's clock is stored first and the destructor indexes the array by colour, which relies
    // on WHITE being 0 and BLACK being 1.
    int32_t clocks[2] = {gamePosition.clockOf(WHITE), gamePosition.clockOf(BLACK)};
    ~SavedState() {
        gamePosition.setClock(WHITE, clocks[WHITE]);
        gamePosition.setClock(BLACK, clocks[BLACK]);
        restoreSnapshot(records);
        gamePosition.rules = rules;
        gamePosition.turnStartTime = turnStartTime;
        gamePosition.sideToMove = sideToMove;
        gamePosition.engineColour = engineColour;
        gamePosition.ply = ply;
    }
};

// Compared as one block, so the order of the four lines and the final newline are part of what is
// expected.
const std::string GAME_END =
    "tellics gameend1\ntellics gameend2\ntellics gameend3\ntellics gameend4\n";
const std::string ASK_SIT = "tellics ptell sit (my opponent is waiting for something)\n";

// The cases fill this struct by position, and most of the fields are plain ints: a new or moved
// field shifts the values of every row without a compile error.
struct Setting {
    const char* name;
    int xboard, inProgress, partner, analyze, force, crazyhouse;
    int idleMs;  // how long the opponent has not moved
    int asked, partnerSits;
    std::string firstPass, secondPass;
};

// Two passes in a row: whatever is said once must not be said again.
TEST(MainLoop, PassesActOnceOnTheEngineState) {
    SavedState saved;
    const Setting cases[] = {
        {"xboard before a game", 1, 0, 0, 0, 0, 1, 0, 0, 0, GAME_END, ""},
        {"xboard with a partner", 1, 0, 1, 0, 0, 1, 0, 0, 0, "", ""},
        {"xboard analysing", 1, 0, 0, 1, 0, 1, 0, 0, 0, "", ""},
        {"no xboard, no game", 0, 0, 0, 0, 0, 1, 20000, 0, 0, "", ""},
        {"bughouse opponent stalls", 0, 1, 1, 0, 0, 0, 11000, 0, 0, ASK_SIT, ""},
        {"bughouse opponent just moved", 0, 1, 1, 0, 0, 0, 5000, 0, 0, "", ""},
        {"bughouse already asked", 0, 1, 1, 0, 0, 0, 11000, 1, 0, "", ""},
        {"bughouse partner sits", 0, 1, 1, 0, 0, 0, 11000, 0, 1, "", ""},
        {"bughouse in force mode", 0, 1, 1, 0, 1, 0, 11000, 0, 0, "", ""},
        {"crazyhouse opponent stalls", 0, 1, 0, 0, 0, 1, 11000, 0, 0, "", ""},
    };
    for (const Setting& c : cases) {
        SCOPED_TRACE(c.name);
        // A default snapshot clears what the previous case left behind, such as the flag that the
        // partner was already asked, which would silence the next request.
        restoreSnapshot(StateSnapshot{});
        gameModes.xboardMode = c.xboard;
        gameModes.gameInProgress = c.inProgress;
        session.partnerPresent = c.partner;
        gameModes.analyzeMode = c.analyze;
        gameModes.forceMode = c.force;
        gamePosition.rules = c.crazyhouse ? Rules::CRAZYHOUSE : Rules::BUGHOUSE;
        sittingState.askedPartnerToSit = c.asked;
        partnerOutlook.partnerSitting = c.partnerSits;
        // An arbitrary value that shows at the end whether the pass wrote to the allotment or left
        // it alone.
        searchControl.timeAllotment = 1234.0;
        gamePosition.sideToMove = WHITE;
        gamePosition.engineColour = BLACK;  // the opponent's turn
        gamePosition.ply = 1;
        // Clocks that allow waiting, whoever stalls.
        gamePosition.setClock(WHITE, 60000);
        gamePosition.setClock(BLACK, 60000);
        // The stall is made by dating the start of the turn back, so no test has to wait. 11000 ms
        // is long enough to bring the request and 5000 ms is not.
        gamePosition.turnStartTime = static_cast<double>(nowMs() - c.idleMs);

        ASSERT_TRUE(beginStdoutCapture());
        mainLoopPass();
        std::string first = endStdoutCapture();
        // Nothing is reset between the passes. The second one sees the flags set by the first, and
        // that is what must keep it silent.
        ASSERT_TRUE(beginStdoutCapture());
        mainLoopPass();
        std::string second = endStdoutCapture();
        EXPECT_EQ(first, c.firstPass);
        EXPECT_EQ(second, c.secondPass);
        // Checked only where the request was printed; in the case that starts out as already
        // asked, the flag would be 1 without the pass doing anything.
        if (c.firstPass == ASK_SIT) {
            EXPECT_EQ(sittingState.askedPartnerToSit, 1);
        }
        // Waiting in bughouse must leave the time check of the input poll quiet.
        bool waitedInBughouse = c.inProgress && !c.crazyhouse && !c.force;
        EXPECT_EQ(searchControl.timeAllotment, waitedInBughouse ? 100000000.0 : 1234.0);
    }
}

// The opponent has stalled for 11 s since the engine moved, its clock running meanwhile.
TEST(MainLoop, TheEngineAsksItsPartnerToSitOnlyWhenWaitingCanWinOnTheClock) {
    SavedState saved;
    // The opponent's clock has lost 11000 ms by the time of the pass. At 10000 against 30000 the
    // engine asks although the opponent still has 19000. At 9000 it asks only when it is ahead:
    // against 30000 - 11000 = 19000 it is not, against 19000 - 11000 = 8000 it is, and 8000
    // against 8000 is not enough. At 2900 it keeps quiet even against 1000.
    const struct {
        const char* name;
        int32_t ownMs, opponentMs;  // when the engine moved
        bool asks;
    } cases[] = {
        {"even clocks", 60000, 60000, true},
        {"at the floor, the opponent with more", 10000, 30000, true},
        {"below the floor, the opponent with more", 9000, 30000, false},
        {"below the floor, the opponent now with less", 9000, 19000, true},
        {"below the floor, the opponent now with as much", 8000, 19000, false},
        {"below the absolute floor", 2900, 12000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restoreSnapshot(StateSnapshot{});
        gameModes.gameInProgress = 1;
        session.partnerPresent = 1;
        gamePosition.rules = Rules::BUGHOUSE;
        gamePosition.sideToMove = WHITE;
        gamePosition.engineColour = BLACK;
        gamePosition.ply = 2;
        // The engine plays Black here, so its own time goes on Black's clock and the running clock
        // is White's.
        gamePosition.setClock(BLACK, c.ownMs);
        gamePosition.setClock(WHITE, c.opponentMs);
        gamePosition.turnStartTime = static_cast<double>(nowMs() - 11000);
        ASSERT_TRUE(beginStdoutCapture());
        mainLoopPass();
        EXPECT_EQ(endStdoutCapture(), c.asks ? ASK_SIT : "");
        // A pass that stays quiet must not set the flag, or the engine could no longer ask later
        // in the stall.
        EXPECT_EQ(sittingState.askedPartnerToSit, c.asks ? 1 : 0);
    }
}

TEST(MainLoop, GameEndIsAnnouncedOncePerGame) {
    SavedState saved;
    restoreSnapshot(StateSnapshot{});
    ASSERT_TRUE(beginStdoutCapture());
    announceGameEnd();
    announceGameEnd();
    session.gameEndAnnounced = 0;  // as a new game does
    announceGameEnd();
    // Three calls give two announcements: the second call is stopped by the flag, and the third
    // speaks again because the flag was cleared.
    EXPECT_EQ(endStdoutCapture(), GAME_END + GAME_END);
}

}  // namespace
