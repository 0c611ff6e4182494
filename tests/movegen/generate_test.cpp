// The three generators: content against an independent list, and the order they fix.

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/check.h"
#include "movegen/generate.h"
#include "search/history.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/naive_moves.h"
#include "support/random_games.h"

namespace {

using Generator = int (*)(const Position&, Move*);

// Runs one generator and returns its moves in the order written, since several tests compare that
// order. The count must agree with the end mark: slot n holds a word of at least NO_MOVE and each
// slot before it a smaller one. These checks do not stop the test, so the list comes back even
// when one fails.
std::vector<Move> generated(const Position& p, Generator generator) {
    MoveList list;
    const int n = generator(p, list.moves);
    EXPECT_GE(list.moves[n], NO_MOVE) << "end not marked";
    for (int i = 0; i < n; ++i) EXPECT_LT(list.moves[i], NO_MOVE) << "slot " << i;
    return std::vector<Move>(list.moves, list.moves + n);
}

// Squares are numbered file by file, so two files make a difference of 16: e1 (32) to g1 (48) or
// c1 (16). An ordinary king step changes the number by at most 9.
bool isCastling(Move m) { return movedPiece(m) == KING && std::abs(moveTo(m) - moveFrom(m)) == 16; }

// The castlings the rules allow here, decided by walking rays.
bool castlingAllowed(const Position& p, Move m) {
    const Colour enemy = p.opponent();
    const int from = moveFrom(m), step = moveTo(m) > from ? 8 : -8;
    if (naivelyAttacked(p, enemy, from)) return false;
    // The king's path is its own square, the one it passes and the one it reaches. For e1c1 the
    // step is -8, which tests d1 (24) and c1 (16); b1 is not asked about, because the king never
    // crosses it.
    return !naivelyAttacked(p, enemy, from + step) && !naivelyAttacked(p, enemy, from + 2 * step);
}

class Generators : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        resetHistory();
    }
    // Some tests overwrite the global history targets, which decide the order of quiet moves.
    // Resetting them here keeps those sets from reaching tests that run later in the same program.
    void TearDown() override { resetHistory(); }
};

} // namespace

TEST_F(Generators, InitialPosition) {
    auto p = startPosition();
    MoveList list;
    EXPECT_EQ(generateCaptures(*p, list.moves), 0);
    // A list without moves still needs its end mark, here in the very first slot.
    EXPECT_GE(list.moves[0], NO_MOVE);
    // Pushes into the starting centre targets come first, then everything else in piece order.
    EXPECT_EQ(generated(*p, generateQuiet),
              parseTestMoves(*p, "d2d3 e2e3 d2d4 e2e4 b1a3 b1c3 g1f3 g1h3 a2a3 b2b3 c2c3 f2f3 g2g3 h2h3 "
                        "a2a4 b2b4 c2c4 f2f4 g2g4 h2h4"));
    EXPECT_TRUE(generated(*p, generateUnderpromotions).empty());
}

TEST_F(Generators, MatchAnIndependentListInRandomGames) {
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE})
        playRandomGames(rules, 77, 10, 120, [&](Position& p) {
            std::vector<Move> all;
            for (Move m : generated(p, generateCaptures)) {
                // Landing on an empty square is right here in two cases: en passant, and a pawn
                // pushed to a queen or knight promotion. Those two promotions belong to this
                // generator even when nothing is taken.
                EXPECT_TRUE(p.board[moveTo(m)] != EMPTY || moveTo(m) == p.enPassantSquare ||
                            promotionOf(m) == QUEEN || promotionOf(m) == KNIGHT);
                EXPECT_TRUE(!isPromotion(m) || promotionOf(m) == QUEEN || promotionOf(m) == KNIGHT);
                all.push_back(m);
            }
            for (Move m : generated(p, generateQuiet)) {
                EXPECT_EQ(p.board[moveTo(m)], EMPTY);
                EXPECT_FALSE(isPromotion(m));
                EXPECT_TRUE(!isCastling(m) || castlingAllowed(p, m));
                all.push_back(m);
            }
            for (Move m : generated(p, generateUnderpromotions)) {
                // Rook and bishop promotions come from this generator alone, whether the pawn
                // pushes or captures, so the three lists can be joined without overlap.
                EXPECT_TRUE(promotionOf(m) == ROOK || promotionOf(m) == BISHOP);
                all.push_back(m);
            }
            std::vector<Move> expected;
            // Only castlings are filtered, by the attack rule above; the other moves of the
            // independent list are expected as they stand, even if they would leave the king
            // attacked.
            for (Move m : naivePseudoLegalMoves(p))
                if (!isCastling(m) || castlingAllowed(p, m)) expected.push_back(m);
            std::sort(all.begin(), all.end());
            std::sort(expected.begin(), expected.end());
            // Sorting brings equal words together, so a move given twice, by one generator or by
            // two, is reported as such and not just as a difference between the lists.
            EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end()) << "a move listed twice";
            EXPECT_EQ(all, expected);
            // A failed ASSERT returns from this callback only, not from the test body; its use
            // here is to add the ply to the report.
            ASSERT_FALSE(HasFailure()) << "at ply " << p.ply;
        });
}

TEST_F(Generators, PromotionOrder) {
    // White pawn on b7 with b8 empty and a black rook on a8.
    auto p = positionFromDiagram("r3k3/1P6/8/8/8/8/8/4K3 w");
    // The order goes by promotion piece first and by target second: both queen promotions, push
    // before capture, and then both knight promotions.
    EXPECT_EQ(generated(*p, generateCaptures), parseTestMoves(*p, "b7b8q b7a8q b7b8n b7a8n"));
    EXPECT_EQ(generated(*p, generateUnderpromotions), parseTestMoves(*p, "b7b8r b7a8r b7b8b b7a8b"));
    for (Move m : generated(*p, generateQuiet)) EXPECT_NE(moveFrom(m), sq("b7"));

    auto b = positionFromDiagram("4k3/8/8/8/8/8/6p1/4K2R b");
    EXPECT_EQ(generated(*b, generateCaptures), parseTestMoves(*b, "g2g1q g2h1q g2g1n g2h1n"));
    EXPECT_EQ(generated(*b, generateUnderpromotions), parseTestMoves(*b, "g2g1r g2h1r g2g1b g2h1b"));
}

TEST_F(Generators, CaptureOrderByPieceType) {
    // Within one piece the targets rise by square number: the queen takes on d4 (27), d5 (28) and
    // then e6 (37).
    auto p = positionFromDiagram("4k3/8/4p3/3p4/1NPnQ3/8/8/B3K3 w");
    // Bishop, (no rook), queen, knight, pawn; the king has nothing to take.
    EXPECT_EQ(generated(*p, generateCaptures), parseTestMoves(*p, "a1d4 e4d4 e4d5 e4e6 b4d5 c4d5"));
}

TEST_F(Generators, EnPassantIsAPlainPawnMove) {
    auto p = startPosition();
    for (const std::string& w : splitWords("e2e4 a7a6 e4e5 d7d5")) p->makeMove(parseTestMove(*p, w));
    // The bishop's capture on a6 comes first; the pawn takes on the passed-over square.
    EXPECT_EQ(generated(*p, generateCaptures), parseTestMoves(*p, "f1a6 e5d6"));
    // A word built from the two squares and the pawn alone must match, so the move carries no
    // en-passant mark. Code that handles it has to compare the target with the position's
    // en-passant square.
    EXPECT_EQ(parseTestMoves(*p, "e5d6")[0], makeMoveWord(sq("e5"), sq("d6"), PAWN));
}

TEST_F(Generators, DropSquares) {
    auto p = positionFromDiagram("4k3/8/8/8/8/8/8/4K3[PN] w");
    const std::vector<Move> quiet = generated(*p, generateQuiet);
    int pawnDrops = 0, knightDrops = 0;
    for (Move m : quiet) {
        if (!isDrop(m)) continue;
        if (movedPiece(m) == PAWN) {
            ++pawnDrops;
            EXPECT_NE(rankOf(moveTo(m)), 0);
            EXPECT_NE(rankOf(moveTo(m)), 7);
        } else {
            ++knightDrops;
        }
    }
    // Pawns may go to the six middle ranks, 6 * 8 = 48 squares, none of them taken. Knights may go
    // anywhere but on the two kings, 64 - 2 = 62.
    EXPECT_EQ(pawnDrops, 48);
    EXPECT_EQ(knightDrops, 62);  // the last ranks too
    // Pawns are dropped before the other pieces within each pass.
    auto firstKnight = std::find_if(quiet.begin(), quiet.end(), [](Move m) { return movedPiece(m) == KNIGHT; });
    // No knight stands on the board, so the first knight word is a drop, and no pawn word may
    // follow it.
    EXPECT_TRUE(std::none_of(firstKnight, quiet.end(), [](Move m) { return movedPiece(m) == PAWN; }));

    // Black's empty hand gives no drops even where the target sets mark drop squares.
    for (PieceType t = PAWN; t <= QUEEN; ++t) historyTargets[t][BLACK][1] = ~Bitboard(0);
    p->setSideToMove(BLACK);
    for (Move m : generated(*p, generateQuiet)) EXPECT_FALSE(isDrop(m));
}

TEST_F(Generators, Castling) {
    struct Case {
        const char* diagram;
        const char* expected;  // the castlings offered, king side first
    };
    // Each attack case puts one square of the king's path under fire, and the b-file cases show
    // that this square must be empty but may be attacked. In the third diagram White has just the
    // queen-side right, and Black's own right must not help.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1g1 e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8g8 e8c8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qk", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq", ""},                 // b1 and g1 occupied
        {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq", "e1c1"},
        {"r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq", ""},                 // in check
        {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq", "e1c1"},             // f1 attacked
        {"r3k2r/8/8/8/8/8/7b/R3K2R w KQkq", "e1c1"},              // g1 attacked
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQk", "e1g1 e1c1"},          // only b1 attacked
        {"2r1k2r/8/8/8/8/8/8/R3K2R w KQk", "e1g1"},               // c1 attacked
        {"3rk2r/8/8/8/8/8/8/R3K2R w KQk", "e1g1"},                // d1 attacked
        {"r3k2r/8/8/8/8/8/8/1R2K2R b KQkq", "e8g8 e8c8"},         // b8 attacked is allowed
        {"r3k2r/7N/8/8/8/8/8/R3K2R b KQkq", "e8c8"},              // f8 attacked
        {"r3k2r/6N1/8/8/8/8/8/R3K2R b KQkq", ""},                 // in check from g7
    };
    for (const Case& c : cases) {
        auto p = positionFromDiagram(c.diagram);
        std::vector<Move> castlings;
        for (Move m : generated(*p, generateQuiet))
            if (isCastling(m)) castlings.push_back(m);
        EXPECT_EQ(castlings, parseTestMoves(*p, c.expected)) << c.diagram;
    }
}

TEST_F(Generators, HistoryTargetsComeFirstWithoutChangingTheMoves) {
    uint32_t seed = 5;
    auto randomSets = [&] {
        for (PieceType t = PAWN; t <= KING; ++t)
            for (Colour c = WHITE; c <= BLACK; ++c)
                for (int k = 0; k < 2; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    // The seed has only 32 bits; the 64-bit multiplication spreads them over the
                    // whole board. The fixed starting seed makes a failing run repeatable.
                    historyTargets[t][c][k] = Bitboard(seed) * 0x9E3779B97F4A7C15ULL;
                }
    };
    auto setAll = [](Bitboard value) {
        for (PieceType t = PAWN; t <= KING; ++t)
            for (Colour c = WHITE; c <= BLACK; ++c) historyTargets[t][c][0] = historyTargets[t][c][1] = value;
    };
    playRandomGames(Rules::CRAZYHOUSE, 9, 4, 100, [&](Position& p) {
        setAll(0);
        const std::vector<Move> plain = generated(p, generateQuiet);
        setAll(~Bitboard(0));
        // With the sets all empty or all full, no move is preferred to another, so both must give
        // the same plain order, which is the base for the comparison below.
        EXPECT_EQ(generated(p, generateQuiet), plain);
        randomSets();
        auto inSets = [&](Move m) {
            return (historyTargets[movedPiece(m)][p.sideToMove][isDrop(m) ? 1 : 0] >> moveTo(m)) & 1;
        };
        std::vector<Move> expected, outside, king;
        for (Move m : plain) {
            // King moves, castling included, are set apart before the sets are consulted: they
            // stay at the end even though the king's own sets are filled with random bits too.
            if (movedPiece(m) == KING) king.push_back(m);
            else if (inSets(m)) expected.push_back(m);
            else outside.push_back(m);
        }
        // The expected list is a stable split of the plain one: moves in their target set, then
        // those outside, then the king's. Each group keeps its plain order, so the sets may move
        // entries forward but never add, drop or otherwise reshuffle them.
        expected.insert(expected.end(), outside.begin(), outside.end());
        expected.insert(expected.end(), king.begin(), king.end());
        EXPECT_EQ(generated(p, generateQuiet), expected);
        ASSERT_FALSE(HasFailure()) << "at ply " << p.ply;
    });
}
