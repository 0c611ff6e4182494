/*
 * Starts the shared sitting record zeroed, except for partnerMove, which holds NO_MOVE.
 */
#include "search/sitting_state.h"

SittingState sittingState = [] {
    SittingState s{};
    s.partnerMove = NO_MOVE;
    return s;
}();
