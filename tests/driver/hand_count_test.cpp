// Hand counts that holdings reports, drops and take-backs produce together: every one of
// them must have a key, whatever the order.

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "movegen/game_move.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/hash_keys.h"
#include "position/position.h"
#include "support/command_fixture.h"
#include "support/consistency.h"

namespace {

struct HandCountTest : InProcessEngineTest {
    void SetUp() override {
        InProcessEngineTest::SetUp();
        run("variant bughouse\nforce");
    }
};

// Every move of the game position made and taken back, one ply deep, as a search would;
// the bughouse make leaves the promoted marks to the game record, so they follow the move
// as the record has them follow it.
std::string checkEveryMove(Position& game) {
    Position& p = searchPosition;
    copyPosition(p, game);
    MoveList legal;
    const int n = legalMoves(p, legal.moves);
    for (int i = 0; i < n; ++i) {
        const Bitboard marks = p.promoted;
        if (makeGameMove(p, legal.moves[i]) != 0) return "a legal move was refused\n";
        const std::string problems = checkConsistency(p);
        p.unmakeMove();
        p.promoted = marks;
        if (!problems.empty()) return problems;
    }
    return checkConsistency(p);
}

std::string text(Move m) {
    char t[MOVE_TEXT_SIZE];
    moveToText(m, t);
    return t;
}

}  // namespace

// A take-back puts the dropped queen back into a hand a report has just filled.
TEST_F(HandCountTest, UndoingADropIntoAFullHandKeepsEveryCountKeyed) {
    const struct {
        const char* line;
        int32_t whiteQueens;
    } steps[] = {
        {"holding [Q] []", 1},
        {"Q@e4", 0},
        {"holding [QQQQQQQQQQQQQQQQ] []", 16},
        {"undo", 17},
        {"holding [Q] []", 1},
        {"undo", 1},  // nothing left to take back
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        run(s.line);
        EXPECT_EQ(gamePosition.holdings[WHITE][QUEEN], s.whiteQueens);
        EXPECT_EQ(checkConsistency(gamePosition), "");
        EXPECT_EQ(checkEveryMove(gamePosition), "");
    }
}

// Reports of random hands, random legal moves (mostly drops) and take-backs in any order.
TEST_F(HandCountTest, RandomReportsDropsAndUndosKeepThePositionConsistent) {
    std::mt19937 random(16);
    const char LETTERS[] = "PRNBQ";
    for (int step = 0; step < 4000; ++step) {
        const unsigned choice = random() % 10;
        std::string line;
        if (choice < 2) {
            // Full hands often, and sometimes more than a hand can hold, which the report clamps.
            static const int COUNTS[] = {0, 0, 1, 2, 3, 16, 16, 20};
            line = "holding [";
            for (int side = 0; side < 2; ++side) {
                for (const char letter : std::string(LETTERS)) line += std::string(COUNTS[random() % 8], letter);
                line += side == 0 ? "] [" : "]";
            }
        } else if (choice < 4) {
            line = random() % 4 == 0 ? "remove" : "undo";
        } else {
            MoveList legal;
            const int n = legalMoves(gamePosition, legal.moves);
            if (n == 0 || gamePosition.ply >= MAX_GAME_PLY - 1) {
                line = "undo";
            } else {
                int pick = int(random() % n);
                // Drops first: they are what a take-back gives back to the hand.
                for (int i = 0; i < n && random() % 4 != 0; ++i)
                    if (isDrop(legal.moves[i])) pick = i;
                line = text(legal.moves[pick]);
            }
        }
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << line);
        run(line);
        for (Colour c = WHITE; c <= BLACK; ++c) {
            for (PieceType t = PAWN; t <= QUEEN; ++t) ASSERT_LE(gamePosition.holdings[c][t], MAX_HAND_KEY_COUNT);
        }
        ASSERT_EQ(checkConsistency(gamePosition), "");
        if (step % 8 == 0) {
            ASSERT_EQ(checkEveryMove(gamePosition), "");
        }
    }
}
