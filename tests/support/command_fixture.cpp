#include "support/command_fixture.h"

#include "driver/commands.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"

std::string runCommands(const std::string& lines) {
    EXPECT_TRUE(beginStdoutCapture());
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        executeCommand(lines.substr(start, end - start).c_str());
        start = end + 1;
    }
    return endStdoutCapture();
}

void InProcessEngineTest::SetUp() {
    initEngineForTests();
    engine.xboardMode = 0;
    engine.analyzeMode = 0;
    engine.learningOn = 0;
    engine.personalityCount = 0;
    engine.pondering = 0;
}

void InProcessEngineTest::TearDown() {
    engine = savedEngine;
    gamePosition = *savedGame;
}
