// Slider drops that check from a distance.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/check.h"
#include "movegen/drop_checks.h"
#include "search/history.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"

namespace {

// Checks the generator of distant slider drop checks against brute force. For each diagram the
// test sorts the generator's list and compares it with the sorted result of trying the queen, rook
// and bishop drops the hand allows. The fixture prepares the engine and clears the history before
// each test.
class DropChecks : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        resetHistory();
    }
};

// Every slider drop found by dropping it and asking whether the king is attacked.
std::vector<Move> byTrial(Position& p) {
    std::vector<Move> out;
    const Colour s = p.sideToMove, enemy = opposite(s);
    const int k = p.kingSquare[enemy];
    for (PieceType t : {QUEEN, ROOK, BISHOP}) {
        if (p.holdings[s][t] <= 0) continue;
        for (int to = 0; to < 64; ++to) {
            // Squares are numbered file * 8 + rank, so the larger difference is the distance in
            // king steps. From e8 (39) to c6 (21) both are 2, which is kept; contact squares and
            // squares the enemy attacks are skipped.
            const int df = std::abs(to / 8 - k / 8), dr = std::abs(to % 8 - k % 8);
            if (p.board[to] != EMPTY || std::max(df, dr) <= 1 || p.attackCount[enemy][to] != 0) continue;
            const Move m = makeDrop(t, to);
            p.makeMove(m);
            // makeMove passes the turn, so the side to move is now the one whose king was aimed
            // at.
            if (isInCheck(p, p.sideToMove)) out.push_back(m);
            p.unmakeMove();
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(DropChecks, TheGeneratorFindsWhatTrialFinds) {
    const struct {
        const char* diagram;
        size_t atLeast;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3[QRB] w", 10},
        // Own and enemy pieces block lines; guarded squares are left out.
        {"r3k2r/ppp2ppp/2n5/3p4/8/2N5/PPP2PPP/R3K2R[qrb] b", 4},
        {"r3k2r/ppp2ppp/2n5/3p4/8/2N5/PPP2PPP/R3K2R[QRB] w", 1},
        {"4k3/8/8/8/8/8/8/4K3[NP] w", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagram);
        auto p = positionFromDiagram(c.diagram);
        MoveList list;
        const int n = generateDistantDropChecks(*p, list.moves);
        EXPECT_GE(list.moves[n], NO_MOVE) << "end not marked";
        std::vector<Move> found(list.moves, list.moves + n);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, byTrial(*p));
        // Two empty lists would also compare equal, so the minimum shows that the diagram yields
        // checks.
        EXPECT_GE(found.size(), c.atLeast);
    }
}
