#include <cstring>

#include "driver/command_line.h"
#include "driver/console.h"
#include "driver/main_loop.h"
#include "driver/startup.h"

int main(int argc, char* argv[]) {
    if (argc > 1 && strcmp(argv[1], "test") == 0) {
        startUp();
        // Replaying a game file arrives with the game-file reader.
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "speedtest") == 0) {
        startUp();
        // The speed test arrives with the game-file reader.
        return 0;
    }
    setQuitAtEndOfInput(true);
    startUp();
    executeCommandLine(argc, argv);
    mainLoop();
}
