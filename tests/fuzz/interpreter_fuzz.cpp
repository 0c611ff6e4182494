// Interpreter lines on a live game: the same lines once in a crazyhouse and once in a
// bughouse game, with the engine answering at every turn (sd 1). See support/sandbox.h
// for the lines left out.

#include <cstddef>
#include <cstdint>

#include "fuzz/support/sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox();
    installShippedBook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = inputLines(data, size);
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        startSandboxGame(rules);
        playScript(lines);
    }
    return 0;
}
