#include "fuzz/support/short_game.h"

#include <cstdio>
#include <cstdlib>

#include "driver/game.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "support/consistency.h"

namespace {

const char* const MOVES[] = {"e2e4", "d7d5", "e4d5", "b8c6", "d5c6", "e7e5", "c6b7", "g8f6",
                             "b7c8q", "d8c8", "g1f3", "f8c5", "f1c4", "e8g8", "e1g1", "P@e4",
                             "N@g5", "e4f3", "g5f7", "f8f7"};

}  // namespace

// Played under crazyhouse rules, whose captures fill the hands the drops need; the
// positions then take the rules asked for, as if the hands had come from a partner.
GamePositions shortGamePositions(Rules rules) {
    GamePositions positions;
    positions.push_back(std::make_unique<Position>());
    startNewGame(*positions[0]);
    positions[0]->useCrazyhouseRules();
    for (const char* text : MOVES) {
        positions.push_back(std::make_unique<Position>());
        copyPosition(*positions.back(), *positions[positions.size() - 2]);
        Position& next = *positions.back();
        const Move m = textToMove(next, text);
        if (!isLegalMove(next, m)) {
            std::fprintf(stderr, "the short game's move %s is not legal\n", text);
            std::abort();
        }
        next.makeMove(m);
    }
    static Move moves[MOVE_LIST_SIZE];
    for (const auto& position : positions) {
        Position& p = *position;
        p.rules = rules;
        // A bughouse hand counts in the material, a crazyhouse capture only once.
        if (rules == Rules::BUGHOUSE) p.material = boardAndHandMaterial(p);
        // The generator's entries at the current ply, as every reader that generates leaves them.
        legalMoves(p, moves);
    }
    return positions;
}
