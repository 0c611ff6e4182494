#pragma once
// What the evaluation reads besides the position: its weights, and what the bughouse
// partner said about pieces to come.

#include <cstdint>

struct EvalWeights {
    int32_t nkfactor;
    int32_t bcfactor;
    int32_t defactor;  // handed to the piece-square tables when they are built
};

struct PartnerOutlook {
    int32_t partnerSaidGo;   // no pieces are to be expected this move
    int32_t partnerSitting;  // the partner withholds its moves, so no pieces come
};

extern EvalWeights evalWeights;
extern PartnerOutlook partnerOutlook;
