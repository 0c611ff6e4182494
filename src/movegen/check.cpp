// Contact checks and the two halves of the check evasions.

#include "movegen/check.h"

#include <initializer_list>

#include "movegen/generate.h"
#include "position/attacks.h"

namespace {

// The mover covers t and the enemy king is its only guard.
inline bool contactSafe(const Position& p, Colour s, int t) {
    // The targets passed with this test touch the enemy king, so an enemy count of 1 is the king
    // itself; a count of 2 means that another piece could take on t.
    return p.attackCount[s][t] != 0 && p.attackCount[opposite(s)][t] == 1;
}

// Used for knight checks, where the king is too far away to capture and any attacker at all is
// another piece, and for the king's own steps, where one enemy attacker rules a square out.
inline bool unattacked(const Position& p, Colour s, int t) { return p.attackCount[opposite(s)][t] == 0; }

// Adds a move for each target that passes Safe. A move word holds the origin from bit 0, the
// target from bit 8 and the piece type from bit 16, so 12 to 28 gives 12 + 28 * 256 = 7180 before
// the type is added. Drops use the same layout with DROP_FROM as the origin.
template <bool (*Safe)(const Position&, Colour, int)>
inline Move* emitFiltered(const Position& p, Move* cursor, int from, PieceType type, Bitboard targets) {
    const Colour s = p.sideToMove;
    const Move head = Move(from) | Move(type) << 16;
    while (targets) {
        const int t = popLowest(targets);
        if (Safe(p, s, t)) *cursor++ = head | Move(t) << 8;
    }
    return cursor;
}

template <PieceType T, bool (*Safe)(const Position&, Colour, int)>
inline Move* contactMoves(const Position& p, Move* cursor, Bitboard targets) {
    for (Bitboard b = p.piecesOfType[T] & p.occupiedBy[p.sideToMove]; b;) {
        const int from = popLowest(b);
        cursor = emitFiltered<Safe>(p, cursor, from, T, attacksFrom(p, T, from) & targets);
    }
    return cursor;
}

inline Bitboard checkersOf(const Position& p, Colour s) {
    return attackersOf(p, p.kingSquare[s]) & p.occupiedBy[opposite(s)];
}

// Lifting the piece shows whether an enemy slider then reaches the king.
inline bool pinned(Position& p, Colour s, int square, int king) {
    // The type is read first because both calls need it. The bits must be put back before
    // returning, or the position stays without the piece; this brief change is why the position is
    // not const here or in generateEvasionCaptures.
    const PieceType type = p.board[square];
    p.clearPieceBits(s, type, square);
    const Bitboard revealed = revealedAttacks(p, opposite(s), square);
    p.setPieceBits(s, type, square);
    return revealed & squareMask[king];
}

// King steps onto squares the enemy does not attack, from `targets`.
inline Move* safeKingSteps(const Position& p, Move* cursor, Bitboard targets) {
    const Colour s = p.sideToMove;
    const int king = p.kingSquare[s];
    return emitFiltered<unattacked>(p, cursor, king, KING, kingAttacks[king] & targets);
}

} // namespace

// Only empty squares are targets, so captures that give check are not listed here. Board moves
// come first, then drops of the types in hand, each through the same filter as the moves of that
// type; pawns appear only as drops.
int generateContactChecks(const Position& p, Move* list) {
    const Colour s = p.sideToMove;
    const int k = p.kingSquare[opposite(s)];
    const Bitboard empty = ~p.occupied();
    Move* cursor = contactMoves<QUEEN, contactSafe>(p, list, contactSquares(QUEEN, k) & empty);
    cursor = contactMoves<ROOK, contactSafe>(p, cursor, contactSquares(ROOK, k) & empty);
    cursor = contactMoves<KNIGHT, unattacked>(p, cursor, knightAttacks[k] & empty);
    cursor = contactMoves<BISHOP, contactSafe>(p, cursor, contactSquares(BISHOP, k) & empty);

    const int32_t* hand = p.holdings[s];
    if (hand[QUEEN]) cursor = emitFiltered<contactSafe>(p, cursor, DROP_FROM, QUEEN, contactSquares(QUEEN, k) & empty);
    if (hand[ROOK]) cursor = emitFiltered<contactSafe>(p, cursor, DROP_FROM, ROOK, contactSquares(ROOK, k) & empty);
    if (hand[KNIGHT]) cursor = emitFiltered<unattacked>(p, cursor, DROP_FROM, KNIGHT, knightAttacks[k] & empty);
    if (hand[BISHOP])
        cursor = emitFiltered<contactSafe>(p, cursor, DROP_FROM, BISHOP, contactSquares(BISHOP, k) & empty);
    // A pawn of the mover attacks the king from the squares that an enemy pawn standing on the
    // king's square would attack. With White to drop and the black king on e8, these are d7 and
    // f7. The rank mask keeps pawns off the first and last ranks.
    if (hand[PAWN])
        cursor = emitFiltered<contactSafe>(p, cursor, DROP_FROM, PAWN,
                                           pawnAttacks[opposite(s)][k] & empty & RANKS_2_TO_7);
    markEnd(cursor);
    return int(cursor - list);
}

int generateEvasionCaptures(Position& p, Move* list) {
    const Colour s = p.sideToMove;
    const int king = p.kingSquare[s];
    const Bitboard checkers = checkersOf(p, s);
    Move* cursor = list;
    // Taking away the lowest bit leaves zero when there is just one checker: binary 1000 & 0111 is
    // 0, but 1010 & 1001 is 1000. Against two checkers one capture cannot end both checks, so only
    // the king's moves remain.
    if (checkers && !(checkers & (checkers - 1))) {
        const int q = lowestSquare(checkers);
        const Bitboard takers = attackersOf(p, q) & p.occupiedBy[s];
        const bool lastRank = rankOf(q) == 0 || rankOf(q) == 7;
        for (Bitboard b = lastRank ? takers & ~p.piecesOfType[PAWN] : takers; b;) {
            const int r = popLowest(b);
            if (!pinned(p, s, r, king)) *cursor++ = makeMoveWord(r, q, p.board[r]);
        }
        // A pawn that captures on the last rank must promote, so pawns were left out of the loop
        // above and get two moves each here, to queen and to knight; rook and bishop promotions
        // are not generated.
        if (lastRank)
            for (Bitboard b = takers & p.piecesOfType[PAWN]; b;) {
                const int r = popLowest(b);
                if (pinned(p, s, r, king)) continue;
                *cursor++ = makeMoveWord(r, q, PAWN, QUEEN);
                *cursor++ = makeMoveWord(r, q, PAWN, KNIGHT);
            }
    }
    // Runs for a double check too. The targets are all enemy pieces, so the king may take the
    // checker or a different piece next to it, if no enemy piece guards that square.
    cursor = safeKingSteps(p, cursor, p.occupiedBy[opposite(s)]);
    markEnd(cursor);
    return int(cursor - list);
}

// The counterpart of generateEvasionCaptures: it fills the squares between king and checker by
// move or drop, and adds king steps to empty squares. Unlike the captures, the blocking moves are
// not tested for pins, so a caller must not take them as legal.
int generateEvasionBlocks(const Position& p, Move* list) {
    const Colour s = p.sideToMove;
    const int king = p.kingSquare[s];
    const Bitboard checkers = checkersOf(p, s), empty = ~p.occupied();
    Move* cursor = list;
    if (checkers && !(checkers & (checkers - 1))) {
        const int q = lowestSquare(checkers);
        // The checker's own square is removed because taking it belongs to
        // generateEvasionCaptures. With the king on e1 and a rook on e5, e2, e3 and e4 remain.
        const Bitboard between = pathTo[king][q] & ~squareMask[q];
        for (Bitboard b = p.piecesOfType[KNIGHT] & p.occupiedBy[s]; b;) {
            const int from = popLowest(b);
            cursor = emitMoves(cursor, from, KNIGHT, knightAttacks[from] & between);
        }
        for (PieceType t : {BISHOP, ROOK, QUEEN})
            for (Bitboard b = p.piecesOfType[t] & p.occupiedBy[s]; b;) {
                const int from = popLowest(b);
                cursor = emitMoves(cursor, from, t, attacksFrom(p, t, from) & between);
            }
        // Splitting the targets by the last rank gives each pawn move there a promotion piece,
        // with one pass for the queen and one for the knight; EMPTY stands for no promotion.
        if (s == WHITE) {
            cursor = whitePawnMoves(p, cursor, between & ~RANK_8, EMPTY);
            cursor = whitePawnMoves(p, cursor, between & RANK_8, QUEEN);
            cursor = whitePawnMoves(p, cursor, between & RANK_8, KNIGHT);
        } else {
            cursor = blackPawnMoves(p, cursor, between & ~RANK_1, EMPTY);
            cursor = blackPawnMoves(p, cursor, between & RANK_1, QUEEN);
            cursor = blackPawnMoves(p, cursor, between & RANK_1, KNIGHT);
        }
        const int32_t* hand = p.holdings[s];
        for (PieceType t : {PAWN, ROOK, KNIGHT, BISHOP, QUEEN}) {
            if (hand[t] <= 0) continue;
            // With the king on g1 and a rook on a1, the squares b1 to f1 give five drops for each
            // other type in hand, but none for a pawn.
            for (Bitboard b = between & (t == PAWN ? RANKS_2_TO_7 : ~Bitboard(0)); b;)
                *cursor++ = makeDrop(t, popLowest(b));
        }
    }
    // Captures are left to generateEvasionCaptures, so the two lists together hold each king step
    // once.
    cursor = safeKingSteps(p, cursor, empty);
    markEnd(cursor);
    return int(cursor - list);
}
