/*
 * Copies the engine's global records into one struct and assigns them back. The piece-square
 * tables are not saved but rebuilt from the restored weight, so evalWeights must be assigned
 * before that call.
 */
#include "support/state_snapshot.h"

#include "position/piece_square.h"

StateSnapshot takeSnapshot() {
    // The values are matched to the struct's members by position, so a new record needs the same
    // place in both, and a line in restoreSnapshot.
    return StateSnapshot{pieceValues, evalWeights, partnerOutlook, searchParams, searchControl, searchLimits,
                         gameModes,   sittingState, session,      gameStart,    pendingPongs,  boardEdit,
                         uciState,    systemFiles,  partnerTalk};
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
    gameStart = s.gameStart;
    pendingPongs = s.pendingPongs;
    boardEdit = s.boardEdit;
    searchLimits = s.searchLimits;
    uciState = s.uciState;
    systemFiles = s.systemFiles;
    partnerTalk = s.partnerTalk;
    // The tables are built from a setting, so they go back with it.
    buildPieceSquareTables(evalWeights.defactor);
}
