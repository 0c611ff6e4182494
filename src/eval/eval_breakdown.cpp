/*
 * Formats the weighted terms into the caller's buffer, which must hold EVAL_BREAKDOWN_SIZE bytes.
 * Signs follow the engine's colour, not the side to move, so they stay comparable from move to
 * move.
 */
#include "eval/eval_breakdown.h"

#include <cstdio>

#include "eval/eval.h"
#include "movegen/legality.h"

void evalBreakdown(Position& p, char* text) { evalBreakdownOf(p, evalTerms(), text); }

void evalBreakdownOf(Position& p, std::span<const EvalTerm> terms, char* text) {
    if (isMate(p)) {
        std::snprintf(text, EVAL_BREAKDOWN_SIZE, "#");
        return;
    }
    const int32_t s = p.engineColour == WHITE ? 1 : -1;
    // Danger to white's king counts against white, hence -s: with a black engine it prints as a
    // plus.
    int n = std::snprintf(text, EVAL_BREAKDOWN_SIZE, "(M: %+i D: %+i C: %+i KW: %+i KB: %+i ", s * p.material,
                          s * p.pieceSquareSum, s * boardControl(p), -s * handFactor(p, BLACK) * kingDanger(p, WHITE),
                          s * kingDanger(p, BLACK) * handFactor(p, WHITE));
    for (const EvalTerm& term : terms) {
        // After a cut, snprintf returns the length it wanted, so n can pass the buffer size;
        // without this test the space left would go negative and wrap in size_t.
        if (term.classic || *term.weight == 0 || n >= EVAL_BREAKDOWN_SIZE) continue;
        n += std::snprintf(text + n, size_t(EVAL_BREAKDOWN_SIZE - n), "%s: %+i ", term.name,
                           s * *term.weight * term.feature(p));
    }
    if (n < EVAL_BREAKDOWN_SIZE) std::snprintf(text + n, size_t(EVAL_BREAKDOWN_SIZE - n), ")");
}
