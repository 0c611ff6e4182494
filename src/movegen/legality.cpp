// The legal-move list, and legality and mate answered from it.

#include "movegen/legality.h"

#include "movegen/check.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "movegen/pseudo_legal.h"
#include "position/attacks.h"

int generateCandidates(Position& p, Move* list, bool sortCaptures) {
    return generateCandidates(p, list, sortCaptures, historyTargets);
}

int generateCandidates(Position& p, Move* list, bool sortCaptures, const HistoryTargets& targets) {
    const int captures = generateCaptures(p, list);
    if (sortCaptures) orderCaptures(p, list);
    const int quiet = generateQuiet(p, list + captures, targets);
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

int legalMoves(Position& p, Move* out) { return legalMoves(p, out, historyTargets); }

int legalMoves(Position& p, Move* out, const HistoryTargets& targets) {
    MoveList list;
    generateCandidates(p, list.moves, true, targets);
    return keepLegal(p, list.moves, out);
}

// Same answer as looking the move up in legalMoves, without building the list.
bool isLegalMove(Position& p, Move move) {
    if (!isPseudoLegal(p, move)) return false;
    const Colour mover = p.sideToMove;
    p.makeMove(move);
    const bool legal = !isInCheck(p, mover);
    p.unmakeMove();
    return legal;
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
    return p.rules == Rules::CRAZYHOUSE;
}
