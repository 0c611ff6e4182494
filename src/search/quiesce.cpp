// Quiescence: stand pat on the static score, or try the good captures, best first.

#include "search/quiesce.h"

#include "eval/eval.h"
#include "movegen/check.h"
#include "movegen/drop_checks.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"

namespace {

int32_t quiesceNode(int32_t alpha, int32_t beta, int searchPly, bool withChecks);

// A side in check may not stand pat: a quiet position is no refuge from a mate.
int32_t searchEvasionsBelow(int32_t alpha, int32_t beta, int searchPly) {
    Position& p = searchPosition;
    Move* list = plyMoves[searchPly].moves;
    int count = generateEvasionCaptures(p, list);
    count += generateEvasionBlocks(p, list + count);
    ++quiesces;
    if (searchPly > selectiveDepth) selectiveDepth = searchPly;

    int32_t best = -INFINITE_SCORE;
    for (int i = 0; i < count && best < beta; ++i) {
        if (best > alpha) alpha = best;
        p.makeMove(list[i]);
        const int32_t v = -quiesceNode(-beta, -alpha, searchPly + 1, false);
        p.unmakeMove();
        if (v > best) best = v;
    }
    bool stuck = false;
    if (best == -INFINITE_SCORE) {
        // The same verdict as the full-width node's: a bughouse check a drop could block is survived.
        if (p.rules == Rules::CRAZYHOUSE || checkCannotBeBlocked(p)) {
            best = opponentHandGaps(p) - MATE_SCORE;
        } else {
            best = STUCK_SCORE;
            stuck = true;
        }
    }
    if (!stuck && best <= -MATE_THRESHOLD) best += MATE_STEP;
    return best;
}

// Searches the moves of a list in order while none cuts off; returns the best score.
int32_t searchList(const Move* list, const Move* end, int32_t alpha, int32_t beta, int32_t best, int searchPly) {
    Position& p = searchPosition;
    for (const Move* m = list; m < end && best < beta; ++m) {
        if (best > alpha) alpha = best;
        p.makeMove(*m);
        const int32_t v = -quiesceNode(-beta, -alpha, searchPly + 1, false);
        p.unmakeMove();
        if (v > best) best = v;
    }
    return best;
}

int32_t quiesceNode(int32_t alpha, int32_t beta, int searchPly, bool withChecks) {
    Position& p = searchPosition;
    if (searchControl.stopSearch) return eval(p);
    // The last move left its own king attacked.
    if (isInCheck(p, p.opponent())) return INFINITE_SCORE;
    if (searchPly >= SEARCH_PLIES) return eval(p);
    if (searchParams.qsevasion != 0 && isInCheck(p, p.sideToMove)) return searchEvasionsBelow(alpha, beta, searchPly);

    Move* list = plyMoves[searchPly].moves;
    if (generateCaptures(p, list) == 0 && !withChecks) return eval(p);
    ++quiesces;
    if (searchPly > selectiveDepth) selectiveDepth = searchPly;

    int32_t best = eval(p);
    const Move* end = orderCaptures(p, list);
    best = searchList(list, end, alpha, beta, best, searchPly);
    if (withChecks && best < beta) {
        if (best > alpha) alpha = best;
        const int count = generateContactChecks(p, list);
        best = searchList(list, list + count, alpha, beta, best, searchPly);
    }
    if (withChecks && searchParams.qschecks >= 2 && best < beta) {
        if (best > alpha) alpha = best;
        const int count = generateDistantDropChecks(p, list);
        best = searchList(list, list + count, alpha, beta, best, searchPly);
    }
    return best;
}

}  // namespace

int32_t quiesce(int32_t alpha, int32_t beta, int searchPly) {
    return quiesceNode(alpha, beta, searchPly, searchParams.qschecks != 0);
}
