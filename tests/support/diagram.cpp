/*
 * Turns a one-line diagram into a position on the heap. It begins with the initial array, strips
 * its pieces and castling rights, then lays down the board, rights, turn, en-passant square and
 * hands from the text. The key is computed after those fields are final, and the result is
 * compared with an independent recount. The format checks are EXPECTs, so a failing one marks the
 * test but a position still comes back.
 */
#include "support/diagram.h"

#include <sstream>

#include <gtest/gtest.h>

#include "position/tables.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"

namespace {

void clearBoard(Position& p) {
    for (int s = 0; s < 64; ++s)
        if (p.board[s] != EMPTY) {
            // The board array holds the piece type without its colour, so the colour comes from
            // the occupancy sets.
            const Colour c = (p.occupiedBy[WHITE] >> s) & 1 ? WHITE : BLACK;
            p.removePiece(c, p.board[s], s, true, true);
        }
    p.promoted = 0;
}

// Returns false on a malformed board field.
bool placeBoard(Position& p, const std::string& field, int hand[2][7]) {
    int file = 0, rank = 7;
    size_t i = 0;
    for (; i < field.size() && field[i] != '['; ++i) {
        const char c = field[i];
        if (c == '/') {
            // A rank must fill its eight files before the slash: "4k3" gives 4+1+3 = 8 and passes,
            // "4k2" stops at 7 and is refused.
            if (file != 8 || rank == 0) return false;
            file = 0;
            --rank;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (c == '~') {
            if (file == 0) return false;
            // The file has already moved past the piece, so the mark belongs to the square one
            // file back.
            p.promoted |= squareMask[makeSquare(file - 1, rank)];
        } else {
            const PieceType t = pieceFromLetter(c);
            if (t == EMPTY || file > 7) return false;
            const Colour colour = c >= 'a' ? BLACK : WHITE;
            const int s = makeSquare(file++, rank);
            p.putPiece(colour, t, s, true, true);
            if (t == KING) p.kingSquare[colour] = s;
        }
        // A digit can overshoot the edge: "p8" reaches 9 and is refused here.
        if (file > 8) return false;
    }
    if (file != 8 || rank != 0) return false;
    if (i < field.size()) {
        for (++i; i < field.size() && field[i] != ']'; ++i) {
            const PieceType t = pieceFromLetter(field[i]);
            if (t == EMPTY || t == KING) return false;
            hand[field[i] >= 'a' ? BLACK : WHITE][t]++;
        }
        if (i == field.size()) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Position> positionFromDiagram(const std::string& diagram, Rules rules) {
    auto p = startPosition(rules);
    std::istringstream in(diagram);
    std::string board, side = "w", castling = "-", ep = "-";
    in >> board >> side >> castling >> ep;

    clearBoard(*p);
    int hand[2][7] = {};
    EXPECT_TRUE(placeBoard(*p, board, hand)) << "bad board field: " << diagram;
    EXPECT_EQ(popCount(p->piecesOfType[KING] & p->occupiedBy[WHITE]), 1) << diagram;
    EXPECT_EQ(popCount(p->piecesOfType[KING] & p->occupiedBy[BLACK]), 1) << diagram;

    // The initial array brings its own castling rights, so they are cleared before those in the
    // text are granted.
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = QUEEN_SIDE; s <= KING_SIDE; ++s) p->setCastlingRight(c, s, 0, true);
    for (char c : castling) {
        if (c == '-') continue;
        const Colour colour = c >= 'a' ? BLACK : WHITE;
        const char lower = char(c | 0x20);
        EXPECT_TRUE(lower == 'k' || lower == 'q') << "bad castling field: " << diagram;
        p->setCastlingRight(colour, lower == 'k' ? KING_SIDE : QUEEN_SIDE, 1, true);
    }
    EXPECT_TRUE(side == "w" || side == "b") << "bad side field: " << diagram;
    p->setSideToMove(side == "b" ? BLACK : WHITE);
    if (ep != "-") {
        EXPECT_EQ(ep.size(), 2u) << diagram;
        p->enPassantSquare = sq(ep.c_str());
    }
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t) p->setHoldings(c, t, hand[c][t]);
    // The promoted marks and the en-passant square were written straight into their fields, so the
    // key is taken from the finished fields.
    p->hashKey = p->keyFromFields();
    EXPECT_EQ(checkConsistency(*p), "") << diagram;
    return p;
}
