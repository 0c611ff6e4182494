/*
 * The first argument selects one of five tools, or else the engine itself runs. Each path calls
 * startUp before its work. A tool returns from main when it is done, so the main loop is entered
 * only when no tool name matched. The perft and bench tools pass their result on as the exit code.
 */
#include <cstring>

#include "driver/command_line.h"
#include "driver/console.h"
#include "driver/main_loop.h"
#include "driver/startup.h"
#include "tools/bench.h"
#include "tools/perft.h"
#include "tools/speed_test.h"
#include "tools/test_mode.h"

int main(int argc, char* argv[]) {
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
    setQuitAtEndOfInput(true);
    startUp();
    executeCommandLine(argc, argv);
    mainLoop();
}
