/*
 * Lists the moves of the side to move by visiting the squares one by one and asking naiveAttacks
 * for each piece's reach. Board moves come first, then castling, then drops. Nothing here tests
 * for check, so the list can hold moves that leave the king attacked or castle across an attacked
 * square; the caller has to filter those.
 */
#include "support/naive_moves.h"

#include "support/consistency.h"

namespace {

Bitboard bit(int s) { return Bitboard(1) << s; }

void addPawnMove(std::vector<Move>& out, int from, int to, Colour side) {
    const int lastRank = side == WHITE ? 7 : 0;
    if (rankOf(to) != lastRank) {
        out.push_back(makeMoveWord(from, to, PAWN));
        return;
    }
    // One pawn step onto the last rank yields four moves, one for each promotion piece.
    for (PieceType promo : {QUEEN, KNIGHT, ROOK, BISHOP}) out.push_back(makeMoveWord(from, to, PAWN, promo));
}

} // namespace

std::vector<Move> naivePseudoLegalMoves(const Position& p) {
    std::vector<Move> out;
    const Colour side = p.sideToMove;
    const Bitboard own = p.occupiedBy[side], enemy = p.occupiedBy[opposite(side)];
    const Bitboard enemyKing = enemy & p.piecesOfType[KING];
    for (int s = 0; s < 64; ++s) {
        if (!(own & bit(s))) continue;
        const PieceType t = p.board[s];
        if (t == PAWN) {
            // Neighbouring ranks differ by 1 in square number. The step stays on the board because
            // a pawn does not stand on its last rank: promotion and the drop rule below keep it
            // off.
            const int dir = side == WHITE ? 1 : -1;
            const int startRank = side == WHITE ? 1 : 6;
            const int ahead = s + dir;
            if (p.board[ahead] == EMPTY) {
                addPawnMove(out, s, ahead, side);
                // Nested in the test of the square ahead, so a double step cannot jump over a
                // piece.
                if (rankOf(s) == startRank && p.board[ahead + dir] == EMPTY)
                    out.push_back(makeMoveWord(s, ahead + dir, PAWN));
            }
            // a &= a - 1 clears the lowest set bit, the one whose index was just taken.
            for (Bitboard a = naiveAttacks(p, s); a; a &= a - 1) {
                const int to = __builtin_ctzll(a);
                // The en-passant square is empty, so the enemy test alone would miss that capture.
                if ((enemy & ~enemyKing & bit(to)) || to == p.enPassantSquare) addPawnMove(out, s, to, side);
            }
            continue;
        }
        for (Bitboard a = naiveAttacks(p, s) & ~own & ~enemyKing; a; a &= a - 1)
            out.push_back(makeMoveWord(s, __builtin_ctzll(a), t));
    }
    const int home = side == WHITE ? 0 : 7;
    const Bitboard occupied = own | enemy;
    auto empty = [&](int file) { return !(occupied & bit(makeSquare(file, home))); };
    if (p.castlingRights[side][KING_SIDE] && empty(5) && empty(6))
        out.push_back(makeMoveWord(makeSquare(4, home), makeSquare(6, home), KING));
    // The b-file square must be empty too: the king does not cross it but the rook does.
    if (p.castlingRights[side][QUEEN_SIDE] && empty(1) && empty(2) && empty(3))
        out.push_back(makeMoveWord(makeSquare(4, home), makeSquare(2, home), KING));
    for (PieceType t = PAWN; t <= QUEEN; ++t) {
        // Two knights in hand give the same drops as one, so the count matters only as zero or
        // not.
        if (!p.holdings[side][t]) continue;
        for (int s = 0; s < 64; ++s) {
            if (occupied & bit(s)) continue;
            if (t == PAWN && (rankOf(s) == 0 || rankOf(s) == 7)) continue;
            out.push_back(makeDrop(t, s));
        }
    }
    return out;
}
