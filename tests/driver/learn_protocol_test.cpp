// What one run of the engine learns reaches its learn file, whatever commands follow the
// lesson before "quit".

#include <string>

#include <gtest/gtest.h>

#include "support/engine_session.h"

namespace {

const std::string GAME =
    "learn\nvariant crazyhouse\nforce\ne2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\nresult 1-0 {x}\n";

// The learn file after the game, the given lines and "quit".
std::string learnFileAfter(const std::string& lines) {
    EngineProcess engine;
    if (!start(engine) || !sendToEngine(engine, GAME + lines + "quit\n") || !waitForEngineExit(engine, REPLY_TIMEOUT_MS))
        return "<no clean run>";
    return readWholeFile(engine.directory + "/qv-4kR9.bin");
}

}  // namespace

// xboard sends "memory" before every game: the tables it resizes must not take the
// lessons with them, nor must a second "learn" read the old file over them.
TEST(LearnProtocol, TableCommandsAfterALessonKeepIt) {
    const std::string lesson = learnFileAfter("");
    ASSERT_EQ(lesson.size(), 4194304u);
    ASSERT_NE(lesson, std::string(lesson.size(), '\0')) << "the game taught something";
    for (const char* lines : {"memory 64\n", "hash 16\n", "hash 32\nmemory 22\n", "learn\n"}) {
        SCOPED_TRACE(lines);
        EXPECT_TRUE(learnFileAfter(lines) == lesson);
    }
}
