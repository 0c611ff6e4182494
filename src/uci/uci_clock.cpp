#include "uci/uci_clock.h"

#include <algorithm>

#include "position/position.h"
#include "search/search_limits.h"
#include "search/time_control.h"

namespace {

// An increment comes back after the move, so the rule may count on it, but never on more
// than the clock holds: the share it spends of the sum stays within what is left.
int32_t fedClock(int64_t time, int64_t increment) {
    return int32_t(std::min<int64_t>(time + std::min(increment, time), INT32_MAX));
}

}  // namespace

bool hasClock(const GoRequest& go) { return go.time[gamePosition.sideToMove] >= 0; }

void feedClocks(const GoRequest& go) {
    Position& p = gamePosition;
    // The counting rule reads the increment and the moves to go apart from the clock.
    const bool apart = clockRuleCountsIncrements();
    for (Colour c = WHITE; c <= BLACK; ++c)
        if (go.time[c] >= 0) p.setClock(c, apart ? int32_t(go.time[c]) : fedClock(go.time[c], go.increment[c]));
    SearchLimits& limits = searchLimits;
    limits.incrementMs = apart ? int32_t(go.increment[p.sideToMove]) : 0;
    limits.movesToGo = apart ? go.movesToGo : 0;
    limits.movesPerSession = limits.timeControlSet = 0;
    int32_t& gameLength = uciState.gameLength;
    if (p.ply < 3 || uciState.gameStarting) gameLength = p.clockOf(BLACK);
    uciState.gameStarting = 0;
    // With moves to go, the clock is all there is until the next time control.
    initialClock = go.movesToGo > 0 ? std::min(gameLength, p.clockOf(p.sideToMove)) : gameLength;
}
