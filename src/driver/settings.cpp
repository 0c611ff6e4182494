#include "driver/settings.h"

#include <cstring>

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

int32_t* settingField(const char* keyword) {
    struct Named {
        const char* keyword;
        int32_t* field;
    };
    const Named settings[] = {
        {"sd", &engine.searchDepthLimit},
        {"nullreduct", &engine.nullreduct},
        {"capext", &engine.capext},
        {"checkext", &engine.checkext},
        {"forceext", &engine.forceext},
        {"qvalue", &engine.pieceValue[QUEEN]},
        {"rvalue", &engine.pieceValue[ROOK]},
        {"bvalue", &engine.pieceValue[BISHOP]},
        {"nvalue", &engine.pieceValue[KNIGHT]},
        {"bcfactor", &engine.bcfactor},
        {"nkfactor", &engine.nkfactor},
        {"defactor", &engine.defactor},
    };
    for (const Named& s : settings)
        if (std::strcmp(s.keyword, keyword) == 0) return s.field;
    return nullptr;
}
