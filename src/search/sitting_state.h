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
};

extern SittingState sittingState;
