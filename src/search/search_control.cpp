/*
 * Turns commands into flags that a running search reads; nothing here waits for the search to end.
 */
#include "search/search_control.h"

#include "search/sitting_state.h"
#include "search/ttable.h"

SearchControl searchControl{};

// A sitting engine keeps thinking past its time, unless it is only pondering.
void stopSearchUnlessSitting() {
    if (!sittingState.sitting || searchControl.pondering) searchControl.stopSearch = 1;
}

void stopSitting() {
    sittingState.sitting = 0;
    sittingState.sitAnnounced = 0;
    sittingState.sittingMated = 0;
}

void requestMoveNow() { searchControl.moveNow = 1; }

void endThinking() {
    // Sitting must be cleared first: while it is set and the engine is not pondering, the next
    // call leaves the search running.
    stopSitting();
    stopSearchUnlessSitting();
    requestMoveNow();
    searchControl.searchAgain = 0;
}

void restartSearch() {
    searchControl.stopSearch = 1;
    searchControl.searchAgain = 1;
    ttClear();
}
