// FEN text read into a position that must equal, every incremental view included, the one
// the same moves reach; malformed text must leave the position alone.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notation/fen.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"
#include "support/random_games.h"

namespace {

// Reads into a position that differs from the expected one in every field the FEN sets,
// so that a field the reader forgets shows up.
std::unique_ptr<Position> readInto(const std::string& fen, Rules rules, int32_t& result) {
    auto p = startPosition(rules == Rules::CRAZYHOUSE ? Rules::BUGHOUSE : Rules::CRAZYHOUSE);
    for (const std::string& w : splitWords("g1f3 d7d5 f3e5 c8f5 e5f7 e8f7"))
        p->makeMove(parseTestMove(*p, w));
    p->setHoldings(BLACK, QUEEN, 2);
    // An exact-size copy, so that the address sanitizer sees any read past the NUL.
    auto text = std::make_unique<char[]>(fen.size() + 1);
    std::memcpy(text.get(), fen.c_str(), fen.size() + 1);
    result = readFen(*p, text.get(), rules);
    return p;
}

// Empty when the set-up position is the played one but at ply 1.
std::string differences(Position& fromFen, const Position& played) {
    auto expected = std::make_unique<Position>(played);
    expected->ply = 1;
    for (int i = 0; i <= 1; ++i) {
        expected->newlyAttacked[i] = fromFen.newlyAttacked[i];
        expected->inCheck[i] = fromFen.inCheck[i];
        expected->bestCaptureGain[i] = fromFen.bestCaptureGain[i];
    }
    // Not part of a FEN; the reader leaves them as they were.
    fromFen.turnStartTime = played.turnStartTime;
    fromFen.engineColour = played.engineColour;
    fromFen.clock[WHITE] = played.clock[WHITE];
    fromFen.clock[BLACK] = played.clock[BLACK];
    CheckOptions options;
    options.useExpectedMaterial = true;
    options.expectedMaterial = played.material;
    return compareForReaders(fromFen, *expected) + checkConsistency(fromFen, options);
}

std::unique_ptr<Position> played(Rules rules, const std::string& moves) {
    auto p = startPosition(rules);
    for (const std::string& w : splitWords(moves)) p->makeMove(parseTestMove(*p, w));
    return p;
}

} // namespace

TEST(ReadFen, EveryFormGivesThePositionTheMovesReach) {
    const struct {
        const char* moves;
        std::vector<const char*> forms;
    } cases[] = {
        {"",
         {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1",
          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[-] w KQkq - 0 1",
          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1",
          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1",
          "  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq -\n"}},
        // A double step leaves its en-passant square.
        {"e2e4", {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq e3 0 1"}},
        // Both hands, written as brackets or as a ninth rank, in any order.
        {"e2e4 d7d5 e4d5 d8d5",
         {"rnb1kbnr/ppp1pppp/8/3q4/8/8/PPPP1PPP/RNBQKBNR[Pp] w KQkq - 0 3",
          "rnb1kbnr/ppp1pppp/8/3q4/8/8/PPPP1PPP/RNBQKBNR[pP] w KQkq - 0 3",
          "rnb1kbnr/ppp1pppp/8/3q4/8/8/PPPP1PPP/RNBQKBNR/Pp w KQkq - 0 3"}},
        // A drop takes the piece out of the hand.
        {"e2e4 d7d5 e4d5 d8d5 P@e6 c8e6",
         {"rn2kbnr/ppp1pppp/4b3/3q4/8/8/PPPP1PPP/RNBQKBNR[pp] w KQkq - 0 4"}},
        // Castling gives up both rights; Shredder letters name the rooks' files.
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
         {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1[] b kq - 5 4",
          "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1[] b ha - 5 4",
          // Rights the pieces no longer allow are dropped, as the moves dropped them.
          "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1[] b KQkq - 5 4"}},
        {"h2h4 h7h5 h1h3",
         {"rnbqkbnr/ppppppp1/8/7p/7P/7R/PPPPPPP1/RNBQKBN1[] b Qkq - 1 2",
          "rnbqkbnr/ppppppp1/8/7p/7P/7R/PPPPPPP1/RNBQKBN1[] b KQkq - 1 2"}},
        // A square no double step passed is dropped too.
        {"g1f3", {"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R[] b KQkq f3 1 1"}},
    };
    for (const auto& c : cases) {
        const auto expected = played(Rules::CRAZYHOUSE, c.moves);
        for (const char* fen : c.forms) {
            int32_t result;
            auto p = readInto(fen, Rules::CRAZYHOUSE, result);
            ASSERT_EQ(result, 0) << fen;
            EXPECT_EQ(differences(*p, *expected), "") << fen;
            EXPECT_EQ(p->rules, Rules::CRAZYHOUSE) << fen;
        }
    }
}

TEST(ReadFen, BughouseHoldingsSetTheHandsLikeAHoldingReport) {
    auto expected = played(Rules::BUGHOUSE, "e2e4 d7d5 e4d5");
    expected->setHoldings(WHITE, QUEEN, 1);
    expected->setHoldings(WHITE, KNIGHT, 2);
    expected->setHoldings(BLACK, PAWN, 3);
    int32_t result;
    auto p = readInto("rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR[QNNppp] b KQkq - 0 2", Rules::BUGHOUSE, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(differences(*p, *expected), "");
    EXPECT_EQ(checkConsistency(*p), "");  // bughouse material is board and hands
}

TEST(ReadFen, APromotedPieceCapturedGoesToTheHandAsAPawn) {
    int32_t result;
    auto p = readInto("4k3/8/8/8/8/8/8/R2q~K3[] w - - 0 1", Rules::CRAZYHOUSE, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(p->promoted, Bitboard(1) << makeSquare(3, 0));
    p->makeMove(parseTestMove(*p, "e1d1"));
    EXPECT_EQ(p->holdingsOf(WHITE, PAWN), 1);
    EXPECT_EQ(p->holdingsOf(WHITE, QUEEN), 0);
    EXPECT_EQ(p->promoted, 0u);
}

// Every position of random games, written and read back, in both variants; crazyhouse
// games reach promotions, so the marks and the material of captured promoted pieces show.
TEST(ReadFen, WrittenPositionsOfRandomGamesReadBackEqual) {
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        int positions = 0, marked = 0;
        playRandomGames(rules, 2024, 12, 160, [&](Position& game) {
            char fen[FEN_TEXT_SIZE];
            writeFen(game, fen);
            int32_t result;
            auto p = readInto(fen, rules, result);
            ASSERT_EQ(result, 0) << fen;
            ASSERT_EQ(differences(*p, game), "") << fen;
            ++positions;
            if (game.promoted) ++marked;
        });
        EXPECT_GT(positions, 1000);
        if (rules == Rules::CRAZYHOUSE) {
            EXPECT_GT(marked, 0);
        }
    }
}

TEST(WriteFen, WritesBracketedHoldingsAndPromotedMarks) {
    auto p = played(Rules::CRAZYHOUSE, "e2e4 d7d5 e4d5 d8d5");
    char fen[FEN_TEXT_SIZE];
    writeFen(*p, fen);
    EXPECT_STREQ(fen, "rnb1kbnr/ppp1pppp/8/3q4/8/8/PPPP1PPP/RNBQKBNR[Pp] w KQkq - 0 1");
    int32_t result;
    auto q = readInto("4k3/8/8/8/8/8/8/R2q~K3[QNp] w - - 0 1", Rules::CRAZYHOUSE, result);
    writeFen(*q, fen);
    EXPECT_STREQ(fen, "4k3/8/8/8/8/8/8/R2q~K3[QNp] w - - 0 1");
}

TEST(ReadFen, RefusesMalformedTextAndLeavesThePositionAlone) {
    const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
    const std::vector<std::string> refused = {
        "",
        "   ",
        std::string("rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"),   // a short rank
        std::string("rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"), // a long rank
        std::string("rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"), // adds to 8, ok below
        std::string("rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"),
        std::string("rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"),    // seven ranks
        std::string("rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"), // nine
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKKNR[] w KQkq - 0 1",               // two white kings
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQ - 0 1",                 // no black king
        "4k2R/8/8/8/8/8/8/4K3[] b - - 0 1",    // fine: black to move in check
        "4k2R/8/8/8/8/8/8/4K3[] w - - 0 1",    // ...but not white to move with black in check
        "4k3/8/8/8/8/8/8/4K2r[] b - - 0 1",
        "P3k3/8/8/8/8/8/8/4K3[] w - - 0 1",    // a pawn on the last rank
        "4k3/8/8/8/8/8/8/4K2p[] w - - 0 1",    // ...and on the first
        "4k3/8/8/8/8/8/8/4K3[PPPPPPPPPPPPPPPPP] w - - 0 1",  // 17 in one hand entry
        "4k3/8/8/8/8/8/8/4K3[K] w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3[Qx] w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3[Q w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3[Q]w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3/Q1 w - - 0 1",
        "4k3/8/8/8/8/8/8/4KP~2[] w - - 0 1",   // a promoted mark on a pawn
        "4k3/8/8/8/8/8/8/4K~3[] w - - 0 1",
        std::string(START) + "[] x KQkq - 0 1",
        std::string(START) + "[] white KQkq - 0 1",
        std::string(START) + "[]",
        std::string(START) + "[] w KQkz - 0 1",
        std::string(START) + "[] w KQkq e9 0 1",
        std::string(START) + "[] w KQkq e 0 1",
        std::string(START) + "[] w KQkq - x 1",
        std::string(START) + "[] w KQkq - 0 1 junk",
        std::string(START) + "[] w KQkq - 0 -1",
    };
    // Each line is refused except the two marked fine; the rest must leave p as it was.
    for (const std::string& fen : refused) {
        const bool fine = fen.find("pppppppp/44/") != std::string::npos || fen == "4k2R/8/8/8/8/8/8/4K3[] b - - 0 1";
        int32_t before;
        auto reference = readInto("r3k2r/8/8/8/8/8/8/R3K2R[Qn] w KQkq - 0 1", Rules::CRAZYHOUSE, before);
        ASSERT_EQ(before, 0);
        auto p = std::make_unique<Position>();
        std::memcpy(static_cast<void*>(p.get()), static_cast<void*>(reference.get()), sizeof(Position));
        auto text = std::make_unique<char[]>(fen.size() + 1);
        std::memcpy(text.get(), fen.c_str(), fen.size() + 1);
        EXPECT_EQ(readFen(*p, text.get(), Rules::BUGHOUSE), fine ? 0 : -1) << fen;
        if (!fine) {
            EXPECT_EQ(std::memcmp(static_cast<void*>(p.get()), static_cast<void*>(reference.get()), sizeof(Position)),
                      0)
                << fen;
        }
    }
}
