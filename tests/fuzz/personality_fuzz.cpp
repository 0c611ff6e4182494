// A personality file, read the way the engine reads one: first as the start-up file, then
// as the file a new game chooses (the file itself, unless its start-up reading registered
// others, so that the choice is never left to chance).
// Its lines run through the interpreter like the interface's (see support/sandbox.h for
// the lines left out), but "personality" is allowed here.

#include <cstddef>
#include <cstdint>

#include "driver/commands.h"
#include "driver/personality.h"
#include "driver/session.h"
#include "fuzz/support/sandbox.h"

namespace {

constexpr const char* FILE_NAME = "fuzz.ini";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeSandboxFile(FILE_NAME, data, size);
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        startSandboxGame(rules);
        readPersonality(FILE_NAME);
        requireConsistentGame("reading the file at start-up");
        if (session.personalityCount == 0) registerPersonality(FILE_NAME);
        executeCommand(rules == Rules::BUGHOUSE ? "variant bughouse" : "variant crazyhouse");
        requireConsistentGame("a new game choosing a personality");
        playScript({"e2e4", "go"});
    }
    return 0;
}
