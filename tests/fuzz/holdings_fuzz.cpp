// The holdings report on every position of a short game under bughouse rules, the only
// ones the engine reads it in (in crazyhouse the hands come from the captures, and a report
// could give them more than a game can reach): malformed text changes nothing, and after
// any report every move from the new hands makes and unmakes consistently.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/sandbox.h"
#include "fuzz/support/short_game.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/holdings.h"
#include "support/consistency.h"

namespace {

GamePositions* positions;

void playEveryMove(Position& p, const char* text) {
    static Move moves[MOVE_LIST_SIZE];
    static Position& before = allocatePosition();
    copyPosition(before, p);
    const int n = legalMoves(p, moves);
    for (int i = 0; i < n; ++i) {
        p.makeMove(moves[i]);
        requireNoFaults(positionFaults(p), text);
        p.unmakeMove();
        requireNoFaults(compareForReaders(p, before), text);
    }
}

void reportOn(const Position& original, const char* text) {
    static Position& p = allocatePosition();
    copyPosition(p, original);
    if (!parseHoldings(text, p)) {
        requireNoFaults(compareForReaders(p, original), "a refused report");
        return;
    }
    requireNoFaults(positionFaults(p), text);
    playEveryMove(p, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox();
    positions = new GamePositions(shortGamePositions(Rules::BUGHOUSE));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The report reaches the reader as two words of an input line joined.
    const std::string text(reinterpret_cast<const char*>(data), std::min(size, size_t(2 * TEXT_SIZE - 1)));
    for (const auto& p : *positions) reportOn(*p, text.c_str());
    return 0;
}
