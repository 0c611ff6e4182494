#pragma once
// Every process-wide record of the engine, taken and put back whole, so that a test that
// changes settings, modes or flags leaves nothing behind for the next one.

#include "driver/board_edit.h"
#include "driver/game.h"
#include "driver/partner_talk.h"
#include "driver/ping.h"
#include "driver/session.h"
#include "eval/eval_settings.h"
#include "io/memory_budget.h"
#include "position/piece_values.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/sitting_state.h"
#include "uci/uci_state.h"

struct StateSnapshot {
    PieceValues pieceValues;
    EvalWeights evalWeights;
    PartnerOutlook partnerOutlook;
    SearchParams searchParams;
    SearchControl searchControl;
    SearchLimits searchLimits;
    GameModes gameModes;
    SittingState sittingState;
    Session session;
    GameStart gameStart;
    PendingPongs pendingPongs;
    BoardEdit boardEdit;
    UciState uciState;
    SystemFiles systemFiles;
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
