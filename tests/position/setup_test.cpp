/*
 * Checks the starting position both as startPosition builds it and as startNewGame restores it on
 * a position where moves were played and the rules were switched.
 */
#include <gtest/gtest.h>

#include "driver/game.h"
#include "position/tables.h"
#include "search/ttable.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"

TEST(ResetToStart, InitialArray) {
    auto p = startPosition();
    EXPECT_EQ(checkConsistency(*p), "");
    EXPECT_EQ(popCount(p->occupiedBy[WHITE] | p->occupiedBy[BLACK]), 32);
    EXPECT_EQ(p->ply, 1);
    EXPECT_EQ(p->sideToMove, WHITE);
    EXPECT_EQ(p->engineColour, BLACK);
    EXPECT_EQ(p->enPassantSquare, NO_SQUARE);
    EXPECT_EQ(p->material, 0);
    EXPECT_EQ(p->clock[WHITE], 60000);
    EXPECT_EQ(p->clock[BLACK], 60000);
    for (Colour c = WHITE; c <= BLACK; ++c) {
        EXPECT_EQ(p->castlingRights[c][QUEEN_SIDE], 1);
        EXPECT_EQ(p->castlingRights[c][KING_SIDE], 1);
        for (PieceType t = EMPTY; t <= KING; ++t) EXPECT_EQ(p->holdings[c][t], 0);
    }
    EXPECT_EQ(p->kingSquare[WHITE], SQ_E1);
    EXPECT_EQ(p->kingSquare[BLACK], SQ_E8);
    // f3: knight g1 and pawns e2, g2.
    EXPECT_EQ(p->attackCount[WHITE][42], 3);
    EXPECT_EQ(p->attackCount[BLACK][42], 0);
}

TEST(ResetToStart, ClearsAGameInProgressAndAdvancesTheAge) {
    auto p = startPosition();
    const uint64_t key = p->hashKey;
    // The capture on d5 puts a pawn in White's hand, which P@e6 spends, so board, hands and hash
    // key have all been through changes before the reset.
    for (const std::string& w : splitWords("e2e4 d7d5 e4d5 g8f6 P@e6 f7e6"))
        p->makeMove(parseTestMove(*p, w));
    p->useBughouseRules();
    // The age is global and depends on what ran earlier, so it is compared with its value just
    // before the reset.
    const int32_t age = ttAge;
    startNewGame(*p);
    // The age cycles through 0 to 7: after 7 comes 0.
    EXPECT_EQ(ttAge, (age + 1) % 8);
    EXPECT_EQ(p->hashKey, key);
    EXPECT_EQ(p->promoted, 0u);
    EXPECT_EQ(checkConsistency(*p), "");
    // The installed rules belong to the variant, not to the game.
    EXPECT_EQ(p->rules, Rules::BUGHOUSE);
}
