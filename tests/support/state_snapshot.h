#pragma once
// Every process-wide record of the engine, taken and put back whole, so that a test that
// changes settings, modes or flags leaves nothing behind for the next one.

#include "driver/partner_talk.h"
#include "driver/session.h"
#include "eval/eval_settings.h"
#include "position/piece_values.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/sitting_state.h"

struct StateSnapshot {
    PieceValues pieceValues;
    EvalWeights evalWeights;
    PartnerOutlook partnerOutlook;
    SearchParams searchParams;
    SearchControl searchControl;
    GameModes gameModes;
    SittingState sittingState;
    Session session;
    PartnerTalk partnerTalk;
};

StateSnapshot takeSnapshot();
void restoreSnapshot(const StateSnapshot& snapshot);

// Takes a snapshot on construction and restores it on destruction.
struct ScopedStateRestore {
    StateSnapshot saved = takeSnapshot();
    ScopedStateRestore() = default;
    ScopedStateRestore(const ScopedStateRestore&) = delete;
    ScopedStateRestore& operator=(const ScopedStateRestore&) = delete;
    ~ScopedStateRestore() { restoreSnapshot(saved); }
};
