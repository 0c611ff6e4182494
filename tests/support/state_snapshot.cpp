#include "support/state_snapshot.h"

StateSnapshot takeSnapshot() {
    return StateSnapshot{pieceValues, evalWeights, partnerOutlook, searchParams,
                         searchControl, gameModes, sittingState, session, partnerTalk};
}

void restoreSnapshot(const StateSnapshot& s) {
    pieceValues = s.pieceValues;
    evalWeights = s.evalWeights;
    partnerOutlook = s.partnerOutlook;
    searchParams = s.searchParams;
    searchControl = s.searchControl;
    gameModes = s.gameModes;
    sittingState = s.sittingState;
    session = s.session;
    partnerTalk = s.partnerTalk;
}
