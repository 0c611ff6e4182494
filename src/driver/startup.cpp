/*
 * Takes the program from nothing to a crazyhouse game ready for commands. The input and report
 * hooks go in first, then come the log, the banner, default settings, lookup tables, a new game
 * and the hash table. The start-up file is run last, as its lines are commands and may rely on
 * what was set up before them.
 */
#include "driver/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "driver/commands.h"
#include "driver/game.h"
#include "driver/personality.h"
#include "driver/search_output.h"
#include "driver/session.h"
#include "driver/settings.h"
#include "driver/status_line.h"
#include "eval/eval_settings.h"
#include "io/build_tag.h"
#include "io/input.h"
#include "io/output.h"
#include "position/piece_square.h"
#include "position/position.h"
#include "position/tables.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/search_control.h"
#include "search/sitting_clock.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "search/table_memory.h"

namespace {

const char* const BANNER_PICTURE[8] = {
    "              _____\n",
    "             | (Q) |\n",
    "             |_____|     in hand\n",
    "                |\n",
    "                v\n",
    "   +---+---+---+---+---+---+---+---+\n",
    "   | r | n | b | @ | k | b | n | r |\n",
    "   +---+---+---+---+---+---+---+---+\n",
};

void sendBanner() {
    sendText("\n");
    sendText("\n");
    for (const char* line : BANNER_PICTURE) sendText(line);
    sendText("\n");
    char title[64];
    snprintf(title, sizeof title, " Quorvanel %s \n", BUILD_TAG);
    sendText(title);
    sendText(" A crazyhouse and bughouse engine, written by the Quorvanel team.\n");
    sendText("\n");
}

// At every poll, also from inside the search: the clock, and the console's status line.
void beforePoll() {
    endSittingOnTheClock();
    checkTurnClock();
    // Only for analysis on the console; printStatus itself limits how often a line appears.
    if (gameModes.analyzeMode && gameModes.gameInProgress && !gameModes.xboardMode) printStatus();
}

}  // namespace

void installFrontEnd() {
    // From here on input lines reach executeCommand, and polls run the clock checks first.
    installInputHooks(InputHooks{executeCommand, beforePoll});
    installSearchReport();
}

void startUp() {
    // A vanished interface must surface as a failed write, not kill us silently.
    signal(SIGPIPE, SIG_IGN);
    installFrontEnd();

    char name[64];
    snprintf(name, sizeof name, "qv-%s.txt", BUILD_TAG);
    openLog(name);
    sendBanner();
    removeStaleLearnSaves();
    // An xboard interface may send SIGINT to get the engine's attention; by default that would end
    // the process.
    signal(SIGINT, SIG_IGN);
    srand(static_cast<unsigned>(time(nullptr) + 2));
    // Must precede the piece-square tables, which are built from defactor as it stands at that
    // moment.
    setDefaultSettings();
    initTables();
    buildPieceSquareTables(evalWeights.defactor);
    gameModes.gameInProgress = 0;
    session.partnerPresent = 0;
    session.ponderAllowed = 1;
    startNewGame(gamePosition);
    // Applied to the fresh position, so crazyhouse is the game until a command says otherwise.
    gamePosition.useCrazyhouseRules();
    // Anything but zero means failure. Even the smallest table is missing then, so the program
    // ends with status 1.
    if (allocateTables(MIN_TABLE_BYTES) != 0) {
        fputs("Not enough memory!\n", stderr);
        exit(1);
    }
    // The name buffer is used again here, after openLog has had its turn with it. Settings in this
    // file override the defaults set above.
    snprintf(name, sizeof name, "qv-%s.ini", BUILD_TAG);
    readPersonality(name);
}
