#include "driver/engine_state.h"

#include "search/ttable.h"

EngineState engine = [] {
    EngineState e{};
    e.partnerMove = NO_MOVE;
    return e;
}();

// A sitting engine keeps thinking past its time, unless it is only pondering.
void stopSearchUnlessSitting() {
    if (!engine.sitting || engine.pondering) engine.stopSearch = 1;
}

void stopSitting() {
    engine.sitting = 0;
    engine.sitAnnounced = 0;
}

void requestMoveNow() { engine.moveNow = 1; }

void endThinking() {
    stopSitting();
    stopSearchUnlessSitting();
    requestMoveNow();
    engine.searchAgain = 0;
}

void restartSearch() {
    engine.stopSearch = 1;
    engine.searchAgain = 1;
    ttClear();
}
