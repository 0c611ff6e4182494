// The pieces of the UCI "info" and "bestmove" lines that are worked out, not copied.

#include <gtest/gtest.h>

#include "notation/fen.h"
#include "support/engine_fixture.h"
#include "uci/uci_info.h"

TEST(UciInfo, MateMovesFromTheLineOrFromTheScore) {
    const struct {
        int32_t score;
        int plies;
        bool endsInMate;
        int32_t moves;
    } cases[] = {
        {29990, 1, true, 1},     // mate with the next move
        {29980, 3, true, 2},
        {-29990, 2, true, -1},   // mated after our one move
        {-29980, 4, true, -2},
        {29990, 0, false, 1},    // no line: the score's own count
        {29950, 2, false, 5},
        {-29960, 1, false, -4},
        {29600, 1, true, 1},     // bughouse: hand gaps shorten the score, the line tells
        {29600, 0, false, 40},   // ... and without a line the score is only a bound
        {20001, 0, false, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mateMoves(c.score, c.plies, c.endsInMate), c.moves) << c.score << " " << c.plies;
}

TEST(UciInfo, MovesAreWrittenInUciFormPromotionsInLowerCase) {
    auto p = startPosition();
    ASSERT_EQ(readFen(*p, "r3k2r/1P6/8/8/8/8/8/R3K2R[Nq] w KQkq - 0 1", Rules::CRAZYHOUSE), 0);
    for (const char* text : {"b7a8q", "b7b8n", "b7a8r", "e1g1", "e1c1", "N@d5", "a1a7"}) {
        char written[8];
        uciMoveText(parseTestMove(*p, text), written);
        EXPECT_STREQ(written, text);
    }
}
