/*
 * Picks what the program does from its first argument: help, one of the tools, or a session on
 * standard input. For a session, main installs chooseFrontEnd as the line interpreter, and the
 * first line that reaches it decides between UCI and xboard. Output made before that line is held
 * when standard input is not a terminal, because only the choice tells whether the client may see
 * it.
 */
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "driver/command_line.h"
#include "driver/main_loop.h"
#include "driver/startup.h"
#include "io/input.h"
#include "io/output.h"
#include "search/game_modes.h"
#include "tools/bench.h"
#include "tools/perft.h"
#include "tools/speed_test.h"
#include "tools/test_mode.h"
#include "uci/uci_front_end.h"

namespace {

const char USAGE[] =
    "usage: quorvanel [-COMMAND [VALUE ...] ...]   the xboard protocol on standard input and output;\n"
    "                                               each option runs as a command (-sd 5 is \"sd 5\")\n"
    "       quorvanel test FILE [MOVE [COLOUR]]    replays a game file and thinks on its positions\n"
    "       quorvanel speedtest FILE               times move making, evaluation and move generation\n"
    "       quorvanel perft DEPTH [-bughouse] [-holding \"[..] [..]\"] [MOVE ...]\n"
    "                                              counts the legal move tree, per root move\n"
    "       quorvanel perftsuite FILE [MAXDEPTH]   checks every case of a perft reference file\n"
    "       quorvanel bench [DEPTH [THREADS]]      searches the built-in positions (default depth 8, 1 thread)\n"
    "       quorvanel --help                       this text\n"
    "Data files (noon.txt, qv-4kR9.ini) are looked for in $DB_DIRECTORY, the current directory,\n"
    "$HOME, and ../share/quorvanel and ../share/games/quorvanel beside the program.\n";

// Blanks around the word are allowed, but nothing else may follow it: " uci " matches, while
// "ucinewgame" stops at the "n" and does not.
bool isUciHandshake(const char* line) {
    while (*line == ' ' || *line == '\t') ++line;
    if (strncmp(line, "uci", 3) != 0) return false;
    for (line += 3; *line == ' ' || *line == '\t'; ++line) {
    }
    return *line == '\0';
}

// The first input line chooses the protocol: "uci" hands the session to the UCI front
// end for good, anything else goes to the xboard interpreter as it always has. A game
// that the command line already started keeps the xboard front end.
void chooseFrontEnd(const char* line) {
    const bool uci = isUciHandshake(line) && !gameModes.gameInProgress;
    // An xboard client gets the held start-up text now; for UCI it is discarded from the console
    // and stays only in the log, if one is open.
    releaseHeldOutput(!uci);
    if (uci) {
        installUciFrontEnd();
        executeLine(line);
        runUci();
    }
    // The front end must be installed before the line is run, since executeLine calls whichever
    // hook is in place, and until then that is this function.
    installFrontEnd();
    executeLine(line);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(USAGE, stdout);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "test") == 0) {
        startUp();
        runTestMode(argc, argv);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "speedtest") == 0) {
        startUp();
        runSpeedTest(argc, argv);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "perft") == 0) {
        startUp();
        return runPerft(argc, argv);
    }
    if (argc > 1 && strcmp(argv[1], "perftsuite") == 0) {
        startUp();
        return runPerftSuite(argc, argv);
    }
    if (argc > 1 && strcmp(argv[1], "bench") == 0) {
        startUp();
        return runBench(argc, argv);
    }
    // Set for sessions only, after the tool modes have returned: the input thread then queues
    // "quit" when standard input ends.
    setQuitAtEndOfInput(true);
    // A person at a terminal sees the banner at once; a program's first line decides.
    if (!isatty(0)) holdOutput();
    startUp();
    // The command line runs before the hook below is installed, so none of its options can be
    // taken for the line that chooses the protocol.
    executeCommandLine(argc, argv);
    // Changing a copy of the installed hooks replaces the interpreter and keeps the beforePoll
    // hook.
    InputHooks firstLine = installedInputHooks();
    firstLine.executeLine = chooseFrontEnd;
    installInputHooks(firstLine);
    mainLoop();
}
