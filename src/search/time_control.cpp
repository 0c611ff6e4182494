#include "search/time_control.h"

#include <algorithm>
#include <limits>

#include "io/clock.h"
#include "io/input.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/search_thread.h"

int32_t initialClock;
TurnBudget turnBudget{0, 0, 1.0, 0.0, 0, 0.0};

namespace {

// A search overruns its allotment by up to one input poll, and the interface's clock runs
// on while the move travels; a quarter of the clock leaves three quarters for that and
// for the next moves, which may want their doublings too.
constexpr double SAFE_SHARE_OF_CLOCK = 0.25;
// The least allotments of the two variants: with less than that on the clock, no search
// is worth its time.
constexpr double LEAST_CRAZYHOUSE_MS = 20.0;
constexpr double LEAST_BUGHOUSE_MS = 5.0;

// The counting rule. Crazyhouse games are short and often decided in the middle game: a
// clock without a count of moves is planned to last this many more.
constexpr double PLANNED_MOVES = 18.0;
// Of the increment that comes with a move, this share is spent on it; the rest builds up.
constexpr double INCREMENT_SHARE = 0.8;
// The last move before the clock is refilled may spend more of it.
constexpr double LAST_MOVE_SHARE = 0.5;
// A loaded machine may stall the process for tens of milliseconds, which no rule can
// shorten: this much of the clock (at most half of it) is not planned on, and below it the
// increment is spent only in proportion, so that a fast clock builds its cushion back.
constexpr double CUSHION_MS = 200.0;
// The pipe and the interface's own reading of its clock, which no measurement here sees.
constexpr double UNSEEN_LAG_MS = 1.0;
// A measured lag counts in full at once and fades by this much a move; it is never taken
// above the limit, so that one stall (a swapped-out page) does not starve a whole game.
constexpr double LAG_FADE = 0.8;
constexpr double LAG_LIMIT_MS = 100.0;
// The next iteration takes longer than all before it: it starts only while less than this
// share of the target has gone. Once started, it may run to this multiple of the target.
constexpr double NEXT_ITERATION_SHARE = 0.5;
constexpr double HARD_STRETCH = 2.0;
// How the target follows the search: unrest is 1 for an iteration that changed the best
// move, halved at each one that did not.
constexpr double START_UNREST = 0.6;
constexpr double SETTLED_STRETCH = 0.7;
constexpr double UNREST_STRETCH = 0.5;
// A score that falls by this many points from one iteration to the next doubles the target.
constexpr double FALL_DOUBLING = 200.0;
constexpr int32_t LEAST_FALL = 20;
constexpr double MOST_STRETCH = 2.5;
// Polls come about this far apart near the limit, and never further apart than the most.
constexpr double LEAST_POLL_GAP_MS = 0.5;
constexpr double MOST_POLL_GAP_MS = 8.0;
// Calls a millisecond assumed before the search has run one.
constexpr double FIRST_CALLS_PER_MS = 100.0;
// Calls between polls when nothing brings one forward (see pollFromSearch).
constexpr double POLL_CALLS = 20001.0;

double unrest = START_UNREST;

// The rule of old, from the engine's clock and the other one: a share of the game length
// plus a share of what is left; less and less when short.
void allocateShares(int32_t clock, int32_t other) {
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
        own = std::min(own, other);
        allotment = initialClock / 360 + own / 360;
        if (own <= 20000) allotment = own / 180;
        if (own <= 4000) allotment = 40.0;
        if (own <= 800) allotment = least;
    }
    if (clock < least) allotment = 0.0;
    searchControl.allotmentCap = clock * SAFE_SHARE_OF_CLOCK;
}

// Moves until the clock is refilled, this one included; 0 when it never is.
int32_t movesToGo() {
    if (searchLimits.movesToGo > 0) return searchLimits.movesToGo;
    const int32_t session = searchLimits.movesPerSession;
    if (session <= 0) return 0;
    const int32_t played = std::max(searchPosition.ply - 1, 0) / 2;
    return session - played % session;
}

// A target from the clock, the increment and the moves to go, with what a move costs
// outside the search kept back; the cap is the hard limit's ceiling.
void allocateByClock() {
    TurnBudget& b = turnBudget;
    b.byClock = 1;
    b.fixedTime = 0;
    b.moveAwaited = 0;
    b.stretch = 1.0;
    unrest = START_UNREST;
    double& allotment = searchControl.timeAllotment;
    double& cap = searchControl.allotmentCap;
    const double reserve = searchParams.moveoverhead + b.lagMs + UNSEEN_LAG_MS;
    if (searchLimits.moveTimeMs > 0) {
        b.fixedTime = 1;
        allotment = cap = std::max(1.0, searchLimits.moveTimeMs - reserve);
        return;
    }
    const Colour us = searchPosition.engineColour;
    const double clock = searchPosition.clockOf(us);
    const double other = searchPosition.clockOf(opposite(us));
    if (searchPosition.rules == Rules::BUGHOUSE) {
        // The partner's game is timed by the rule of old; only the costs it never saw are new.
        const auto kept = [reserve](double ms) { return int32_t(std::max(ms - reserve, -1.0)); };
        allocateShares(kept(clock), kept(other));
        b.fixedTime = 1;
        return;
    }
    const double available = clock - reserve;
    if (available <= 0) {
        allotment = cap = 0.0;
        return;
    }
    const int32_t toGo = movesToGo();
    const double planned = toGo > 0 ? std::min(double(toGo), PLANNED_MOVES) : PLANNED_MOVES;
    const double spendable = available - std::min(CUSHION_MS, available / 2);
    const double incrementShare = INCREMENT_SHARE * std::min(available / CUSHION_MS, 1.0);
    cap = available * (toGo == 1 ? LAST_MOVE_SHARE : SAFE_SHARE_OF_CLOCK);
    allotment = std::min(spendable / planned + incrementShare * searchLimits.incrementMs, cap);
}

double elapsedMs(const Position& p) { return double(nowMs()) - p.turnStartTime; }

double hardLimitMs() {
    const TurnBudget& b = turnBudget;
    if (!b.byClock || b.fixedTime) return searchControl.timeAllotment;
    return std::min(searchControl.allotmentCap, searchControl.timeAllotment * b.stretch * HARD_STRETCH);
}

}  // namespace

bool clockRuleCountsIncrements() { return searchParams.timerule == 1; }

void allocateTime() {
    turnBudget.byClock = 0;
    const bool depthLifts = searchParams.searchDepthLimit != 0 && !searchLimits.timeControlSet;
    if (depthLifts || gameModes.analyzeMode || searchLimits.untimed) {
        searchControl.timeAllotment = UNLIMITED_MS;
        searchControl.allotmentCap = std::numeric_limits<double>::infinity();
        return;
    }
    if (clockRuleCountsIncrements()) {
        allocateByClock();
        return;
    }
    if (searchLimits.moveTimeMs > 0) {
        // A fixed time is the most the move may take: doublings cannot stretch it.
        searchControl.timeAllotment = searchControl.allotmentCap = searchLimits.moveTimeMs;
        return;
    }
    const Colour us = searchPosition.engineColour;
    allocateShares(searchPosition.clockOf(us), searchPosition.clockOf(opposite(us)));
}

void doubleAllotment() { shiftAllotment(searchControl.timeAllotment); }

// Never below what the allotment already was: the cap bounds growth, not the clock's rules.
void shiftAllotment(double ms) {
    double& allotment = searchControl.timeAllotment;
    if (ms <= 0) allotment += ms;
    else allotment = std::max(allotment, std::min(allotment + ms, searchControl.allotmentCap));
}

bool turnTimeUsedUp(const Position& p) { return elapsedMs(p) >= searchControl.timeAllotment; }

bool iterationTimeUsedUp(const Position& p) {
    const TurnBudget& b = turnBudget;
    if (!b.byClock || b.fixedTime) return turnTimeUsedUp(p);
    return elapsedMs(p) >= searchControl.timeAllotment * b.stretch * NEXT_ITERATION_SHARE;
}

bool turnTimeRanOut(const Position& p) { return elapsedMs(p) >= hardLimitMs(); }

void checkTurnClock() {
    if (turnTimeRanOut(gamePosition)) stopSearchUnlessSitting();
    if (!turnBudget.byClock) return;
    const double now = double(nowMs());
    const double searched = now - double(searchStartMs);
    const double callsPerMs = searched >= 1.0 ? double(mainSearch().searches) / searched : FIRST_CALLS_PER_MS;
    const double left = hardLimitMs() - (now - gamePosition.turnStartTime);
    const double gap = std::clamp(left / 2, LEAST_POLL_GAP_MS, MOST_POLL_GAP_MS);
    const double calls = std::clamp(callsPerMs * gap, 1.0, POLL_CALLS);
    pollCounter = std::max(pollCounter, uint32_t(POLL_CALLS - calls));
}

void noteIteration(int iteration, bool bestMoveChanged, int32_t scoreFall) {
    TurnBudget& b = turnBudget;
    if (!b.byClock || b.fixedTime) return;
    // The first iterations change their minds cheaply; that says nothing of the position.
    unrest = unrest / 2 + (bestMoveChanged && iteration > 3 ? 1.0 : 0.0);
    double stretch = SETTLED_STRETCH + UNREST_STRETCH * unrest;
    if (scoreFall >= LEAST_FALL) stretch *= 1.0 + std::min(double(scoreFall), FALL_DOUBLING) / FALL_DOUBLING;
    b.stretch = std::min(stretch, MOST_STRETCH);
}

void noteSearchEnded() {
    TurnBudget& b = turnBudget;
    b.moveAwaited = b.byClock;
    b.stoppedAtMs = double(nowMs());
    b.byClock = 0;
}

void noteMoveSent() {
    TurnBudget& b = turnBudget;
    if (!b.moveAwaited) return;
    const double lag = double(nowMs()) - b.stoppedAtMs;
    b.lagMs = std::min(std::max(lag, b.lagMs * LAG_FADE), LAG_LIMIT_MS);
    b.moveAwaited = 0;
}

void dateTurnFromLine(Position& p, int64_t arrivalMs) {
    if (!clockRuleCountsIncrements() || arrivalMs < 0) return;
    p.turnStartTime = std::min(p.turnStartTime, double(arrivalMs));
}
