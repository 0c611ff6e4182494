#pragma once
// How long a move may take, from the clocks the interface reports.

#include <cstdint>

#include "position/position.h"

// Black's clock as it stood early in the game: the length of the game.
extern int32_t initialClock;

// What the clock rule of the running search decided, and what it learned of the time a
// move costs outside the search.
struct TurnBudget {
    int32_t byClock;     // the running search keeps a target and a hard limit from the clock
    int32_t fixedTime;   // the allotment is spent whole (a fixed time, or bughouse): no early stop, no stretch
    double stretch;      // the target's factor from the search so far: below 1 settled, above 1 unsettled
    double lagMs;        // the longest recent time from a search's end to its move leaving
    int32_t moveAwaited; // a timed search ended and its move has not left yet
    double stoppedAtMs;  // when that search ended
};
extern TurnBudget turnBudget;

// Sets the engine's timeAllotment from the search position's clocks, and the cap that
// keeps the later changes below within a safe share of the engine's clock. The setting
// "timerule" chooses the rule; a depth limit without a named time control, analysis and
// untimed searches get UNLIMITED_MS.
void allocateTime();
// Doubles the allotment, or raises it as far toward double as the cap allows.
void doubleAllotment();
// Adds ms to the allotment (a negative number saves time), never past the cap.
void shiftAllotment(double ms);

// Allotment when no time limit applies (depth limit, analysis, pondering, waiting).
constexpr double UNLIMITED_MS = 100000000.0;

// Whether the turn that began at the position's turn start has used up the allotment.
bool turnTimeUsedUp(const Position& p);

// The clock rule in use counts increments and moves to go and keeps a target apart from
// its hard limit.
bool clockRuleCountsIncrements();
// Whether the search should start no further iteration: with the allotment of the
// counting rule only a share of the target may have gone, as the next iteration takes
// longer than all before it.
bool iterationTimeUsedUp(const Position& p);
// Whether the running search has reached its hard limit.
bool turnTimeRanOut(const Position& p);
// At every poll: stops a search whose time ran out, and brings the next poll close enough
// that the stop comes within about a millisecond of the limit.
void checkTurnClock();
// What the root saw in an iteration: the best move changed, and the score moved from
// the iteration before; the target stretches or shrinks with it.
void noteIteration(int iteration, bool bestMoveChanged, int32_t scoreFall);
// The search ended (its move not yet sent) and the move left: the time between is kept
// back from the clocks of the next moves.
void noteSearchEnded();
void noteMoveSent();
// The interface's clock ran from the arrival of the line that began the turn, which may
// have waited in the input; the counting rule dates the turn from it.
void dateTurnFromLine(Position& p, int64_t arrivalMs);
