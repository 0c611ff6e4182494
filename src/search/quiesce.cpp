// Quiescence: stand pat on the static score, or try the good captures, best first.

#include "search/quiesce.h"

#include "eval/eval.h"
#include "movegen/check.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_state.h"

int32_t quiesce(int32_t alpha, int32_t beta, int searchPly) {
    Position& p = searchPosition;
    if (searchControl.stopSearch) return eval(p);
    // The last move left its own king attacked.
    if (isInCheck(p, p.opponent())) return INFINITE_SCORE;
    if (searchPly >= SEARCH_PLIES) return eval(p);

    Move* list = plyMoves[searchPly].moves;
    if (generateCaptures(p, list) == 0) return eval(p);
    ++quiesces;
    if (searchPly > selectiveDepth) selectiveDepth = searchPly;

    int32_t best = eval(p);
    const Move* end = orderCaptures(p, list);
    for (const Move* m = list; m < end && best < beta; ++m) {
        if (best > alpha) alpha = best;
        p.makeMove(*m);
        const int32_t v = -quiesce(-beta, -alpha, searchPly + 1);
        p.unmakeMove();
        if (v > best) best = v;
    }
    return best;
}
