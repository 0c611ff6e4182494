// Quiescence: stand pat on the static score, or try the good captures, best first.

#include "search/quiesce.h"

#include <algorithm>

#include "eval/eval.h"
#include "movegen/check.h"
#include "movegen/drop_checks.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "search/capture_pruning.h"
#include "search/final_score.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/search_thread.h"
#include "search/ttable.h"

namespace {

int32_t quiesceNode(SearchThread& t, int32_t alpha, int32_t beta, int searchPly, int below);

// The running state of one quiescence node.
struct QNode {
    SearchThread& t;
    int32_t alpha;
    int32_t beta;
    int32_t best;
    Move bestMove;
    int searchPly;
    int below;  // plies below the horizon
};

// True on a cut-off.
bool tryMove(QNode& n, Move m) {
    Position& p = *n.t.position;
    if (n.best > n.alpha) n.alpha = n.best;
    p.makeMove(m);
    const int32_t v = -quiesceNode(n.t, -n.beta, -n.alpha, n.searchPly + 1, n.below + 1);
    p.unmakeMove();
    if (v > n.best) {
        n.best = v;
        n.bestMove = m;
    }
    return n.best >= n.beta;
}

// Searches the moves of a list in order; true on a cut-off.
bool tryList(QNode& n, const Move* list, const Move* end) {
    for (const Move* m = list; m < end; ++m)
        if (tryMove(n, *m)) return true;
    return false;
}

// The table move goes first when it is in the list; false when it is not there.
bool bringForward(Move* list, Move* end, Move tableMove) {
    if (!isMove(tableMove)) return false;
    Move* found = std::find(list, end, tableMove);
    if (found == end) return false;
    std::rotate(list, found, found + 1);
    return true;
}

// A stored bound that settles the node, or a table move to try first.
bool probeTable(const QNode& n, int32_t& score, Move& tableMove) {
    if (searchParams.qstt == 0) return false;
    TTEntry e;
    if (!ttRead(*n.t.position, e)) return false;
    ++n.t.ttHits;
    tableMove = e.move;
    score = e.score;
    switch (entryBound(e)) {
    case EXACT: return true;
    case LOWER_BOUND: return score >= n.beta;
    case UPPER_BOUND: return score <= n.alpha;
    }
    return false;
}

void storeTable(const QNode& n, int32_t alpha0) {
    if (searchParams.qstt != 0 && !searchStopped(n.t))
        tableStore(n.t, *n.t.position, 0, n.bestMove, n.best, alpha0, n.beta);
}

// A side in check may not stand pat: a quiet position is no refuge from a mate.
int32_t searchEvasionsBelow(QNode& n, Move tableMove) {
    Position& p = *n.t.position;
    const int32_t alpha0 = n.alpha;
    Move* list = n.t.plyMoves[n.searchPly].moves;
    int count = generateEvasionCaptures(p, list);
    count += generateEvasionBlocks(p, list + count);
    ++n.t.quiesces;
    if (n.searchPly > n.t.selectiveDepth) n.t.selectiveDepth = n.searchPly;
    bringForward(list, list + count, tableMove);

    // A drop between king and checker, the costliest kind of evasion to search, is tried
    // only when the moves on the board leave the side mated.
    bool cut = false;
    for (int pass = 0; pass < 2 && !cut; ++pass) {
        if (pass == 1 && n.best > -MATE_THRESHOLD) break;
        for (int i = 0; i < count && !cut; ++i)
            if (isDrop(list[i]) == (pass == 1)) cut = tryMove(n, list[i]);
    }
    n.best = finalScore(p, n.best);
    storeTable(n, alpha0);
    return n.best;
}

// The good captures, best first, less the ones that cannot reach alpha.
bool tryCaptures(QNode& n, Move* list, Move tableMove) {
    Position& p = *n.t.position;
    const int32_t standPat = n.best;
    Move* end = orderCaptures(p, list);
    bringForward(list, end, tableMove);
    for (const Move* m = list; m < end; ++m) {
        if (captureFallsShort(standPat, captureGainBound(p, *m), n.alpha, searchParams.delta)) continue;
        if (tryMove(n, *m)) return true;
    }
    return false;
}

int32_t quiesceNode(SearchThread& t, int32_t alpha, int32_t beta, int searchPly, int below) {
    Position& p = *t.position;
    if (searchStopped(t)) return eval(p);
    // The last move left its own king attacked.
    if (isInCheck(p, p.opponent())) return INFINITE_SCORE;
    if (searchPly >= SEARCH_PLIES) return eval(p);

    QNode n{t, alpha, beta, -INFINITE_SCORE, NO_MOVE, searchPly, below};
    int32_t stored = 0;
    Move tableMove = NO_MOVE;
    if (probeTable(n, stored, tableMove)) return stored;
    // Chains of checking captures and their evasions grow fast: deeper down, the static score stands.
    if (below < searchParams.qsevasion && isInCheck(p, p.sideToMove)) return searchEvasionsBelow(n, tableMove);
    const bool withChecks = below == 0 && searchParams.qschecks != 0;

    Move* list = t.plyMoves[searchPly].moves;
    if (generateCaptures(p, list) == 0 && !withChecks) return eval(p);
    ++t.quiesces;
    if (searchPly > t.selectiveDepth) t.selectiveDepth = searchPly;

    n.best = eval(p);
    if (n.best < beta && !tryCaptures(n, list, tableMove) && withChecks) {
        const int count = generateContactChecks(p, list);
        if (!tryList(n, list, list + count) && searchParams.qschecks >= 2) {
            const int drops = generateDistantDropChecks(p, list);
            tryList(n, list, list + drops);
        }
    }
    storeTable(n, alpha);
    return n.best;
}

}  // namespace

int32_t quiesce(SearchThread& t, int32_t alpha, int32_t beta, int searchPly) {
    return quiesceNode(t, alpha, beta, searchPly, 0);
}
