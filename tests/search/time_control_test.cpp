// The time a move may take, from the clocks.

#include <gtest/gtest.h>

#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/time_control.h"
#include "support/engine_fixture.h"
#include "support/search_fixture.h"

TEST(TimeControl, AllotmentsFollowTheClocks) {
    const struct {
        const char* name;
        bool bughouse;
        int32_t initial, own, opponent;
        double allotment;
    } cases[] = {
        {"3-minute crazyhouse, first moves", false, 180000, 180000, 180000, 4500.0},
        {"crazyhouse, the opponent's clock does not matter", false, 180000, 180000, 1000, 4500.0},
        {"crazyhouse at 20 s: a fiftieth", false, 180000, 20000, 180000, 400.0},
        {"crazyhouse at 20.001 s: still the shares", false, 180000, 20001, 180000, 2250.0 + 250.0},
        {"crazyhouse at 3.5 s", false, 180000, 3500, 180000, 100.0},
        {"crazyhouse at 0.7 s", false, 180000, 700, 180000, 20.0},
        {"crazyhouse with an overdrawn clock", false, 180000, -500, 180000, 20.0},
        {"3-minute bughouse", true, 180000, 180000, 180000, 1000.0},
        {"bughouse plans on the lower clock", true, 60000, 60000, 10000, 55.0},
        {"bughouse, own clock lower", true, 60000, 10000, 60000, 55.0},
        {"bughouse at 3 s", true, 60000, 3000, 60000, 40.0},
        {"bughouse at 0.5 s", true, 60000, 60000, 500, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSearch();
        auto p = startPosition(c.bughouse ? Rules::BUGHOUSE : Rules::CRAZYHOUSE);
        p->setEngineColour(BLACK);
        p->setClock(BLACK, c.own);
        p->setClock(WHITE, c.opponent);
        searchPosition = *p;
        initialClock = c.initial;
        allocateTime();
        EXPECT_EQ(searchControl.timeAllotment, c.allotment);
    }
}

TEST(TimeControl, DepthLimitAndAnalysisLiftTheLimit) {
    for (bool analysis : {false, true}) {
        prepareSearch();
        auto p = startPosition();
        p->setClock(WHITE, 700);
        p->setClock(BLACK, 700);
        searchPosition = *p;
        initialClock = 700;
        searchParams.searchDepthLimit = analysis ? 0 : 4;
        gameModes.analyzeMode = analysis;
        allocateTime();
        EXPECT_EQ(searchControl.timeAllotment, UNLIMITED_MS);
    }
    gameModes.analyzeMode = 0;
    searchParams.searchDepthLimit = 0;
}
