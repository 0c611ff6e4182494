#include "position/position.h"

#include <cstring>

#include "driver/console.h"
#include "driver/engine_state.h"

Position gamePosition;
Position searchPosition;

// Everything starts zeroed, so even an unset position never indexes a table with garbage.
Position::Position() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (Move& m : moves) m = NO_MOVE;
}

void Position::markTurnStart() { turnStartTime = double(nowMs()); }

bool Position::turnTimeUsedUp() const { return double(nowMs()) - turnStartTime >= engine.timeAllotment; }
