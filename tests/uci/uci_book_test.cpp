// When the book may answer a "go": only a request that leaves the time to the engine.

#include <string>

#include <gtest/gtest.h>

#include "position/position.h"
#include "search/search_limits.h"
#include "support/engine_fixture.h"
#include "uci/uci_search.h"
#include "uci/uci_state.h"

namespace {

// SetUp puts every condition in the book's favour, so a test can break one at a time. The UCI
// state is copied when the fixture is built, before SetUp changes it, and put back afterwards.
struct UciBook : testing::Test {
    const UciState saved = uciState;
    void SetUp() override {
        gamePosition = *startPosition();
        uciState.ownBook = 1;
        uciState.fromStartPosition = 1;
        uciState.analyseMode = 0;
        searchLimits.searchMoveCount = 0;
    }
    void TearDown() override {
        uciState = saved;
        searchLimits.searchMoveCount = 0;
    }
};

GoRequest noLimits() {
    GoRequest go{};
    // -1 stands for "not given". Zero cannot, because a move time of 0 is a real request that the
    // book may answer; the other limits start at 0.
    go.time[WHITE] = go.time[BLACK] = go.moveTime = -1;
    return go;
}

}  // namespace

TEST_F(UciBook, OnlyARequestThatLeavesTheTimeToTheEngine) {
    // White is to move in the fixture's position, so black's clock alone gives the mover no time.
    // A depth, nodes, infinite or ponder shuts the book even when a time is given with it.
    const struct {
        const char* name;
        void (*change)(GoRequest&);
        bool book;
    } cases[] = {
        {"a clock", [](GoRequest& g) { g.time[WHITE] = 60000; }, true},
        {"a move time", [](GoRequest& g) { g.moveTime = 500; }, true},
        {"a move time of 0", [](GoRequest& g) { g.moveTime = 0; }, true},
        {"no limit at all", [](GoRequest&) {}, false},
        {"only black's clock, white to move", [](GoRequest& g) { g.time[BLACK] = 60000; }, false},
        {"a clock and a depth", [](GoRequest& g) { g.time[WHITE] = 60000, g.depth = 5; }, false},
        {"a move time and nodes", [](GoRequest& g) { g.moveTime = 500, g.nodes = 1000; }, false},
        {"a clock and infinite", [](GoRequest& g) { g.time[WHITE] = 60000, g.infinite = 1; }, false},
        {"a clock and ponder", [](GoRequest& g) { g.time[WHITE] = 60000, g.ponder = 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh request, so no limit carries over from the one before.
        GoRequest go = noLimits();
        c.change(go);
        EXPECT_EQ(bookAnswers(go), c.book);
    }
}

TEST_F(UciBook, ShutInAnalysisWithChosenMovesWithoutItOrAwayFromTheStart) {
    GoRequest go = noLimits();
    go.moveTime = 500;
    // The request must pass before anything is changed; otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(bookAnswers(go));
    const struct {
        const char* name;
        void (*change)();
    } cases[] = {
        {"the client analyses", [] { uciState.analyseMode = 1; }},
        {"the book is off", [] { uciState.ownBook = 0; }},
        {"a game from a set-up position", [] { uciState.fromStartPosition = 0; }},
        {"chosen root moves", [] { searchLimits.searchMoveCount = 2; }},
        {"past the book's last ply", [] { gamePosition.ply = 10; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand to undo the previous case, including its ply, so that each refusal
        // has a single cause.
        SetUp();
        c.change();
        EXPECT_FALSE(bookAnswers(go));
    }
}
