/*
 * Works backwards from the enemy king: the empty squares a slider would reach from there are those
 * it checks from.
 */
#include "movegen/drop_checks.h"

#include <initializer_list>

#include "movegen/generate.h"
#include "position/attacks.h"

int generateDistantDropChecks(const Position& p, Move* list) {
    const Colour s = p.sideToMove;
    const int k = p.kingSquare[opposite(s)];
    // Attack sets include the first blocker, so occupied squares must go.
    const Bitboard far = ~p.occupied() & ~kingAttacks[k];
    Move* cursor = list;
    for (PieceType t : {QUEEN, ROOK, BISHOP}) {
        if (p.holdings[s][t] <= 0) continue;
        for (Bitboard b = attacksFrom(p, t, k) & far; b;) {
            const int to = popLowest(b);
            if (p.attackCount[opposite(s)][to] == 0) *cursor++ = makeDrop(t, to);
        }
    }
    markEnd(cursor);
    return int(cursor - list);
}
