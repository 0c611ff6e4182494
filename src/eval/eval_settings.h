#pragma once
// What the evaluation reads besides the position: its weights, and what the bughouse
// partner said about pieces to come.

#include <cstdint>

struct EvalWeights {
    int32_t nkfactor;
    int32_t bcfactor;
    int32_t defactor;  // handed to the piece-square tables when they are built
    int32_t handbonus;   // a piece in hand beyond its value on the board
    int32_t tempo;       // the side to move's bonus
    int32_t dropchecks;  // each safe square where a held piece would drop with check
};

struct PartnerOutlook {
    int32_t partnerSaidGo;   // no pieces are to be expected this move
    int32_t partnerSitting;  // the partner withholds its moves, so no pieces come
};

extern EvalWeights evalWeights;
extern PartnerOutlook partnerOutlook;
