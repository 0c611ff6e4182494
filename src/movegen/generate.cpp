// The capture, quiet-move and underpromotion generators, in the order the search relies on.

#include "movegen/generate.h"

#include "movegen/history_targets.h"
#include "position/attacks.h"

namespace {

inline Bitboard pawnsOf(const Position& p, Colour c) { return p.piecesOfType[PAWN] & p.occupiedBy[c]; }

// Writes one move per target; from is found from to by the shift that produced the target.
template <int Shift>
inline Move* emitShifted(Move* cursor, Bitboard targets, PieceType promotion) {
    // From and to start at bits 0 and 8, the piece at bit 16 and the promotion at bit 19. Squares
    // are numbered file by file, so one rank is 1 and one file is 8: with Shift 2 a target e4 (35)
    // gives from e2 (33).
    const Move tail = Move(PAWN) << 16 | Move(promotion) << 19;
    while (targets) {
        const int to = popLowest(targets);
        *cursor++ = Move(to - Shift) | Move(to) << 8 | tail;
    }
    return cursor;
}

// Every piece of one type moving onto targets ∩ its attack set.
template <PieceType T>
inline Move* emitPieces(const Position& p, Move* cursor, Colour side, Bitboard targets) {
    for (Bitboard b = p.piecesOfType[T] & p.occupiedBy[side]; b;) {
        const int from = popLowest(b);
        cursor = emitMoves(cursor, from, T, attacksFrom(p, T, from) & targets);
    }
    return cursor;
}

// A drop has no origin: DROP_FROM fills the from field, and the piece type is the one taken from
// the hand.
inline Move* emitDrops(Move* cursor, PieceType type, Bitboard targets) {
    const Move tail = Move(DROP_FROM) | Move(type) << 16;
    while (targets) *cursor++ = Move(popLowest(targets)) << 8 | tail;
    return cursor;
}

// One pass of the quiet generator: targets inside (Inside) or outside the history sets.
template <bool Inside>
Move* quietPass(const Position& p, Move* cursor, Colour side, Bitboard empty, const HistoryTargets& targets) {
    // Each pass takes the empty squares inside or outside the history set, so the two passes split
    // them and no move comes twice.
    auto allowed = [&](PieceType t, int kind) {
        const Bitboard h = targets[t][side][kind];
        return empty & (Inside ? h : ~h);
    };
    cursor = emitPieces<BISHOP>(p, cursor, side, allowed(BISHOP, 0));
    cursor = emitPieces<ROOK>(p, cursor, side, allowed(ROOK, 0));
    cursor = emitPieces<QUEEN>(p, cursor, side, allowed(QUEEN, 0));
    cursor = emitPieces<KNIGHT>(p, cursor, side, allowed(KNIGHT, 0));

    const Bitboard pawns = pawnsOf(p, side), pawnTargets = allowed(PAWN, 0);
    if (side == WHITE) {
        // Pawns on the seventh are left out because their steps promote, and those come from the
        // other two generators.
        cursor = emitShifted<1>(cursor, ((pawns & ~RANK_7) << 1) & pawnTargets, EMPTY);
        // The square passed over is tested against all empty squares, not pawnTargets: it need not
        // be in the same history half as the landing square.
        cursor = emitShifted<2>(cursor, ((((pawns & RANK_2) << 1) & empty) << 1) & pawnTargets, EMPTY);
    } else {
        cursor = emitShifted<-1>(cursor, (pawns >> 1) & ~RANK_1 & pawnTargets, EMPTY);
        cursor = emitShifted<-2>(cursor, ((((pawns & RANK_7) >> 1) & empty) >> 1) & pawnTargets, EMPTY);
    }

    const int32_t* hand = p.holdings[side];
    if (hand[PAWN]) cursor = emitDrops(cursor, PAWN, allowed(PAWN, 1) & RANKS_2_TO_7);
    for (PieceType t = ROOK; t <= QUEEN; ++t)
        if (hand[t]) cursor = emitDrops(cursor, t, allowed(t, 1));
    return cursor;
}

// The king may not castle out of, through or into check; b1/b8 may be attacked.
Move* emitCastling(const Position& p, Move* cursor, Colour side) {
    const int back = side == WHITE ? 0 : 7;
    const int16_t* enemy = p.attackCount[opposite(side)];
    const int e = makeSquare(4, back), f = makeSquare(5, back), g = makeSquare(6, back);
    const int d = makeSquare(3, back), c = makeSquare(2, back), b = makeSquare(1, back);
    if (p.castlingRights[side][KING_SIDE] && !p.board[f] && !p.board[g] && !enemy[f] && !enemy[g])
        *cursor++ = makeMoveWord(e, g, KING);
    // The b square must be empty because the rook crosses it, though the king does not.
    if (p.castlingRights[side][QUEEN_SIDE] && !p.board[d] && !p.board[c] && !p.board[b] && !enemy[d] &&
        !enemy[c])
        *cursor++ = makeMoveWord(e, c, KING);
    return cursor;
}

} // namespace

Move* emitMoves(Move* cursor, int from, PieceType type, Bitboard targets) {
    const Move head = Move(from) | Move(type) << 16;
    while (targets) *cursor++ = head | Move(popLowest(targets)) << 8;
    return cursor;
}

// The mask limits landing squares, not pawns: with RANK_8 the double step drops out, as it ends on
// rank 4, and just promotions remain. En passant is not covered, since captures here need an enemy
// piece on the target.
Move* whitePawnMoves(const Position& p, Move* cursor, Bitboard mask, PieceType promotion) {
    const Bitboard pawns = pawnsOf(p, WHITE), empty = ~p.occupied(), enemy = p.occupiedBy[BLACK] & mask;
    cursor = emitShifted<1>(cursor, (pawns << 1) & empty & mask, promotion);
    cursor = emitShifted<2>(cursor, ((((pawns & RANK_2) << 1) & empty) << 1) & empty & mask, promotion);
    // No file mask is needed while pawns keep to ranks 2 to 7: from a2 (1) a step of -7 leaves the
    // board, and from h7 (62) a step of 9 does too.
    cursor = emitShifted<-7>(cursor, (pawns >> 7) & enemy, promotion);
    return emitShifted<9>(cursor, (pawns << 9) & enemy, promotion);
}

Move* blackPawnMoves(const Position& p, Move* cursor, Bitboard mask, PieceType promotion) {
    const Bitboard pawns = pawnsOf(p, BLACK), empty = ~p.occupied(), enemy = p.occupiedBy[WHITE] & mask;
    cursor = emitShifted<-1>(cursor, (pawns >> 1) & empty & mask, promotion);
    cursor = emitShifted<-2>(cursor, ((((pawns & RANK_7) >> 1) & empty) >> 1) & empty & mask, promotion);
    cursor = emitShifted<-9>(cursor, (pawns >> 9) & enemy, promotion);
    return emitShifted<7>(cursor, (pawns << 7) & enemy, promotion);
}

// Targets are taken as given, so the caller can add the empty en passant square, and must leave
// out the last rank because these words carry no promotion.
Move* whitePawnCaptures(const Position& p, Move* cursor, Bitboard targets) {
    const Bitboard pawns = pawnsOf(p, WHITE);
    cursor = emitShifted<-7>(cursor, (pawns >> 7) & targets, EMPTY);
    return emitShifted<9>(cursor, (pawns << 9) & targets, EMPTY);
}

Move* blackPawnCaptures(const Position& p, Move* cursor, Bitboard targets) {
    const Bitboard pawns = pawnsOf(p, BLACK);
    cursor = emitShifted<-9>(cursor, (pawns >> 9) & targets, EMPTY);
    return emitShifted<7>(cursor, (pawns << 7) & targets, EMPTY);
}

int generateCaptures(const Position& p, Move* list) {
    const Colour side = p.sideToMove;
    const Bitboard enemy = p.occupiedBy[opposite(side)];
    Move* cursor = emitPieces<BISHOP>(p, list, side, enemy);
    cursor = emitPieces<ROOK>(p, cursor, side, enemy);
    cursor = emitPieces<QUEEN>(p, cursor, side, enemy);
    cursor = emitPieces<KNIGHT>(p, cursor, side, enemy);

    // Kept apart from enemy because only pawns may capture on the passed square; for other pieces
    // it is just an empty square.
    const Bitboard passed = p.enPassantSquare == NO_SQUARE ? 0 : squareMask[p.enPassantSquare];
    if (side == WHITE) {
        // Queen and knight promotions go here even when they capture nothing, so the list is not
        // purely captures.
        cursor = whitePawnMoves(p, cursor, RANK_8, QUEEN);
        cursor = whitePawnCaptures(p, cursor, (enemy | passed) & ~RANK_8);
        cursor = whitePawnMoves(p, cursor, RANK_8, KNIGHT);
    } else {
        cursor = blackPawnMoves(p, cursor, RANK_1, QUEEN);
        cursor = blackPawnCaptures(p, cursor, (enemy | passed) & ~RANK_1);
        cursor = blackPawnMoves(p, cursor, RANK_1, KNIGHT);
    }
    const int king = p.kingSquare[side];
    cursor = emitMoves(cursor, king, KING, kingAttacks[king] & enemy);
    markEnd(cursor);
    return int(cursor - list);
}

int generateQuiet(const Position& p, Move* list) { return generateQuiet(p, list, historyTargets); }

int generateQuiet(const Position& p, Move* list, const HistoryTargets& targets) {
    const Colour side = p.sideToMove;
    const Bitboard empty = ~p.occupied();
    // Piece and pawn moves to history squares come before the rest; king moves and castling follow
    // both passes and ignore the targets.
    Move* cursor = quietPass<true>(p, list, side, empty, targets);
    cursor = quietPass<false>(p, cursor, side, empty, targets);
    const int king = p.kingSquare[side];
    cursor = emitMoves(cursor, king, KING, kingAttacks[king] & empty);
    // emitCastling looks only at the squares beyond the king's own, so the test for castling out
    // of check has to be here.
    if (!isInCheck(p, side)) cursor = emitCastling(p, cursor, side);
    markEnd(cursor);
    return int(cursor - list);
}

// Just rook and bishop, as generateCaptures makes the queen and knight promotions; the lists
// therefore do not overlap.
int generateUnderpromotions(const Position& p, Move* list) {
    Move* cursor = list;
    if (p.sideToMove == WHITE) {
        cursor = whitePawnMoves(p, cursor, RANK_8, ROOK);
        cursor = whitePawnMoves(p, cursor, RANK_8, BISHOP);
    } else {
        cursor = blackPawnMoves(p, cursor, RANK_1, ROOK);
        cursor = blackPawnMoves(p, cursor, RANK_1, BISHOP);
    }
    markEnd(cursor);
    return int(cursor - list);
}
