#pragma once
// What the evaluation reads besides the position: its weights, and what the bughouse
// partner said about pieces to come.

#include <cstdint>

struct EvalWeights {
    int32_t nkfactor;
    int32_t bcfactor;
    int32_t defactor;  // handed to the piece-square tables when they are built
    int32_t kingdrop;     // per unit of drop danger: safe empty squares by a king, what could land there
    int32_t kingshelter;  // per unit of own pawns one (2) or two (1) ranks ahead of the king
    int32_t kingholes;    // per square ahead of the king no own pawn can guard and the enemy can drop on
    int32_t kingpsq;      // a further share of the kings' piece-square values, in whole tables
    int32_t mobility;     // a square reached by a knight, bishop, rook or queen
    int32_t dropsquares;  // a safe drop square in the enemy half, for a side with a hand
    int32_t farpieces;    // penalty for a knight, bishop, rook or queen far from both kings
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
