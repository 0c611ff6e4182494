// A book file: loaded, then followed from the initial array in both variants for as long
// as it has a move; every move it gives must be legal and play consistently.

#include <cstddef>
#include <cstdint>

#include "book/book.h"
#include "driver/game.h"
#include "fuzz/support/sandbox.h"
#include "movegen/legality.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeSandboxFile("noon.txt", data, size);
    bookLoaded = 0;
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        startSandboxGame(rules);
        while (gamePosition.ply <= LAST_BOOK_PLY) {
            Move move;
            if (!bookMove(move, gamePosition)) {
                if (isMove(move)) requireNoFaults("no book move, yet a move\n", "the end of the book");
                break;
            }
            if (!isLegalMove(gamePosition, move)) requireNoFaults("the book gave an illegal move\n", "a book move");
            if (playGameMove(gamePosition, move, 0) != 0) requireNoFaults("a book move was refused\n", "a book move");
            requireConsistentGame("a book move");
        }
    }
    return 0;
}
