#include "driver/settings.h"

#include <cstring>

#include "eval/eval_settings.h"
#include "position/piece_values.h"
#include "search/search_params.h"


void setDefaultSettings() {
    pieceValues.pieceValue[EMPTY] = 0;
    pieceValues.pieceValue[PAWN] = 100;
    pieceValues.pieceValue[ROOK] = 200;
    pieceValues.pieceValue[KNIGHT] = 192;
    pieceValues.pieceValue[BISHOP] = 195;
    pieceValues.pieceValue[QUEEN] = 390;
    pieceValues.pieceValue[KING] = 0;
    searchParams.checkext = 3;
    searchParams.capext = 2;
    searchParams.forceext = 2;
    searchParams.nullreduct = 2;
    searchParams.nullMoveMinDepth = 3;
    evalWeights.nkfactor = 5;
    evalWeights.bcfactor = 5;
    evalWeights.defactor = 3;
    searchParams.searchDepthLimit = 0;
}

int32_t* settingField(const char* keyword) {
    struct Named {
        const char* keyword;
        int32_t* field;
    };
    const Named settings[] = {
        {"sd", &searchParams.searchDepthLimit},
        {"nullreduct", &searchParams.nullreduct},
        {"capext", &searchParams.capext},
        {"checkext", &searchParams.checkext},
        {"forceext", &searchParams.forceext},
        {"qvalue", &pieceValues.pieceValue[QUEEN]},
        {"rvalue", &pieceValues.pieceValue[ROOK]},
        {"bvalue", &pieceValues.pieceValue[BISHOP]},
        {"nvalue", &pieceValues.pieceValue[KNIGHT]},
        {"bcfactor", &evalWeights.bcfactor},
        {"nkfactor", &evalWeights.nkfactor},
        {"defactor", &evalWeights.defactor},
    };
    for (const Named& s : settings)
        if (std::strcmp(s.keyword, keyword) == 0) return s.field;
    return nullptr;
}
