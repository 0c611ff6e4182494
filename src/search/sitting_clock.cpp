/*
 * Decides from both clocks whether the engine may withhold its move in bughouse. One rule compares
 * the two times, and its callers differ in whose clock they run down: the engine's during its
 * turn, the opponent's while waiting. Ending a sitting also raises the stop flag, so the search
 * goes with it.
 */
#include "search/sitting_clock.h"

#include "io/clock.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/report.h"
#include "search/search_control.h"
#include "search/sitting_state.h"

namespace {

bool bughouseGameOn() {
    return gamePosition.rules == Rules::BUGHOUSE && gameModes.gameInProgress && !gameModes.analyzeMode;
}

int64_t msSince(double then) { return nowMs() - int64_t(then); }

}  // namespace

bool clockAllowsSitting(int64_t own, int64_t opp, bool mated) {
    if (mated) return own >= opp;
    if (own < SIT_ABSOLUTE_FLOOR_MS) return false;
    // With 8000 ms against 9000 sitting is refused; with 12000 against 20000 the floor allows it.
    return own > opp || own >= SIT_FLOOR_MS;
}

int64_t ownClockNow() { return gamePosition.clockOf(gamePosition.engineColour) - msSince(sittingState.turnBegan); }

bool clockEndsSitting(bool mated) {
    if (!sittingState.onTurn || !bughouseGameOn()) return false;
    return !clockAllowsSitting(ownClockNow(), gamePosition.clockOf(opposite(gamePosition.engineColour)), mated);
}

void endSittingOnTheClock() {
    if (!sittingState.sitting || !clockEndsSitting(sittingState.sittingMated)) return;
    // A mated engine has told its partner to go already.
    const bool tell = !sittingState.sittingMated;
    // This clears sittingMated, so tell has to be worked out beforehand.
    stopSitting();
    searchControl.stopSearch = 1;
    if (tell && searchReport.tellPartner) searchReport.tellPartner(NO_TIME_TO_SIT);
}

bool clockAllowsWaiting() {
    if (!bughouseGameOn()) return true;
    const Colour us = gamePosition.engineColour;
    return clockAllowsSitting(gamePosition.clockOf(us),
                              gamePosition.clockOf(opposite(us)) - msSince(gamePosition.turnStartTime), false);
}
