// The legal-move list, and legality and mate answered from it.

#include "movegen/legality.h"

#include "driver/engine_state.h"
#include "movegen/attacks.h"
#include "movegen/check.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"

int generateCandidates(Position& p, Move* list, bool sortCaptures) {
    const int captures = generateCaptures(p, list);
    if (sortCaptures) orderCaptures(p, list);
    const int quiet = generateQuiet(p, list + captures);
    return captures + quiet + generateUnderpromotions(p, list + captures + quiet);
}

int keepLegal(Position& p, const Move* candidates, Move* out) {
    const Colour mover = p.sideToMove;
    int n = 0;
    for (; isMove(*candidates); ++candidates) {
        const Move m = *candidates;
        p.makeMove(m);
        const bool legal = !isInCheck(p, mover);
        p.unmakeMove();
        if (legal) out[n++] = m;
    }
    return n;
}

int legalMoves(Position& p, Move* out) {
    MoveList list;
    generateCandidates(p, list.moves, true);
    return keepLegal(p, list.moves, out);
}

bool isLegalMove(Position& p, Move move) {
    if (move >= NO_MOVE) return false;
    MoveList list;
    const int n = legalMoves(p, list.moves);
    for (int i = 0; i < n; ++i)
        if (list.moves[i] == move) return true;
    return false;
}

// Two checkers, or one next to the king or a knight jump away: no drop can come between.
bool checkCannotBeBlocked(const Position& p) {
    const Colour s = p.sideToMove;
    const int king = p.kingSquare[s];
    const Bitboard checkers = attackersOf(p, king) & p.occupiedBy[opposite(s)];
    if (!checkers) return false;
    if (checkers & (checkers - 1)) return true;
    return checkers & (knightAttacks[king] | kingAttacks[king]);
}

// In bughouse a distant check without a reply is not yet mate: the partner may send a blocker.
bool isMate(Position& p) {
    if (!isInCheck(p, p.sideToMove)) return false;
    MoveList list;
    if (legalMoves(p, list.moves) > 0) return false;
    if (checkCannotBeBlocked(p)) return true;
    return engine.crazyhouseMode == 1;
}
