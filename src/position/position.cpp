#include "position/position.h"

#include <cstring>

#include "io/clock.h"


Position gamePosition;
Position searchPosition;

// Everything starts zeroed, so even an unset position never indexes a table with garbage.
Position::Position() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (Move& m : moves) m = NO_MOVE;
}

void Position::markTurnStart() { turnStartTime = double(nowMs()); }

int32_t Position::undoMove() {
    if (ply == 1) return -1;
    // The mover owns the piece on the move's target square; "white" and "black" may have
    // changed the side to move since, and the take-back would move the other side's pieces.
    const bool whiteMoved = (occupiedBy[WHITE] >> moveTo(moves[ply - 1])) & 1;
    sideToMove = whiteMoved ? BLACK : WHITE;
    unmakeMove();
    // The saved key was made for the hands of its time; a holdings report since then
    // changed them.
    rebuildHashKey();
    markTurnStart();
    return 0;
}
