#pragma once
// Bughouse sitting: whether the engine withholds its move, and what it agreed with its partner.

#include <cstdint>

#include "position/types.h"

struct SittingState {
    int32_t sitting;
    int32_t sitAnnounced;
    int32_t askedPartnerToSit;
    int32_t partnerSitMoves;
    Move partnerMove;  // the move the partner asked for, checked at the end of a search
    int32_t sittingMated;  // the sitting is that of a mated engine
    // Set while the engine thinks on its turn, from the turn's start on: the clocks hold at
    // that moment, and the turn start of the game position restarts with every new search.
    int32_t onTurn;
    double turnBegan;
};

extern SittingState sittingState;
