#include "search/time_control.h"

#include <algorithm>
#include <limits>

#include "io/clock.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"

int32_t initialClock;

namespace {

// A search overruns its allotment by up to one input poll, and the interface's clock runs
// on while the move travels; a quarter of the clock leaves three quarters for that and
// for the next moves, which may want their doublings too.
constexpr double SAFE_SHARE_OF_CLOCK = 0.25;
// The least allotments of the two variants: with less than that on the clock, no search
// is worth its time.
constexpr double LEAST_CRAZYHOUSE_MS = 20.0;
constexpr double LEAST_BUGHOUSE_MS = 5.0;

}  // namespace

// A share of the game length plus a share of what is left; less and less when short.
void allocateTime() {
    if (searchParams.searchDepthLimit != 0 || gameModes.analyzeMode || searchLimits.untimed) {
        searchControl.timeAllotment = UNLIMITED_MS;
        searchControl.allotmentCap = std::numeric_limits<double>::infinity();
        return;
    }
    if (searchLimits.moveTimeMs > 0) {
        searchControl.timeAllotment = searchLimits.moveTimeMs;
        return;
    }
    const Colour us = searchPosition.engineColour;
    const int32_t clock = searchPosition.clockOf(us);
    int32_t own = clock;
    double& allotment = searchControl.timeAllotment;
    double least;
    if (searchPosition.rules == Rules::CRAZYHOUSE) {
        least = LEAST_CRAZYHOUSE_MS;
        allotment = initialClock / 80 + own / 80;
        if (own <= 20000) allotment = own / 50;
        if (own <= 4000) allotment = 100.0;
        if (own <= 800) allotment = least;
    } else {
        least = LEAST_BUGHOUSE_MS;
        // Never plan to outlast the opponent: the partner's game depends on both clocks.
        own = std::min(own, searchPosition.clockOf(opposite(us)));
        allotment = initialClock / 360 + own / 360;
        if (own <= 20000) allotment = own / 180;
        if (own <= 4000) allotment = 40.0;
        if (own <= 800) allotment = least;
    }
    if (clock < least) allotment = 0.0;
    searchControl.allotmentCap = clock * SAFE_SHARE_OF_CLOCK;
}

void doubleAllotment() { shiftAllotment(searchControl.timeAllotment); }

// Never below what the allotment already was: the cap bounds growth, not the clock's rules.
void shiftAllotment(double ms) {
    double& allotment = searchControl.timeAllotment;
    if (ms <= 0) allotment += ms;
    else allotment = std::max(allotment, std::min(allotment + ms, searchControl.allotmentCap));
}

bool turnTimeUsedUp(const Position& p) { return double(nowMs()) - p.turnStartTime >= searchControl.timeAllotment; }
