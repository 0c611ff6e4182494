/*
 * Splits text into lines for the interpreter while stdout is captured, and sets up and restores
 * the engine state around a fixture's test.
 */
#include "support/command_fixture.h"

#include "driver/commands.h"
#include "driver/session.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"

std::string runCommands(const std::string& lines) {
    EXPECT_TRUE(beginStdoutCapture());
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        // The last line needs no newline at its end, while a blank line in the middle is passed on
        // as an empty command.
        if (end == std::string::npos) end = lines.size();
        executeCommand(lines.substr(start, end - start).c_str());
        start = end + 1;
    }
    return endStdoutCapture();
}

void InProcessEngineTest::SetUp() {
    initEngineForTests();
    gameModes.xboardMode = 0;
    gameModes.analyzeMode = 0;
    gameModes.learningOn = 0;
    session.personalityCount = 0;
    searchControl.pondering = 0;
}

// The copies date from the fixture's construction, before SetUp ran, so its settings are not among
// them.
void InProcessEngineTest::TearDown() {
    restoreSnapshot(savedRecords);
    gamePosition = *savedGame;
}
