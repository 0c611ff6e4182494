/*
 * Judges moves without searching, from the captures, attack counts and newly attacked squares the
 * position keeps for each ply. Two tests look back at the last two moves before a move is made;
 * the other two run after it, when the side to move is already the opponent, so there s is the
 * opponent and m the side that moved.
 */
#include "search/threats.h"

#include "position/piece_values.h"
#include "position/tables.h"

bool recaptureExtends(const Position& p) {
    const int P = p.ply;
    if (p.undoRecords[P - 1].captured == EMPTY) return false;
    const int q = moveTo(p.moves[P - 1]);
    if (q != moveTo(p.moves[P - 2])) return false;
    // An undefended recapturer is worth chasing; otherwise only a capture that checked.
    if (p.attackCount[p.opponent()][q] == 0) return true;
    return p.inCheck[P - 1] == 1 && p.undoRecords[P - 2].captured != EMPTY;
}

bool standPatAllowed(const Position& p) {
    const int P = p.ply;
    if (moveTo(p.moves[P - 1]) != moveTo(p.moves[P - 2])) return true;
    // Not after the opponent has just won material back in an exchange we started.
    const int32_t* value = pieceValues.pieceValue;
    // Having taken 300 and lost 300 still allows it; having taken 100 and lost 300 does not, as
    // 100 is not above 250.
    return value[p.undoRecords[P - 2].captured] > value[p.undoRecords[P - 1].captured] - 50;
}

bool createsThreat(const Position& p, int to) {
    const int P = p.ply;
    const Colour s = p.sideToMove, m = opposite(s);
    if (p.undoRecords[P - 1].captured != EMPTY) return true;
    if (p.attackCount[m][to] < p.attackCount[s][to]) return false;
    if (p.board[to] == QUEEN && p.attackCount[s][to] > 0) return false;
    const int32_t* value = pieceValues.pieceValue;
    const int32_t gain = p.bestCaptureGain[P - 1];
    // With a moved piece worth 300 and a gain of 0, a target must be worth more than 320, but an
    // undefended one attacked only once just more than 20.
    const int32_t risked = value[p.board[to]] + 20 + gain;
    for (Bitboard b = p.newlyAttacked[P] & p.occupiedBy[s]; b;) {
        const int g = popLowest(b);
        const int32_t v = value[p.board[g]];
        if (p.attackCount[s][g] == 0 && p.attackCount[m][g] == 1 && v > gain + 20) return true;
        if (v > risked) return true;
    }
    return false;
}

bool parriesThreat(const Position& p, int from, int to) {
    const int P = p.ply;
    const Colour s = p.sideToMove, m = opposite(s);
    const int16_t* theirs = p.attackCount[s];
    const int16_t* ours = p.attackCount[m];
    // The piece just attacked stepped to a square no worse defended.
    if (from != DROP_FROM && (p.newlyAttacked[P - 1] & squareMask[from]) &&
        theirs[from] - ours[from] >= theirs[to] - ours[to])
        return true;
    const Bitboard defended = p.newlyAttacked[P - 1] & p.newlyAttacked[P] & p.occupiedBy[m];
    if (!defended || theirs[to] != 0) return false;
    const int32_t* value = pieceValues.pieceValue;
    const int32_t attackerValue = value[movedPiece(p.moves[P - 2])];
    for (Bitboard b = defended; b;) {
        const int g = popLowest(b);
        // A piece worth 300 attacked by one worth 500 now has its single defender, so taking it
        // would cost the attacker more: 320 < 500.
        if (ours[g] == 1 && theirs[g] == 1 && value[p.board[g]] + 20 < attackerValue) return true;
    }
    return false;
}
