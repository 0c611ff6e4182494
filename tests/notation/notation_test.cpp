// Move text written and read: coordinate, drop, castling and algebraic forms.

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "notation/notation.h"
#include "support/consistency.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"

namespace {

constexpr Move WHITE_SHORT = 0x63020, WHITE_LONG = 0x61020, BLACK_SHORT = 0x63727, BLACK_LONG = 0x61727;
constexpr Move FAILS = NO_MOVE;  // in the tables: any value at or above NO_MOVE

Move board(const char* from, const char* to, PieceType piece, PieceType promotion = EMPTY) {
    return makeMoveWord(sq(from), sq(to), piece, promotion);
}

std::string text(Move m) {
    char buffer[MOVE_TEXT_SIZE];
    std::memset(buffer, 'z', sizeof buffer);
    moveToText(m, buffer);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// A heap block of exactly the text's size, so that the address sanitizer sees any read past
// the terminating NUL (a std::string would hide it in its spare capacity).
std::unique_ptr<char[]> exactCopy(const std::string& s) {
    auto copy = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(copy.get(), s.c_str(), s.size() + 1);
    return copy;
}

Move parsed(const Position& p, const std::string& s) { return parseCoordinateMove(p, exactCopy(s).get()); }

// Reads the text and checks that the reading left the position untouched, apart from the
// best capture gain of the ply, which building the legal-move list stores by design.
Move read(Position& p, const std::string& s) {
    auto before = std::make_unique<Position>(p);
    const Move m = textToMove(p, exactCopy(s).get());
    before->bestCaptureGain[p.ply] = p.bestCaptureGain[p.ply];
    EXPECT_EQ(compareForReaders(p, *before), "") << s;
    return m;
}

void expectResult(Move found, Move expected, const std::string& where) {
    if (expected >= NO_MOVE) EXPECT_GE(found, NO_MOVE) << where;
    else EXPECT_EQ(found, expected) << where;
}

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char* const CASTLING_READY = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";

} // namespace

TEST(Notation, PieceLettersBothWays) {
    const char upper[] = " PRNBQK";
    for (PieceType t = PAWN; t <= KING; ++t) EXPECT_EQ(pieceToChar(t), upper[t]);
    for (int c = -128; c < 128; ++c) {
        PieceType expected = EMPTY;
        for (PieceType t = PAWN; t <= KING; ++t)
            if (c == upper[t] || c == upper[t] + ('a' - 'A')) expected = t;
        EXPECT_EQ(charToPiece(char(c)), expected) << "character " << c;
    }
}

TEST(Notation, BadPieceIsReportedAndGivesABlank) {
    for (PieceType t : {EMPTY, PieceType(7), PieceType(-1), PieceType(1000)}) {
        ASSERT_TRUE(beginStdoutCapture());
        const char letter = pieceToChar(t);
        EXPECT_EQ(endStdoutCapture(), "Bad piece in pieceToChar()\n") << t;
        EXPECT_EQ(letter, ' ') << t;
    }
    ASSERT_TRUE(beginStdoutCapture());
    for (PieceType t = PAWN; t <= KING; ++t) pieceToChar(t);
    EXPECT_EQ(endStdoutCapture(), "");
    // A drop word without a piece still gets its text, with the complaint on the way.
    ASSERT_TRUE(beginStdoutCapture());
    const std::string written = text(makeDrop(EMPTY, sq("e4")));
    EXPECT_EQ(endStdoutCapture(), "Bad piece in pieceToChar()\n");
    EXPECT_EQ(written, " @e4");
}

TEST(Notation, MoveTextForEveryForm) {
    const struct {
        Move move;
        const char* text;
    } cases[] = {
        {makeDrop(KNIGHT, sq("f7")), "N@f7"},
        {makeDrop(PAWN, sq("e4")), "P@e4"},
        {makeDrop(QUEEN, sq("a1")), "Q@a1"},
        {makeDrop(KING, sq("h8")), "K@h8"},
        {board("e2", "e4", PAWN), "e2e4"},
        {board("h8", "a1", QUEEN), "h8a1"},
        {board("b7", "a8", PAWN, ROOK), "b7a8R"},
        {board("b2", "a1", PAWN, KNIGHT), "b2a1N"},
        {board("e7", "e8", PAWN, QUEEN), "e7e8Q"},
        {board("c2", "c1", PAWN, BISHOP), "c2c1B"},
        // Only rook to queen are promotion letters; other values of the field are not written.
        {board("e7", "e8", PAWN, PAWN), "e7e8"},
        {board("e7", "e8", PAWN, KING), "e7e8"},
        {board("e7", "e8", PAWN, 7), "e7e8"},
        {WHITE_SHORT, "e1g1"},
        {WHITE_LONG, "e1c1"},
        {BLACK_SHORT, "e8g8"},
        {BLACK_LONG, "e8c8"},
        {NO_MOVE, "a1a1"},
        {0, "a1a1"},
        {makeMoveWord(65, sq("e4"), PAWN), ""},
        {makeMoveWord(200, sq("e4"), PAWN), ""},
        {makeMoveWord(sq("e2"), 64, PAWN), ""},
        {makeMoveWord(sq("e2"), 255, PAWN), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.move), c.text) << std::hex << c.move;
}

TEST(Notation, CoordinateReadingWithoutLegalityTest) {
    const struct {
        const char* diagram;
        const char* text;
        Move expected;
    } cases[] = {
        // Castling words; the exact-case forms and the case-blind king-square forms.
        {CASTLING_READY, "O-O", WHITE_SHORT},
        {CASTLING_READY, "0-0", WHITE_SHORT},
        {CASTLING_READY, "o-o", WHITE_SHORT},
        {CASTLING_READY, "O-O+", WHITE_SHORT},
        {CASTLING_READY, "O-O-O", WHITE_LONG},
        {CASTLING_READY, "O-O-O+", WHITE_LONG},
        {CASTLING_READY, "0-0-0", WHITE_LONG},
        {CASTLING_READY, "o-o-o", WHITE_LONG},
        {CASTLING_READY, "e1g1", WHITE_SHORT},
        {CASTLING_READY, "E1G1", WHITE_SHORT},
        {CASTLING_READY, "e1c1", WHITE_LONG},
        {CASTLING_READY, "E1c1", WHITE_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O", BLACK_SHORT},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "o-o-o", BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", BLACK_SHORT},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8C8", BLACK_LONG},
        // A king-square word names that king, whichever side is to move: the other side's
        // castling is its king's board move, which the legality test then refuses.
        {CASTLING_READY, "e8g8", BLACK_SHORT},
        {CASTLING_READY, "E8C8", BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e1c1", WHITE_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e1g1", WHITE_SHORT},
        // No rights, no legality test: the castling word is still returned.
        {"4k3/8/8/8/8/8/8/4K3 w - -", "O-O", WHITE_SHORT},
        // Mixed case is no castling word.
        {CASTLING_READY, "O-o", FAILS},
        {CASTLING_READY, "0-O-0", FAILS},
        {CASTLING_READY, "O-0", FAILS},
        // Without a king on e1 the same text is a plain board move from e1.
        {"4k3/8/8/8/8/8/8/4R2K w - -", "e1g1", board("e1", "g1", ROOK)},
        {"4k3/8/8/8/8/8/8/4R2K w - -", "e1c1", board("e1", "c1", ROOK)},
        {"4k3/8/8/8/8/8/8/5K2 w - -", "e1g1", board("e1", "g1", EMPTY)},
        {"4k3/8/8/8/8/8/8/4R2K w - -", "E1G1", FAILS},
        // Drops: the piece letter in either case; the type is not restricted here.
        {START, "P@e4", makeDrop(PAWN, sq("e4"))},
        {START, "p@e4", makeDrop(PAWN, sq("e4"))},
        {START, "N@f7", makeDrop(KNIGHT, sq("f7"))},
        {START, "K@e4", makeDrop(KING, sq("e4"))},
        {START, "q@h8+", makeDrop(QUEEN, sq("h8"))},
        {START, "X@e4", FAILS},
        {START, "@@e4", FAILS},
        {START, "P@E4", FAILS},
        {START, "P@e9", FAILS},
        {START, "P@i4", FAILS},
        {START, "P@e", FAILS},
        // Board moves take the piece from the board; promotions in three spellings.
        {START, "e2e4", board("e2", "e4", PAWN)},
        {START, "g1f3", board("g1", "f3", KNIGHT)},
        {START, "e3e4", board("e3", "e4", EMPTY)},
        {START, "e2e4+", board("e2", "e4", PAWN)},
        {START, "e2e4#", board("e2", "e4", PAWN)},
        {START, "e2e4 extra", board("e2", "e4", PAWN)},
        {START, "e2e4e", FAILS},
        {START, "e2e4ef", FAILS},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", board("e7", "e8", PAWN, QUEEN)},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8Q", board("e7", "e8", PAWN, QUEEN)},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8=Q", board("e7", "e8", PAWN, QUEEN)},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8=n+", board("e7", "e8", PAWN, KNIGHT)},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8k", board("e7", "e8", PAWN, KING)},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8x", FAILS},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8=", FAILS},
        {"4k3/4P3/8/8/8/8/8/4K3 w - -", "e7e8=x", FAILS},
        // Short and malformed texts.
        {START, "", FAILS},
        {START, "e", FAILS},
        {START, "e2", FAILS},
        {START, "e2e", FAILS},
        {START, "e2e9", FAILS},
        {START, "e0e4", FAILS},
        {START, "i2e4", FAILS},
        {START, "E2E4", FAILS},
        {START, "0-", FAILS},
        {START, "O-", FAILS},
    };
    for (const auto& c : cases) {
        auto p = positionFromDiagram(c.diagram);
        expectResult(parsed(*p, c.text), c.expected, std::string(c.text) + " in " + c.diagram);
    }
}

TEST(Notation, AlgebraicReading) {
    const char* const twoKnights = "rnbqkb1r/ppp1pppp/5n2/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R w KQkq -";
    const char* const twoRooks = "k7/8/8/8/8/4R3/8/4R1K1 w - -";
    const char* const threeQueens = "8/8/k7/8/4Q2Q/8/8/1K5Q w - -";
    const char* const passing = "4k3/8/8/3pP3/2N5/8/8/4K3 w - d6";
    const char* const notPassing = "4k3/8/8/3pP3/8/8/8/4K3 w - -";
    const char* const twoPawnCaptures = "4k3/3n4/4P3/3p4/4P3/8/8/4K3 w - -";
    const char* const pawnOrBishop = "4k3/8/8/8/2n5/1P6/8/4KB2 w - -";
    const char* const occupiedE4 = "4k3/8/8/8/4p3/3P4/8/4K3 w - -";
    const char* const blockedPawn = "4k3/8/8/8/8/4n3/4P3/4K3[P] w - -";
    const char* const promoting = "3r3k/4P3/8/8/8/8/8/4K3 w - -";
    const char* const blackPawnOnE3 = "4k3/8/8/8/8/4p3/8/K7 b - -";
    const char* const blackToMove = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -";
    const struct {
        const char* diagram;
        const char* text;
        Move expected;
    } cases[] = {
        {START, "Nf3", board("g1", "f3", KNIGHT)},
        {START, "nf3", board("g1", "f3", KNIGHT)},  // a lower-case n names no file
        {START, "Nc3+", board("b1", "c3", KNIGHT)},
        {START, "Ngf3#", board("g1", "f3", KNIGHT)},
        {START, "Ng1f3++", board("g1", "f3", KNIGHT)},
        {START, "e4", board("e2", "e4", PAWN)},
        {START, "e3", board("e2", "e3", PAWN)},
        {START, "Pe4", board("e2", "e4", PAWN)},
        {START, "e5", FAILS},
        {START, "Ne2", FAILS},
        {START, "Nf4", FAILS},
        {START, "N+", FAILS},
        {START, "++", FAILS},
        {START, "+", FAILS},
        {START, "Nf3x", FAILS},
        {START, "Nf0", FAILS},
        {START, "Nf9", FAILS},
        {START, "Xf3", FAILS},
        {START, "=Q", FAILS},
        {START, "O-o", FAILS},
        {START, "exe3", FAILS},  // a capture sign needs a man on the square or en passant
        {START, "Nxf3", FAILS},
        {blackToMove, "Nf6", board("g8", "f6", KNIGHT)},
        {blackToMove, "e5", board("e7", "e5", PAWN)},
        {twoKnights, "Nd2", FAILS},
        {twoKnights, "Nbd2", board("b1", "d2", KNIGHT)},
        {twoKnights, "Nfd2", board("f3", "d2", KNIGHT)},
        {twoKnights, "N1d2", board("b1", "d2", KNIGHT)},
        {twoKnights, "N3d2", board("f3", "d2", KNIGHT)},
        {twoKnights, "Nb1d2", board("b1", "d2", KNIGHT)},
        {twoKnights, "Bd2", board("c1", "d2", BISHOP)},
        {twoKnights, "Kd2", board("e1", "d2", KING)},
        {twoRooks, "Re2", FAILS},
        {twoRooks, "Ree2", FAILS},
        {twoRooks, "R1e2", board("e1", "e2", ROOK)},
        {twoRooks, "R3e2", board("e3", "e2", ROOK)},
        {twoRooks, "1e2", FAILS},  // a from rank cannot open the text
        {twoRooks, "R9e2", FAILS},
        {blackPawnOnE3, "e2", board("e3", "e2", PAWN)},
        {blackPawnOnE3, "3e2", FAILS},
        {blackPawnOnE3, "e3e2", board("e3", "e2", PAWN)},
        {threeQueens, "Qe1", FAILS},
        {threeQueens, "Qhe1", FAILS},
        {threeQueens, "Q4e1", FAILS},
        {threeQueens, "Qee1", board("e4", "e1", QUEEN)},
        {threeQueens, "Q1e1", board("h1", "e1", QUEEN)},
        {threeQueens, "Qh4e1", board("h4", "e1", QUEEN)},
        {threeQueens, "xQh4e1", FAILS},
        {passing, "exd6", board("e5", "d6", PAWN)},
        {passing, "exd6+", board("e5", "d6", PAWN)},
        {passing, "ed6", board("e5", "d6", PAWN)},
        {passing, "ed", board("e5", "d6", PAWN)},
        {passing, "d6", board("e5", "d6", PAWN)},  // the bare square form takes any pawn move there
        {passing, "xd6", FAILS},
        {passing, "Nxd6", FAILS},  // an empty capture square binds the mover to be a pawn
        {passing, "Nd6", board("c4", "d6", KNIGHT)},
        {passing, "e6", board("e5", "e6", PAWN)},
        {notPassing, "exd6", FAILS},
        {notPassing, "ed", FAILS},
        {twoPawnCaptures, "ed", FAILS},
        {twoPawnCaptures, "ed5", board("e4", "d5", PAWN)},
        {twoPawnCaptures, "exd5", board("e4", "d5", PAWN)},
        {twoPawnCaptures, "eXd7", board("e6", "d7", PAWN)},
        {twoPawnCaptures, "exd", FAILS},
        {twoPawnCaptures, "Ned", FAILS},
        {pawnOrBishop, "bc4", board("b3", "c4", PAWN)},
        {pawnOrBishop, "bxc4", board("b3", "c4", PAWN)},
        {pawnOrBishop, "Bc4", board("f1", "c4", BISHOP)},
        {pawnOrBishop, "Bxc4", board("f1", "c4", BISHOP)},
        {pawnOrBishop, "b4", board("b3", "b4", PAWN)},
        {pawnOrBishop, "Pb4", board("b3", "b4", PAWN)},
        {occupiedE4, "e4", FAILS},
        {occupiedE4, "de4", board("d3", "e4", PAWN)},
        {occupiedE4, "dxe4", board("d3", "e4", PAWN)},
        {occupiedE4, "d4", board("d3", "d4", PAWN)},
        {blockedPawn, "e4", FAILS},
        {blockedPawn, "Pe4", FAILS},  // drops are written with "@" only
        {blockedPawn, "e3", FAILS},
        {blockedPawn, "P@e4", makeDrop(PAWN, sq("e4"))},
        {promoting, "e8=Q", board("e7", "e8", PAWN, QUEEN)},
        {promoting, "e8=Q+", board("e7", "e8", PAWN, QUEEN)},
        {promoting, "e8=n", board("e7", "e8", PAWN, KNIGHT)},
        {promoting, "e8=R", board("e7", "e8", PAWN, ROOK)},
        {promoting, "e8=B", board("e7", "e8", PAWN, BISHOP)},
        {promoting, "exd8=Q", board("e7", "d8", PAWN, QUEEN)},
        {promoting, "ed=N", board("e7", "d8", PAWN, KNIGHT)},
        {promoting, "e8", FAILS},
        {promoting, "ed", FAILS},
        {promoting, "e8Q", FAILS},
        {promoting, "e8=K", FAILS},
        {promoting, "e8=P", FAILS},
        {promoting, "e8=X", FAILS},
        {promoting, "e8=", FAILS},
    };
    for (const auto& c : cases) {
        auto p = positionFromDiagram(c.diagram);
        expectResult(read(*p, c.text), c.expected, std::string(c.text) + " in " + c.diagram);
    }
}

TEST(Notation, CastlingAndDropFormsSkipTheLegalityTest) {
    auto p = positionFromDiagram(START);
    EXPECT_EQ(read(*p, "O-O"), WHITE_SHORT);
    EXPECT_EQ(read(*p, "O-O-O"), WHITE_LONG);
    EXPECT_EQ(read(*p, "Q@e4"), makeDrop(QUEEN, sq("e4")));
    EXPECT_EQ(read(*p, "e2e5"), board("e2", "e5", PAWN));
}

TEST(Notation, HostileTextsFailSafely) {
    auto p = positionFromDiagram(START);
    const std::string texts[] = {
        std::string(511, 'x'), std::string(511, '+'), std::string(510, '+') + "e", "e" + std::string(510, '+'),
        std::string(511, '='), std::string(508, 'a') + "=Q+", "N" + std::string(510, '#'),
        std::string("\x80\xff\x01", 3), std::string(1, '\x7f') + "e4", "\xc3\xa9" "4",
    };
    for (const std::string& t : texts) {
        EXPECT_GE(read(*p, t), NO_MOVE) << t.size();
        EXPECT_GE(parsed(*p, t), NO_MOVE) << t.size();
    }
    EXPECT_EQ(read(*p, "Nf3" + std::string(508, '#')), board("g1", "f3", KNIGHT));
    EXPECT_EQ(read(*p, "Nf3" + std::string(500, '+')), board("g1", "f3", KNIGHT));
    // Every prefix of some long forms, each in a block of its own size: whatever they give,
    // the sanitizer build sees any read beyond the end and read() any change to the position.
    for (const std::string full : {"e7e8=Q+", "Qh4xe1#", "O-O-O+", "exd8=Q", "P@e4", "e1g1"})
        for (size_t n = 0; n <= full.size(); ++n) {
            read(*p, full.substr(0, n));
            parsed(*p, full.substr(0, n));
        }
}

// Every legal move written and read back, and written as standard algebraic notation with
// full disambiguation and read back, in positions with hands, castling, en passant and
// promotions for both colours.
TEST(Notation, EveryLegalMoveSurvivesBothTexts) {
    const struct {
        const char* diagram;
        bool drops, promotions, castling;
    } cases[] = {
        {START, false, false, false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", false, false, false},
        {"r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPpP/R3K2R[NBPnbp] w KQkq -", true, true, true},
        {"r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPpP/R3K2R[NBPnbp] b KQkq -", true, true, true},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR[Q] w KQkq f6", true, false, false},
        {"1k6/8/8/8/4Q2Q/2N2N2/8/K3R2Q[RNBQPrnbqp] w - -", true, false, false},
        {"r1n1k2r/1P4P1/8/8/8/8/1p4p1/R1N1K2R[r] b KQkq -", true, true, false},
    };
    for (const auto& c : cases) {
        const char* const diagram = c.diagram;
        auto p = positionFromDiagram(diagram);
        MoveList legal;
        const int count = legalMoves(*p, legal.moves);
        ASSERT_GT(count, 0) << diagram;
        int drops = 0, promotions = 0, castlings = 0;
        for (int k = 0; k < count; ++k) {
            const Move m = legal.moves[k];
            const std::string coordinate = text(m);
            EXPECT_EQ(read(*p, coordinate), m) << coordinate << " in " << diagram;
            drops += isDrop(m);
            promotions += isPromotion(m);
            if (isDrop(m)) continue;

            const int from = moveFrom(m), to = moveTo(m);
            const bool capture = p->board[to] != EMPTY || (isPawnMove(m) && fileOf(from) != fileOf(to));
            std::string san;
            if (movedPiece(m) == KING && (to == from + 16 || to == from - 16)) {
                san = to > from ? "O-O" : "O-O-O";
                ++castlings;
            } else {
                if (!isPawnMove(m)) san = std::string(1, pieceToChar(movedPiece(m))) + coordinate.substr(0, 2);
                else if (capture) san = coordinate.substr(0, 1);
                if (capture) san += "x";
                san += coordinate.substr(2, 2);
                if (isPromotion(m)) san += std::string("=") + pieceToChar(promotionOf(m));
            }
            EXPECT_EQ(read(*p, san + "+"), m) << san << " in " << diagram;
        }
        // The positions must really exercise the forms they were chosen for.
        EXPECT_EQ(drops > 0, c.drops) << diagram;
        EXPECT_EQ(promotions > 0, c.promotions) << diagram;
        EXPECT_EQ(castlings > 0, c.castling) << diagram;
    }
}
