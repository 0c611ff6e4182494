// Limits a front end puts on one search: root moves, an untimed search, a fixed move time.

#include <gtest/gtest.h>

#include "notation/fen.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/time_control.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"
#include "support/state_snapshot.h"

namespace {

void chooseSearchMoves(const std::vector<Move>& moves) {
    searchLimits.searchMoveCount = int32_t(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) searchLimits.searchMoves[i] = moves[i];
}

}  // namespace

TEST(SearchLimits, KeepSearchMovesKeepsTheChosenInRootOrderOrAllWhenNoneIsThere) {
    ScopedStateRestore restore;
    auto p = startPosition();
    const std::vector<Move> root = parseTestMoves(*p, "e2e4 d2d4 g1f3 b1c3");
    const struct {
        const char* chosen;
        const char* kept;
    } cases[] = {
        {"", "e2e4 d2d4 g1f3 b1c3"},
        {"g1f3 e2e4", "e2e4 g1f3"},
        {"b1c3", "b1c3"},
        {"b1c3 b1c3", "b1c3"},
        {"a2a3 h2h4", "e2e4 d2d4 g1f3 b1c3"},  // none of them is a root move
        {"h2h4 d2d4", "d2d4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        chooseSearchMoves(parseTestMoves(*p, c.chosen));
        std::vector<Move> moves = root;
        const int n = keepSearchMoves(moves.data(), int(moves.size()));
        moves.resize(size_t(n));
        EXPECT_EQ(moves, parseTestMoves(*p, c.kept));
    }
}

TEST(SearchLimits, UntimedLiftsTheClockAndAMoveTimeReplacesIt) {
    ScopedStateRestore restore;
    const struct {
        int32_t untimed, moveTime;
        double allotment;
    } cases[] = {
        {0, 0, 100.0},  // 3.5 s on the clock: the rule's own value
        {1, 0, UNLIMITED_MS},
        {0, 2500, 2500.0},  // more than the rule would give, as asked
        {0, 1, 1.0},
        {1, 2500, UNLIMITED_MS},  // pondering with a move time waits for the ponderhit
    };
    for (const auto& c : cases) {
        prepareSearch();
        searchParams.timerule = 0;  // the allotments of the sudden-death rule of old
        auto p = startPosition();
        p->setEngineColour(WHITE);
        p->setClock(WHITE, 3500);
        searchPosition = *p;
        initialClock = 180000;
        searchLimits.untimed = c.untimed;
        searchLimits.moveTimeMs = c.moveTime;
        allocateTime();
        EXPECT_EQ(searchControl.timeAllotment, c.allotment) << c.untimed << " " << c.moveTime;
    }
}

TEST(SearchLimits, TheRootSearchesOnlyTheChosenMoves) {
    ScopedStateRestore restore;
    prepareSearch();
    auto p = startPosition();
    // N@f7 mates at once; with it left out the search must pick among the others.
    ASSERT_EQ(readFen(*p, "6rk/6pp/8/8/8/8/8/K7[N] w - - 0 1", Rules::CRAZYHOUSE), 0);
    EXPECT_EQ(searchRootOn(*p, 3).move, parseTestMove(*p, "N@f7"));
    const std::vector<Move> chosen = parseTestMoves(*p, "a1a2 N@e5");
    chooseSearchMoves(chosen);
    const Move move = searchRootOn(*p, 3).move;
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), move), chosen.end());
}
