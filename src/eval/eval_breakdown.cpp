#include "eval/eval_breakdown.h"

#include <cstdio>

#include "eval/eval.h"
#include "movegen/legality.h"

void evalBreakdown(Position& p, char* text) {
    if (isMate(p)) {
        std::snprintf(text, EVAL_BREAKDOWN_SIZE, "#");
        return;
    }
    const int32_t s = p.engineColour == WHITE ? 1 : -1;
    std::snprintf(text, EVAL_BREAKDOWN_SIZE, "(M: %+i D: %+i C: %+i KW: %+i KB: %+i )", s * p.material,
                  s * p.pieceSquareSum, s * boardControl(p), -s * handFactor(p, BLACK) * kingDanger(p, WHITE),
                  s * kingDanger(p, BLACK) * handFactor(p, WHITE));
}
