// Move text on every position of a short game, in both variants: reading leaves the
// position as it was, and a legal move read makes and unmakes consistently and its own
// text reads back as that move. Coordinate text reads as a move whether legal or not; the
// callers test legality.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/sandbox.h"
#include "fuzz/support/short_game.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "support/consistency.h"

namespace {

GamePositions* games[2];

void readOn(const Position& original, const char* text) {
    static Position& p = allocatePosition();
    copyPosition(p, original);
    const Move m = textToMove(p, text);
    requireNoFaults(compareForReaders(p, original), "reading the text");
    parseCoordinateMove(p, text);
    if (!isMove(m) || !isLegalMove(p, m)) return;
    char own[MOVE_TEXT_SIZE];
    moveToText(m, own);
    if (textToMove(p, own) != m) requireNoFaults(std::string("its text ") + own + " reads otherwise\n", text);
    p.makeMove(m);
    requireNoFaults(positionFaults(p), "making the move read");
    p.unmakeMove();
    requireNoFaults(compareForReaders(p, original), "taking the move back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox();
    games[0] = new GamePositions(shortGamePositions(Rules::CRAZYHOUSE));
    games[1] = new GamePositions(shortGamePositions(Rules::BUGHOUSE));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Move text reaches the reader as one word of an input line at most.
    const std::string text(reinterpret_cast<const char*>(data), std::min(size, size_t(TEXT_SIZE - 1)));
    for (const GamePositions* positions : games)
        for (const auto& p : *positions) readOn(*p, text.c_str());
    return 0;
}
