/*
 * Looks up the first word of an input line in a table of handlers and runs the match. A handler
 * marked as waiting is queued as plain text while a search is pending or running, and
 * runDeferredLine later takes the queue from the front, one line per call. The handlers do little
 * themselves: they set flags in uciState that the search and the main loop read.
 */
#include "uci/uci_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval_terms_report.h"
#include "io/build_tag.h"
#include "io/input.h"
#include "io/output.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/new_game.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "uci/uci_go.h"
#include "uci/uci_options.h"
#include "uci/uci_position.h"
#include "uci/uci_state.h"
#include "uci/uci_words.h"

namespace {

constexpr int DEFERRED_LINES = 8;

// Lines waiting for the search to end, oldest first; fixed storage, since they arrive
// while the search runs.
char deferred[DEFERRED_LINES][INPUT_LINE_SIZE];
int deferredCount = 0;

void uciCommand(const UciWords&) {
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, "id name Quorvanel %s\nid author the Quorvanel team\n", BUILD_TAG);
    sendText(text);
    sendOptions();
    sendText("uciok\n");
}

void isReadyCommand(const UciWords&) { sendText("readyok\n"); }

// Setting gameStarting makes the next feedClocks take the clock it receives as the new game
// length, even when the position is past its opening plies.
void newGameCommand(const UciWords&) {
    gamePosition.rules = uciState.rules;
    startNewGame(gamePosition);
    ttClear();
    uciState.fromStartPosition = 1;
    uciState.gameStarting = 1;
}

// Only a search asked for and not yet answered can be stopped.
void stopCommand(const UciWords&) {
    // goCommand only records a request that runUci starts later, so a stop may arrive in between
    // and must still count.
    if (!uciState.searching && !uciState.goPending) return;
    uciState.stopRequested = 1;
    stopSearchUnlessSitting();
}

// The expected move was played: the clock runs from now, by the rule's allotment.
void ponderHitCommand(const UciWords&) {
    // A go not yet started has no clock to switch over; clearing the flag in the stored request is
    // enough.
    if (uciState.goPending) uciState.go.ponder = 0;
    if (!uciState.searching || !uciState.pondering) return;
    uciState.pondering = 0;
    searchLimits.untimed = 0;
    gamePosition.markTurnStart();
    dateTurnFromLine(gamePosition, runningLineArrivalMs());
    allocateTime();
}

[[noreturn]] void quitCommand(const UciWords&) {
    if (gameModes.learningOn) saveLearnFile();
    shutdownInput();
    std::exit(0);
}

void ignoreCommand(const UciWords&) {}

// Not a UCI command: the same report as the console's, for tools that speak UCI.
void evalTermsCommand(const UciWords&) { printEvalTerms(gamePosition); }

using CommandRun = void (*)(const UciWords&);

struct Command {
    const char* keyword;
    CommandRun run;
    bool waitsForSearch;
};

// The commands that steer or end a search must not wait, or they would reach it only after it had
// finished.
const Command COMMANDS[] = {
    {"uci", uciCommand, false},
    {"isready", isReadyCommand, false},
    {"stop", stopCommand, false},
    {"ponderhit", ponderHitCommand, false},
    {"quit", quitCommand, false},
    {"debug", ignoreCommand, false},
    {"register", ignoreCommand, false},
    {"ucinewgame", newGameCommand, true},
    {"setoption", setOptionCommand, true},
    {"position", positionCommand, true},
    {"go", goCommand, true},
    {"evalterms", evalTermsCommand, true},
};

// Lines already waiting count as well, to keep the order: a "go" arriving just after the bestmove
// must not overtake a queued "position".
bool busy() { return uciState.searching || uciState.goPending || deferredCount > 0; }

void defer(const char* line) {
    if (deferredCount == DEFERRED_LINES) {
        sendText("info string too many commands during the search; one is dropped\n");
        return;
    }
    std::snprintf(deferred[deferredCount++], INPUT_LINE_SIZE, "%s", line);
}

}  // namespace

void executeUciLine(const char* line) {
    UciWords words;
    splitUciWords(line, words);
    // A position cut short by the reader is another position than the one sent.
    if (lineWasCut() && sameWord(words.at(0), "position")) {
        line = CUT_POSITION_LINE;
        // Both are replaced, since the words choose the handler while defer stores the line.
        splitUciWords(line, words);
    }
    if (words.count == 0) return;
    for (const Command& command : COMMANDS) {
        if (!sameWord(words.word[0], command.keyword)) continue;
        if (command.waitsForSearch && busy()) defer(line);
        else command.run(words);
        return;
    }
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, "info string unknown command %.400s\n", words.word[0]);
    sendText(text);
}

// Handlers are called directly here, not through executeUciLine: with a second line still waiting,
// busy() would hold and send the oldest one to the back of the queue.
bool runDeferredLine() {
    if (deferredCount == 0 || uciState.searching || uciState.goPending) return false;
    char line[INPUT_LINE_SIZE];
    // Copied out first, because closing the gap overwrites slot 0. With three lines waiting, the
    // count drops to 2 and two lines move down.
    std::snprintf(line, sizeof line, "%s", deferred[0]);
    --deferredCount;
    std::memmove(deferred[0], deferred[1], size_t(deferredCount) * INPUT_LINE_SIZE);
    UciWords words;
    splitUciWords(line, words);
    for (const Command& command : COMMANDS)
        if (sameWord(words.at(0), command.keyword)) command.run(words);
    return true;
}
