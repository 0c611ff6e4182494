// Making and unmaking moves. Both variants share one body; they differ only in where a
// captured piece goes and in the promoted marks, which bughouse does not track in search.

#include <cstring>

#include "position/position.h"
#include "position/tables.h"

// Plays m for the side to move without testing it, so the caller must pass a legal move. What
// cannot be worked out backwards goes into undoRecords[ply] first; then the placement primitives
// change board, sums, key and attack counts together. ply advances last, because movePiece finds
// its newlyAttacked slot through ply and must hit the same one as n.
template <Rules R>
void Position::makeMoveFor(Move m) {
    constexpr bool crazyhouse = R == Rules::CRAZYHOUSE;
    const int from = moveFrom(m), to = moveTo(m);
    const PieceType piece = movedPiece(m), promo = promotionOf(m);
    const Colour side = sideToMove, opp = opposite(side);
    const int p = ply;
    UndoRecord& r = undoRecords[p];
    Bitboard& n = newlyAttacked[p + 1];
    const bool drop = from == DROP_FROM;

    bool wasPromoted = false;
    if constexpr (crazyhouse) {
        // Read before the target's mark is cleared. The XOR below needs that bit clear as well:
        // only then does it take the mark off one square and set it on the other.
        wasPromoted = (promoted & squareMask[to]) != 0;
        promoted &= ~squareMask[to];
        if (!drop && (promoted & squareMask[from])) promoted ^= squareMask[from] | squareMask[to];
    }

    // Saved before the en passant shift below, which already alters the counts and the key.
    std::memcpy(r.savedCastling, castlingRights, sizeof r.savedCastling);
    std::memcpy(r.savedAttackCount, attackCount, sizeof r.savedAttackCount);
    r.savedEnPassant = enPassantSquare;
    r.savedHash = hashKey;
    if constexpr (!crazyhouse) r.savedPromoted = promoted;
    if constexpr (crazyhouse) r.capturedWasPromoted = wasPromoted;

    // En passant: bring the passed pawn onto the target, then it is an ordinary capture.
    if (to == enPassantSquare && piece == PAWN && !drop)
        movePiece(opp, PAWN, side == WHITE ? to - 1 : to + 1, to, true, true);

    const PieceType captured = drop ? EMPTY : board[to];
    r.captured = captured;

    if (drop) {
        n = putPiece(side, piece, to, true, true);
        takeFromHoldings(side, piece, true);
        hashEnPassant(enPassantSquare);
        hashEnPassant(NO_SQUARE);
        enPassantSquare = NO_SQUARE;
    } else {
        if (captured == EMPTY) {
            movePiece(side, piece, from, to, true, true);
        } else {
            // replacePiece returns the captured piece's attacks along with the mover's new ones,
            // so n keeps both kinds, less what the mover attacked from its old square.
            n = ~removePiece(side, piece, from, true, true);
            n &= replacePiece(opp, captured, side, piece, to, true, true);
            if constexpr (crazyhouse) {
                const PieceType gained = wasPromoted ? PAWN : captured;
                // Raised directly, not through addToHoldings, so material stays as it is;
                // unmakeMoveFor lowers the count just as directly.
                holdings[side][gained]++;
                hashHoldingsUp(side, gained);
            }
        }
        // The pawn has already reached the target by the ordinary path and is exchanged there,
        // which also overwrites n.
        if (promo) {
            n = ~removePiece(side, PAWN, to, true, true);
            n &= putPiece(side, promo, to, true, true);
            if constexpr (crazyhouse) promoted |= squareMask[to];
        }
        hashEnPassant(enPassantSquare);
        enPassantSquare = NO_SQUARE;

        // For a king on e1 (32), 32 + 24 is h1 and 32 - 32 is a1. A king that has moved may match
        // elsewhere, but its rights are already gone and setCastlingRight then changes nothing.
        if (captured == ROOK) {
            if (to == kingSquare[opp] + 24) setCastlingRight(opp, KING_SIDE, 0, true);
            else if (to == kingSquare[opp] - 32) setCastlingRight(opp, QUEEN_SIDE, 0, true);
        }
        if (piece == KING) {
            // Files are eight apart, so a step of 16 is castling: e1 (32) to g1 (48) takes the
            // rook from h1 (56) to f1 (40).
            if (to == from + 16) movePiece(side, ROOK, from + 24, from + 8, true, true);
            else if (to == from - 16) movePiece(side, ROOK, from - 32, from - 8, true, true);
            setCastlingRight(side, KING_SIDE, 0, true);
            setCastlingRight(side, QUEEN_SIDE, 0, true);
            kingSquare[side] = to;
        } else if (piece == ROOK) {
            const int home = side == WHITE ? SQ_A1 : SQ_A8;
            if (from == home) setCastlingRight(side, QUEEN_SIDE, 0, true);
            else if (from == home + 56) setCastlingRight(side, KING_SIDE, 0, true);
        } else if (piece == PAWN) {
            // The square skipped: e2 (33) to e4 (35) gives e3 (34).
            if (to == from + 2) enPassantSquare = to - 1;
            else if (to == from - 2) enPassantSquare = to + 1;
        }
        // Completes the exchange begun above; NO_SQUARE has a key too, so the two XORs cancel when
        // the square did not change.
        hashEnPassant(enPassantSquare);
    }

    sideToMove = opp;
    moves[p] = m;
    ply = p + 1;
}

// Placement runs without key or attack work; the undo record restores both wholesale.
template <Rules R>
void Position::unmakeMoveFor() {
    constexpr bool crazyhouse = R == Rules::CRAZYHOUSE;
    const int p = --ply;
    const Colour side = sideToMove = opposite(sideToMove), opp = opposite(side);
    const Move m = moves[p];
    const UndoRecord& r = undoRecords[p];
    const int from = moveFrom(m), to = moveTo(m);
    const PieceType piece = movedPiece(m), promo = promotionOf(m);

    // A drop leaves the castling rights alone, so they need no restoring here.
    if (from == DROP_FROM) {
        removePiece(side, piece, to, false, false);
        addToHoldings(side, piece, false);
        enPassantSquare = r.savedEnPassant;
        hashKey = r.savedHash;
        std::memcpy(attackCount, r.savedAttackCount, sizeof attackCount);
        return;
    }

    if (piece == KING) {
        if (to == from + 16) movePiece(side, ROOK, from + 8, from + 24, false, false);
        else if (to == from - 16) movePiece(side, ROOK, from - 8, from - 32, false, false);
        kingSquare[side] = from;
    }
    if (promo) {
        removePiece(side, promo, to, false, false);
        putPiece(side, PAWN, to, false, false);
        // Must precede the next test, which would otherwise carry the promotion's mark back to the
        // pawn's square.
        if constexpr (crazyhouse) promoted &= ~squareMask[to];
    }
    if constexpr (crazyhouse) {
        if (promoted & squareMask[to]) promoted ^= squareMask[to] | squareMask[from];
    }
    if (r.captured == EMPTY) {
        movePiece(side, piece, to, from, false, false);
    } else {
        replacePiece(side, piece, opp, r.captured, to, false, false);
        putPiece(side, piece, from, false, false);
        if constexpr (crazyhouse) {
            if (r.capturedWasPromoted) {
                holdings[side][PAWN]--;
                // Set only after the mover's own mark has gone back to from, since both pieces
                // share this one bit.
                promoted |= squareMask[to];
            } else {
                holdings[side][r.captured]--;
            }
        }
    }
    std::memcpy(attackCount, r.savedAttackCount, sizeof attackCount);
    std::memcpy(castlingRights, r.savedCastling, sizeof castlingRights);
    enPassantSquare = r.savedEnPassant;
    hashKey = r.savedHash;

    // Relies on the en passant square restored just above. The double step had passed over it, so
    // it was empty, and a pawn captured there can only be the one makeMoveFor shifted onto it.
    if (r.captured == PAWN && to == enPassantSquare)
        movePiece(opp, PAWN, to, side == WHITE ? to - 1 : to + 1, false, false);
}

// Make and unmake must be of the same variant: a crazyhouse unmake after a bughouse make would
// lower a hand that was never raised.
void Position::makeMoveCrazyhouse(Move m) { makeMoveFor<Rules::CRAZYHOUSE>(m); }
void Position::unmakeMoveCrazyhouse() { unmakeMoveFor<Rules::CRAZYHOUSE>(); }
void Position::makeMoveBughouse(Move m) { makeMoveFor<Rules::BUGHOUSE>(m); }
void Position::unmakeMoveBughouse() { unmakeMoveFor<Rules::BUGHOUSE>(); }

// The key is left alone: the tables are split by side to move, so a pass needs no key change.
// The pass is recorded as moving and capturing nothing, so that tests reading the last
// moves never see a stale move from another line.
void Position::makeNullMove() {
    moves[ply] = NO_MOVE;
    undoRecords[ply].captured = EMPTY;
    undoRecords[ply].savedEnPassant = enPassantSquare;
    // Left set, it would make makeMoveFor treat a pawn move to that square as en passant.
    enPassantSquare = NO_SQUARE;
    sideToMove = opposite(sideToMove);
    ply++;
    newlyAttacked[ply] = 0;
}

void Position::unmakeNullMove() {
    ply--;
    sideToMove = opposite(sideToMove);
    // The pass touched no counts, rights or key, so this is all there is to restore.
    enPassantSquare = undoRecords[ply].savedEnPassant;
}
