// A game file (BGPN), read from memory so that nothing is written: the moves of board A
// replayed on the game position as the game-file modes replay them, checked after every
// move; then board B's moves read, which board A never sees.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz/support/sandbox.h"
#include "tools/game_file.h"

namespace {

void replayBoard(const uint8_t* data, size_t size, char board) {
    // fmemopen refuses an empty buffer, and an empty file has no moves anyway.
    if (size == 0) return;
    static char copy[1 << 16];
    if (size > sizeof copy) size = sizeof copy;
    std::memcpy(copy, data, size);
    FILE* file = fmemopen(copy, size, "r");
    if (!file) return;
    char text[TOKEN_SIZE];
    while (readNextMove(file, board, text) == 0 && std::strcmp(text, "OVER") != 0) {
        if (std::strlen(text) >= TOKEN_SIZE) requireNoFaults("a token longer than its buffer\n", "reading");
        if (board == 'A' && !isMove(playFileMove(text))) break;
        requireConsistentGame(text);
    }
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startSandboxGame(Rules::CRAZYHOUSE);
    replayBoard(data, size, 'A');
    replayBoard(data, size, 'B');
    return 0;
}
