#include "search/time_control.h"

#include <algorithm>

#include "io/clock.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"

int32_t initialClock;

// A share of the game length plus a share of what is left; less and less when short.
void allocateTime() {
    if (searchParams.searchDepthLimit != 0 || gameModes.analyzeMode || searchLimits.untimed) {
        searchControl.timeAllotment = UNLIMITED_MS;
        return;
    }
    if (searchLimits.moveTimeMs > 0) {
        searchControl.timeAllotment = searchLimits.moveTimeMs;
        return;
    }
    const Colour us = searchPosition.engineColour;
    int32_t own = searchPosition.clockOf(us);
    double& allotment = searchControl.timeAllotment;
    if (searchPosition.rules == Rules::CRAZYHOUSE) {
        allotment = initialClock / 80 + own / 80;
        if (own <= 20000) allotment = own / 50;
        if (own <= 4000) allotment = 100.0;
        if (own <= 800) allotment = 20.0;
    } else {
        // Never plan to outlast the opponent: the partner's game depends on both clocks.
        own = std::min(own, searchPosition.clockOf(opposite(us)));
        allotment = initialClock / 360 + own / 360;
        if (own <= 20000) allotment = own / 180;
        if (own <= 4000) allotment = 40.0;
        if (own <= 800) allotment = 5.0;
    }
}

bool turnTimeUsedUp(const Position& p) { return double(nowMs()) - p.turnStartTime >= searchControl.timeAllotment; }
