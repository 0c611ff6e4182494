#include "position/position.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "io/clock.h"


Position& allocatePosition() {
    void* memory = std::calloc(1, sizeof(Position));
    if (!memory) {
        std::fputs("Not enough memory!\n", stderr);
        std::exit(1);
    }
    return *new (memory) Position();
}

Position& gamePosition = allocatePosition();
Position& searchPosition = allocatePosition();

// Everything starts zeroed, so even an unset position never indexes a table with garbage;
// of the record only the first entry, since nothing reads beyond the ply reached and
// clearing room for the longest game would make all of it resident.
Position::Position() {
    std::memset(static_cast<void*>(this), 0, offsetof(Position, newlyAttacked));
    newlyAttacked[0] = 0;
    std::memset(static_cast<void*>(&undoRecords[0]), 0, sizeof undoRecords[0]);
    inCheck[0] = bestCaptureGain[0] = 0;
    for (Move& m : moves) m = NO_MOVE;
}

void copyPosition(Position& to, const Position& from) {
    if (&to == &from) return;
    std::memcpy(static_cast<void*>(&to), &from, offsetof(Position, newlyAttacked));
    const size_t used = size_t(from.ply >= 0 && from.ply < MAX_PLY ? from.ply + 1 : MAX_PLY);
    std::memcpy(to.newlyAttacked, from.newlyAttacked, used * sizeof from.newlyAttacked[0]);
    std::memcpy(to.moves, from.moves, used * sizeof from.moves[0]);
    std::memcpy(to.undoRecords, from.undoRecords, used * sizeof from.undoRecords[0]);
    std::memcpy(to.inCheck, from.inCheck, used * sizeof from.inCheck[0]);
    std::memcpy(to.bestCaptureGain, from.bestCaptureGain, used * sizeof from.bestCaptureGain[0]);
}

void Position::markTurnStart() { turnStartTime = double(nowMs()); }

int32_t Position::undoMove() {
    if (ply == 1) return -1;
    // The mover owns the piece on the move's target square; "white" and "black" may have
    // changed the side to move since, and the take-back would move the other side's pieces.
    const bool whiteMoved = (occupiedBy[WHITE] >> moveTo(moves[ply - 1])) & 1;
    sideToMove = whiteMoved ? BLACK : WHITE;
    unmakeMove();
    if (rules == Rules::BUGHOUSE) promoted = undoRecords[ply].savedPromoted;
    // The saved key was made for the hands of its time; a holdings report since then
    // changed them.
    rebuildHashKey();
    markTurnStart();
    return 0;
}
