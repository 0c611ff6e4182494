/*
 * Tests a move word against the conditions the generators build from, reading the position without
 * changing it. isPseudoLegal rejects malformed words first, then separates drops from board moves.
 * Pawns and castling go to helpers, since an attack set does not describe them. Whether the move
 * leaves its own king attacked is not decided here.
 */
#include "movegen/pseudo_legal.h"

#include "movegen/check.h"
#include "position/attacks.h"

namespace {

// Pawn steps as the generators make them; promotions only by the generators' pieces.
bool pawnCanGo(const Position& p, Colour side, int from, int to, PieceType promotion) {
    const int forward = side == WHITE ? 1 : -1;
    const bool promotes = rankOf(to) == (side == WHITE ? 7 : 0);
    // A promotion piece must be named exactly when the pawn reaches the last rank.
    if (promotes != (promotion != EMPTY) || (promotes && (promotion < ROOK || promotion > QUEEN))) return false;
    const int files = fileOf(to) - fileOf(from), ranks = rankOf(to) - rankOf(from);
    if (files == 0 && ranks == forward) return p.board[to] == EMPTY;
    if (files == 0 && ranks == 2 * forward)
        return rankOf(from) == (side == WHITE ? 1 : 6) && p.board[from + forward] == EMPTY && p.board[to] == EMPTY;
    if ((files != 1 && files != -1) || ranks != forward) return false;
    if (p.occupiedBy[opposite(side)] & squareMask[to]) return true;
    // The caller has ruled out own pieces, so the target is empty here and just en passant
    // remains.
    return !promotes && to == p.enPassantSquare;
}

bool isCastling(const Position& p, Colour side, int from, int to) {
    const int back = side == WHITE ? 0 : 7;
    // Unlike emitCastling, this tests for check itself, as its caller does not.
    if (from != makeSquare(4, back) || isInCheck(p, side)) return false;
    const int16_t* enemy = p.attackCount[opposite(side)];
    const int f = makeSquare(5, back), g = makeSquare(6, back);
    const int d = makeSquare(3, back), c = makeSquare(2, back), b = makeSquare(1, back);
    if (to == g)
        return p.castlingRights[side][KING_SIDE] && !p.board[f] && !p.board[g] && !enemy[f] && !enemy[g];
    if (to == c)
        return p.castlingRights[side][QUEEN_SIDE] && !p.board[d] && !p.board[c] && !p.board[b] && !enemy[d] &&
               !enemy[c];
    return false;
}

}  // namespace

bool isPseudoLegal(const Position& p, Move m) {
    // Generated words use bits 0 to 21 only.
    if (m >> 22) return false;
    const int from = moveFrom(m), to = moveTo(m);
    const PieceType piece = movedPiece(m), promotion = promotionOf(m);
    const Colour side = p.sideToMove;
    // Both fields are checked here because they index tables below.
    if (to >= 64 || piece < PAWN || piece > KING) return false;
    if (from == DROP_FROM) {
        if (promotion != EMPTY || piece == KING || p.board[to] != EMPTY || p.holdings[side][piece] <= 0) return false;
        return piece != PAWN || (rankOf(to) != 0 && rankOf(to) != 7);
    }
    if (from >= 64 || p.board[from] != piece || !(p.occupiedBy[side] & squareMask[from])) return false;
    if (p.occupiedBy[side] & squareMask[to]) return false;
    if (piece == PAWN) return pawnCanGo(p, side, from, to, promotion);
    if (promotion != EMPTY) return false;
    if (attacksFrom(p, piece, from) & squareMask[to]) return true;
    // Castling moves the king two files, beyond its attack set, so it is tried last.
    return piece == KING && isCastling(p, side, from, to);
}
