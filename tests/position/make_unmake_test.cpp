// Every make and unmake keeps all views consistent and takes the position back exactly.

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "position/tables.h"
#include "support/checked_play.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"
#include "support/naive_moves.h"

namespace {

// Games that together hold quiet moves, captures, drops of every piece by both colours, all
// four castlings, en passant by both colours, every promotion, promotion captures and
// captures of promoted pieces.
const char* const crazyhouseLines[] = {
    // En passant by white (e5d6) and by black (b4c3), castling e8g8 and e1c1.
    "e2e4 a7a6 e4e5 d7d5 e5d6 c7d6 h2h3 b7b5 h3h4 b5b4 c2c4 b4c3 b2c3 e7e6 b1a3 f8e7 d1c2 g8f6 c1b2 e8g8 "
    "e1c1 P@d3 c2d3",
    "e2e4 a7a6 d2d4 d7d5 b1c3 d5e4 c1g5 P@f4 g5f4 g8f6 P@e5 f6d5 g1e2 c8g4 f4g5 d5c3 b2c3 N@b2 d1c1 h7h6 "
    "N@c4 b2c4 g5e3 c4e3 c1e3 d8d5 N@d2 B@g5 e2f4 N@a3 a1c1 d5a2 f1b5 a3b5 e1g1 b5c3 g1h1 c3e2 f4e2 g5e3 "
    "f2e3 P@b2 B@b3 a2a5 c1d1 P@d5 N@c3 a5c5 d4c5 Q@d7 Q@f2 B@f5 d2e4 e7e6 P@f6 b8c6 e2d4 g4d1 d4c6 b7c6 "
    "N@d3 d5e4 c3e2 d1e2 f2e2 R@h4 e2f2 h4h2 h1h2 N@g4 h2g1 P@b7 B@h5 b2b1r f1b1 e4d3 h5g4 f5g6 b1f1 d7d6 "
    "c5d6 N@e2 g4e2 d3e2 d6d7 e8d7 N@b8 a8b8 N@b6 d7e8 Q@f3 P@e4 P@d7 e8d8 f3e4 B@h2 g1h2 e2f1n f2f1 c7b6 "
    "e4d4 N@d5 P@h3 f8c5 B@e7 d8c7 f1b1 N@f3 g2f3",
    "e2e4 d7d5 d1f3 e7e6 b1c3 g8f6 e4e5 f6d7 f1a6 f8b4 a6b5 e8g8 d2d4 d7c5 f3g4 c5e4 a1b1 b4c3 b2c3 e4c3 "
    "B@f6 N@f5 b1b3 c3b5 g2g3 b5d4 f6g7 P@g6 P@f6 P@e2 g1e2 d4c2 e1f1 B@c4 f1g2 b8d7 P@e7 P@f3 b3f3 d8e7 "
    "f3f5 P@h6 f6e7 c2e3 c1e3 f7f6 e7f8q d7f8 Q@h8 g8f7 N@b4 P@e4 e2c3 f7e8 h8f8 e8d7 R@b3 c4f1 g2f1 c7c5 "
    "f8f7 d7d8 c3d1 c8d7 g7f6 d8c7 P@d6 c7b6 b4c6 b6c6 B@d4 N@d2 e3d2 b7b5 N@a5 c6b6 N@a4 b6a6 N@f4 b5a4 "
    "f7d7 N@b4",
    "d2d4 f7f5 c1g5 a7a6 g5e7 d8e7 P@b6 e7e2 d1e2 g8e7 e2e7 e8e7 b6c7 h8g8 c7b8b a8b8 f1a6 b7a6 d4d5 b8b2 "
    "e1e2 b2a2 a1a2 P@f3 g2f3 f5f4 a2a6 c8a6",
    "e2e4 d7d5 d1f3 e7e6 b1c3 g8f6 a2a3 b8c6 f1b5 d8d6 d2d3 c8d7 c1e3 d5d4 e3f4 e6e5 f4d2 d7g4 f3g3 e8c8 "
    "b5c6 d4c3 d2c3 b7c6 g1f3 B@f4 P@h3 f4g3 h2g3 Q@h2 f3h2 g4h3 Q@b3 d6b4 a3b4 N@b8 a1a7 h3e6 N@b6 c7b6 "
    "Q@a8 P@c7 a8b7 c8d7 b7c7 d7e8 c7f7 e6f7 b3e6 f7e6 P@e7 Q@c1 B@d1 c1d1 e1d1 f8e7 d1e2 Q@h6 e2f1 f6e4 "
    "Q@c4 h6c1 f1e2 c1c2 P@d2 B@h5 h2f3 e6c4 P@d7 b8d7 e2f1 c2d1 f3e1 d1e1 f1e1 N@b3 h1h5 Q@g1 e1e2 g1f2 "
    "e2d1 e4c3 d2c3 B@e6 N@c7 e8f7 Q@f5 e6f5 B@d5 c4d5 h5f5 f7g8 a7a6 B@a5 B@f7 d5f7 f5f2 N@h6 Q@f1 Q@c1 "
    "d1e2",
};

// Plays the line with a check around each move. The caller owns capturedIntoHand and sets it to 0
// for a new game, as it is passed along by reference from move to move.
void playLineChecked(Position& p, const std::string& line, int32_t& capturedIntoHand) {
    for (const std::string& word : splitWords(line)) {
        const Move m = parseTestMove(p, word);
        ASSERT_TRUE(isMove(m)) << word;
        playChecked(p, m, capturedIntoHand, word + " at ply " + std::to_string(p.ply));
        // A failed ASSERT inside a helper returns from that helper only. Without this test the
        // loop would go on playing from a broken position and bury the first failure under later
        // ones.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace

TEST(MakeUnmake, CrazyhouseGamesStayConsistentAndUnwind) {
    for (const char* line : crazyhouseLines) {
        auto p = startPosition(Rules::CRAZYHOUSE);
        // The reference copy is static because a Position is too large for the stack; it is
        // overwritten for each line.
        static Position start;
        start = *p;
        int32_t capturedIntoHand = 0;
        playLineChecked(*p, line, capturedIntoHand);
        // The same rule holds one level up: playLineChecked may have returned early, and unwinding
        // would then say nothing useful.
        ASSERT_FALSE(HasFatalFailure());
        while (p->ply > 1) p->unmakeMove();
        // Ply starts at 1, so the loop above has taken back the whole game, and an entry that any
        // undo step failed to restore shows up here.
        EXPECT_EQ(compareForReaders(*p, start), "") << line;
    }
}

TEST(MakeUnmake, BughouseGamesWithHandsStayConsistent) {
    // Bughouse hands come from the server; give both sides some of everything first.
    for (const char* line : crazyhouseLines) {
        auto p = startPosition(Rules::BUGHOUSE);
        // Captures fill no hand under these rules, so the drops in the lines have to come from
        // this stock.
        for (Colour c = WHITE; c <= BLACK; ++c)
            for (PieceType t = PAWN; t <= QUEEN; ++t) p->setHoldings(c, t, MAX_HAND_COUNT);
        // The helper needs the argument, but its value is not looked at here.
        int32_t unused = 0;
        playLineChecked(*p, line, unused);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(MakeUnmake, RandomGamesInBothVariants) {
    // The fixed seed makes the same games come up again, so a failure can be replayed from the
    // move and ply in its message.
    std::mt19937 random(20261222);
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        for (int game = 0; game < 12; ++game) {
            auto p = startPosition(rules);
            // Bughouse games start with 0 to 2 of each droppable type per side, so that drops can
            // occur at all. Crazyhouse hands fill up through captures.
            if (rules == Rules::BUGHOUSE)
                for (Colour c = WHITE; c <= BLACK; ++c)
                    for (PieceType t = PAWN; t <= QUEEN; ++t) p->setHoldings(c, t, int(random() % 3));
            int32_t capturedIntoHand = 0;
            for (int i = 0; i < 160; ++i) {
                // The moves come from the simple generator in the test support, so positions are
                // reached that the recorded games do not cover.
                const std::vector<Move> moves = naivePseudoLegalMoves(*p);
                // An empty list must end the game here, since the next line takes a remainder by
                // its size.
                if (moves.empty()) break;
                const Move m = moves[random() % moves.size()];
                playChecked(*p, m, capturedIntoHand, "random move " + std::to_string(m) + " at ply " +
                                                         std::to_string(p->ply));
                ASSERT_FALSE(HasFatalFailure());
                // Null moves are tried after moves 3, 10, 17 and so on, which gives 23 of them in
                // a full game of 160 moves.
                if (i % 7 == 3) {
                    // A null move passes the turn and is taken back without a trace.
                    static Position before;
                    // The copy is taken after the random move and before the null move, so it
                    // holds exactly what unmakeNullMove has to bring back.
                    before = *p;
                    p->makeNullMove();
                    CheckOptions options;
                    // The null move clears the en-passant square but leaves the key as it was.
                    // After a double step the key therefore still holds the old square's entry and
                    // cannot match one made from the fields.
                    options.key = false;
                    options.material = false;
                    ASSERT_EQ(checkConsistency(*p, options), "");
                    // Nothing has moved, so no square may be listed as newly attacked.
                    EXPECT_EQ(p->newlyAttacked[p->ply], 0u);
                    EXPECT_EQ(p->enPassantSquare, NO_SQUARE);
                    EXPECT_EQ(p->hashKey, before.hashKey);
                    p->unmakeNullMove();
                    ASSERT_EQ(compareForReaders(*p, before), "");
                }
            }
        }
    }
}

TEST(MakeUnmake, KeyDependsOnPositionNotOnMoveOrder) {
    struct Case {
        const char* first;
        const char* second;
        bool sameKey;
    };
    // Both lines of a case have the same even number of moves, so the same side is to move at the
    // end.
    const Case cases[] = {
        {"g1f3 g8f6 b1c3 b8c6", "b1c3 b8c6 g1f3 g8f6", true},
        // Captures and drops in another order reach the same board and hands.
        {"e2e4 d7d5 e4d5 g8f6 P@e4 e7e6", "e2e4 d7d5 e4d5 e7e6 P@e4 g8f6", true},
        // Same board, but the kings' walk cost the castling rights.
        {"e2e3 e7e6 e1e2 e8e7 e2e1 e7e8", "e2e3 e7e6 g1f3 g8f6 f3g1 f6g8", false},
        // Same board, but only one order leaves an en-passant square.
        {"e2e4 e7e6 e4e5 d7d5", "e2e4 d7d5 e4e5 e7e6", false},
    };
    for (const Case& c : cases) {
        auto a = startPosition(), b = startPosition();
        for (const std::string& w : splitWords(c.first)) a->makeMove(parseTestMove(*a, w));
        for (const std::string& w : splitWords(c.second)) b->makeMove(parseTestMove(*b, w));
        // The boards must match before the keys are compared. In the cases that expect different
        // keys, this proves that the difference comes from castling rights or the en-passant
        // square and not from a misplaced piece.
        ASSERT_EQ(std::memcmp(a->board, b->board, sizeof a->board), 0) << c.first;
        EXPECT_EQ(a->hashKey == b->hashKey, c.sameKey) << c.first << " / " << c.second;
        EXPECT_EQ(a->hashKey, keyByEdits(*a));
        // Checking both keys against the edits also rules out that the two agree, or differ,
        // because of a shared mistake.
        EXPECT_EQ(b->hashKey, keyByEdits(*b));
    }
}
