#pragma once
// In-process tests of the interpreter: commands run on the process-wide state.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "position/position.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"

// Runs each line as an interpreter command and returns what they sent.
std::string runCommands(const std::string& lines);

// Keeps the engine state and the game position for the test and gives them back after,
// with the modes that would print more or write files switched off.
struct InProcessEngineTest : testing::Test {
    // Built first, so that what is given back is a started engine.
    StateSnapshot savedRecords = (initEngineForTests(), takeSnapshot());
    std::unique_ptr<Position> savedGame = std::make_unique<Position>(gamePosition);

    void SetUp() override;
    void TearDown() override;
    static std::string run(const std::string& lines) { return runCommands(lines); }
};
