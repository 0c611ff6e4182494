/*
 * Turns the best child score into the node's own, separating mate from a side that is merely
 * stuck.
 */
#include "search/final_score.h"

#include "eval/eval.h"
#include "movegen/legality.h"
#include "search/scores.h"

int32_t finalScore(const Position& p, int32_t best) {
    if (best == -INFINITE_SCORE) {
        if (p.rules != Rules::CRAZYHOUSE && !checkCannotBeBlocked(p)) return STUCK_SCORE;
        best = opponentHandGaps(p) - MATE_SCORE;
    }
    // Only scores of being mated move.
    return best <= -MATE_THRESHOLD ? best + MATE_STEP : best;
}
