#include "driver/settings.h"

#include "driver/engine_state.h"

void setDefaultSettings() {
    engine.pieceValue[EMPTY] = 0;
    engine.pieceValue[PAWN] = 100;
    engine.pieceValue[ROOK] = 200;
    engine.pieceValue[KNIGHT] = 192;
    engine.pieceValue[BISHOP] = 195;
    engine.pieceValue[QUEEN] = 390;
    engine.pieceValue[KING] = 0;
    engine.checkext = 3;
    engine.capext = 2;
    engine.forceext = 2;
    engine.nullreduct = 2;
    engine.nullMoveMinDepth = 3;
    engine.nkfactor = 5;
    engine.bcfactor = 5;
    engine.defactor = 3;
    engine.searchDepthLimit = 0;
}
