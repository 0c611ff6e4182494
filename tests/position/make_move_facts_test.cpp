// What single moves do to the board, hands, rights and en-passant square.

#include <cstring>

#include <gtest/gtest.h>

#include "position/piece_values.h"
#include "position/tables.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"

namespace {

constexpr int sq(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

std::unique_ptr<Position> after(const char* line, Rules rules = Rules::CRAZYHOUSE) {
    auto p = startPosition(rules);
    // Each word is parsed against the position it is played from, so parsing and playing must
    // alternate.
    for (const std::string& w : splitWords(line)) {
        const Move m = parseTestMove(*p, w);
        EXPECT_TRUE(isMove(m)) << w;
        p->makeMove(m);
    }
    return p;
}

} // namespace

TEST(MakeMove, DoubleStepSetsThePassedSquareUntilTheReply) {
    auto p = after("e2e4");
    // The square is set although no black pawn stands ready to capture on e3: the double step
    // alone decides.
    EXPECT_EQ(p->enPassantSquare, 34);
    p->makeMove(parseTestMove(*p, "d7d6"));
    EXPECT_EQ(p->enPassantSquare, NO_SQUARE);
    p = after("e2e4 P@e5");  // not legal chess, but a drop must clear the square all the same
    EXPECT_EQ(p->enPassantSquare, NO_SQUARE);
}

TEST(MakeMove, EnPassantByBothColours) {
    auto p = after("e2e4 a7a6 e4e5 d7d5 e5d6");
    // The captured pawn stood on d5, beside the square the capturing pawn lands on, so both
    // squares have to be checked.
    EXPECT_EQ(p->board[sq("d5")], EMPTY);
    EXPECT_EQ(p->board[sq("d6")], PAWN);
    EXPECT_TRUE(p->occupiedBy[WHITE] & squareMask[sq("d6")]);
    EXPECT_EQ(p->holdings[WHITE][PAWN], 1);
    // makeMove has already raised ply, so the record of the last move lies one below it. It must
    // name a pawn even though d6 was empty before the capture.
    EXPECT_EQ(p->undoRecords[p->ply - 1].captured, PAWN);

    p = after("h2h3 b7b5 h3h4 b5b4 c2c4 b4c3");
    EXPECT_EQ(p->board[sq("c4")], EMPTY);
    EXPECT_EQ(p->board[sq("c3")], PAWN);
    EXPECT_TRUE(p->occupiedBy[BLACK] & squareMask[sq("c3")]);
    EXPECT_EQ(p->holdings[BLACK][PAWN], 1);
    // Taking back has to restore three squares and also the en-passant square, which the capture
    // had cleared.
    p->unmakeMove();
    EXPECT_EQ(p->board[sq("c4")], PAWN);
    EXPECT_EQ(p->board[sq("b4")], PAWN);
    EXPECT_EQ(p->board[sq("c3")], EMPTY);
    EXPECT_EQ(p->enPassantSquare, sq("c3"));
}

TEST(MakeMove, PromotedPieceGoesBackToTheHandAsAPawn) {
    // The white pawn eats its way to d8 and promotes; the black king takes the new queen.
    auto p = after("b2b4 a7a5 b4a5 b7b6 a5b6 c8b7 b6c7 b8c6 c7d8q e8d8");
    // The piece taken on d8 was a queen on the board, but its promoted mark turns it into a pawn
    // in black's hand.
    EXPECT_EQ(p->holdings[BLACK][PAWN], 1);
    EXPECT_EQ(p->holdings[BLACK][QUEEN], 0);
    EXPECT_EQ(p->promoted, 0u);
    p->unmakeMove();
    EXPECT_EQ(p->board[sq("d8")], QUEEN);
    EXPECT_TRUE(p->promoted & squareMask[sq("d8")]);
    EXPECT_EQ(p->holdings[BLACK][PAWN], 0);
    // This queen is the black one that c7d8q captured on d8; taking back the king's move must
    // leave it in white's hand.
    EXPECT_EQ(p->holdings[WHITE][QUEEN], 1);
    EXPECT_EQ(checkConsistency(*p, [] { CheckOptions o; o.material = false; return o; }()), "");
}

TEST(MakeMove, PromotedMarkTravelsWithThePiece) {
    auto p = after("b2b4 a7a5 b4a5 b7b6 a5b6 c8b7 b6c7 b8c6 c7d8q e8d8 h2h3 h7h6");
    // The mark went with the captured queen and must not reappear when other pieces move later.
    EXPECT_EQ(p->promoted, 0u);
    p = after("b2b4 a7a5 b4a5 b7b6 a5b6 c8b7 b6c7 b8c6 c7b8n a8a7 b8d7");
    // Comparing the whole set also proves that b8, where the pawn became a knight, was unmarked
    // when the knight left for d7.
    EXPECT_EQ(p->promoted, squareMask[sq("d7")]);
    p->makeMove(parseTestMove(*p, "d8d7"));
    EXPECT_EQ(p->holdings[BLACK][PAWN], 1);
    EXPECT_EQ(p->holdings[BLACK][KNIGHT], 0);
    EXPECT_EQ(p->promoted, 0u);
}

TEST(MakeMove, RookCapturesTouchOnlyTheRightsOfThatCorner) {
    // A knight reaches h8 without any rook or king move.
    auto p = after("g1f3 a7a6 f3g5 a6a5 g5h7 a5a4 h7f6 g7f6 P@g7 a4a3 g7h8q");
    // The last move, g7h8q, takes the rook in its corner, so black loses this right without having
    // moved king or rook.
    EXPECT_EQ(p->castlingRights[BLACK][KING_SIDE], 0);
    EXPECT_EQ(p->castlingRights[BLACK][QUEEN_SIDE], 1);
    EXPECT_EQ(p->castlingRights[WHITE][KING_SIDE], 1);
    EXPECT_EQ(p->hashKey, keyByEdits(*p));
    // A rook taken away from its corner changes no right.
    p = after("a2a4 h7h5 a1a3 h8h6 a3h3 h6a6 h3h5 a6a4");
    // These two rights went when the rooks left home with a1a3 and h8h6. The later rook captures
    // on h5 and a4 hit pawns away from the corners, so the other two rights stay.
    EXPECT_EQ(p->castlingRights[WHITE][QUEEN_SIDE], 0);
    EXPECT_EQ(p->castlingRights[BLACK][KING_SIDE], 0);
    EXPECT_EQ(p->castlingRights[WHITE][KING_SIDE], 1);
    EXPECT_EQ(p->castlingRights[BLACK][QUEEN_SIDE], 1);
}

TEST(MakeMove, CastlingMovesTheRookAndOneFileKingMovesDoNot) {
    struct Case {
        const char* line;
        const char* king;
        const char* rookFrom;
        const char* rookTo;
        Colour side;
    };
    // Castling is written as the king's move of two files. The lines for black contain one extra
    // white move so that it is black's turn to castle.
    const Case cases[] = {
        {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1", "g1", "h1", "f1", WHITE},
        {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 b1c3 e8g8", "g8", "h8", "f8", BLACK},
        {"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1", "c1", "a1", "d1", WHITE},
        {"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 a2a3 e8c8", "c8", "a8", "d8", BLACK},
    };
    for (const Case& c : cases) {
        auto p = after(c.line);
        EXPECT_EQ(p->board[sq(c.king)], KING) << c.line;
        EXPECT_EQ(p->kingSquare[c.side], sq(c.king));
        EXPECT_EQ(p->board[sq(c.rookFrom)], EMPTY);
        EXPECT_EQ(p->board[sq(c.rookTo)], ROOK);
        // One castling uses up both rights of that side, and the OR checks the two at once.
        EXPECT_EQ(p->castlingRights[c.side][KING_SIDE] | p->castlingRights[c.side][QUEEN_SIDE], 0);
        EXPECT_EQ(p->hashKey, keyByEdits(*p));
    }
    // The bishop has left f1, so the king can step there. It moves one file only, and the rook on
    // h1 must stay where it is.
    auto p = after("e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1f1");
    EXPECT_EQ(p->board[sq("h1")], ROOK);
    EXPECT_EQ(p->board[sq("f1")], KING);
}

TEST(MakeMove, BughouseCaptureFillsNoHand) {
    auto p = after("e2e4 d7d5 e4d5", Rules::BUGHOUSE);
    EXPECT_EQ(p->holdings[WHITE][PAWN], 0);
    // Material is counted from white's side: up one pawn here, and back to 0 once the queen
    // retakes on d5.
    EXPECT_EQ(p->material, pieceValues.pieceValue[PAWN]);
    p->makeMove(parseTestMove(*p, "d8d5"));
    EXPECT_EQ(p->material, 0);
    EXPECT_EQ(p->holdings[BLACK][PAWN], 0);
    // In crazyhouse the same capture counts once although the pawn is now in a hand.
    p = after("e2e4 d7d5 e4d5");
    EXPECT_EQ(p->holdings[WHITE][PAWN], 1);
    EXPECT_EQ(p->material, pieceValues.pieceValue[PAWN]);
}

TEST(MakeMove, ByteCopyKeepsTheInstalledRules) {
    static Position copy;
    auto p = after("e2e4 d7d5", Rules::BUGHOUSE);
    // A raw byte copy works only if the choice of rules is stored inside the object and does not
    // refer back to the source. The pawn capture on the copy shows it still plays bughouse.
    std::memcpy(static_cast<void*>(&copy), static_cast<const void*>(p.get()), sizeof copy);
    copy.makeMove(parseTestMove(copy, "e4d5"));
    EXPECT_EQ(copy.holdings[WHITE][PAWN], 0);
    // The rules travel in the copy, and the copy's rules alone decide.
    std::memcpy(static_cast<void*>(&copy), static_cast<const void*>(p.get()), sizeof copy);
    copy.useCrazyhouseRules();
    copy.makeMove(parseTestMove(copy, "e4d5"));
    EXPECT_EQ(copy.holdings[WHITE][PAWN], 1);
    // The original must still follow bughouse rules after its copy was switched to crazyhouse.
    p->makeMove(parseTestMove(*p, "e4d5"));
    EXPECT_EQ(p->holdings[WHITE][PAWN], 0);
}
