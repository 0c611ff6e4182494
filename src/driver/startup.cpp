#include "driver/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "driver/build_tag.h"
#include "driver/console.h"
#include "driver/engine_state.h"
#include "driver/personality.h"
#include "driver/settings.h"
#include "eval/piece_square.h"
#include "movegen/tables.h"
#include "position/position.h"
#include "search/ttable.h"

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

}  // namespace

void startUp() {
    // A vanished interface must surface as a failed write, not kill us silently.
    signal(SIGPIPE, SIG_IGN);

    char name[64];
    snprintf(name, sizeof name, "qv-%s.txt", BUILD_TAG);
    openLog(name);
    sendBanner();
    signal(SIGINT, SIG_IGN);
    srand(static_cast<unsigned>(time(nullptr) + 2));
    setDefaultSettings();
    initTables();
    buildPieceSquareTables();  // reads the settings
    engine.gameInProgress = 0;
    engine.partnerPresent = 0;
    engine.ponderAllowed = 1;
    gamePosition.resetToStart();
    gamePosition.useCrazyhouseRules();
    engine.crazyhouseMode = 1;
    if (allocateTables(MIN_TABLE_BYTES) != 0) {
        fputs("Not enough memory!\n", stderr);
        exit(1);
    }
    snprintf(name, sizeof name, "qv-%s.ini", BUILD_TAG);
    readPersonality(name);
}
