/*
 * Looks outward from the enemy king with the attack pattern of each kind in hand, so the squares
 * found are the ones that kind would check from. Occupied squares are then removed and the rest
 * are compared by attack counts.
 */
#include "eval/drop_check_squares.h"

#include "movegen/generate.h"
#include "position/attacks.h"

int32_t safeDropCheckSquares(const Position& p, Colour colour) {
    const Colour enemy = opposite(colour);
    const int k = p.kingSquare[enemy];
    const int32_t* held = p.holdings[colour];
    // Every line piece checks along its own lines, so the queen's squares hold the rook's and
    // the bishop's.
    Bitboard squares = 0;
    if (held[QUEEN] > 0)
        squares |= attacksFrom(p, QUEEN, k);
    else {
        if (held[ROOK] > 0) squares |= rookAttacksFrom(p, k);
        if (held[BISHOP] > 0) squares |= bishopAttacksFrom(p, k);
    }
    if (held[KNIGHT] > 0) squares |= knightAttacks[k];
    // A pawn checks from the squares the king would attack if it were a pawn of its own side,
    // hence the enemy's table; no pawn may be dropped on the edge ranks.
    if (held[PAWN] > 0) squares |= pawnAttacks[enemy][k] & RANKS_2_TO_7;
    squares &= ~p.occupied();
    int32_t safe = 0;
    for (Bitboard b = squares; b;) {
        const int s = popLowest(b);
        // A tie counts as safe: one attacker against one defender adds 1, two against one add 0.
        safe += p.attackCount[enemy][s] <= p.attackCount[colour][s];
    }
    return safe;
}

int32_t dropChecksTerm(const Position& p) { return safeDropCheckSquares(p, WHITE) - safeDropCheckSquares(p, BLACK); }
