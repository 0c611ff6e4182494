// Null move, then the table move, captures and quiet moves in stages; in the last three
// plies only good captures and contact checks on top of the static score.

#include "search/alphabeta.h"

#include <algorithm>

#include "eval/eval.h"
#include "io/input.h"
#include "movegen/check.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen/pseudo_legal.h"
#include "search/capture_pruning.h"
#include "search/final_score.h"
#include "search/history.h"
#include "search/killers.h"
#include "search/pruning.h"
#include "search/quiesce.h"
#include "search/quiet_order.h"
#include "search/reductions.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/search_thread.h"
#include "search/table_move_absent.h"
#include "search/threats.h"
#include "search/ttable.h"

namespace {

// The running state of one node, shared by its stages.
struct Node {
    SearchThread& t;
    int32_t alpha;
    int32_t beta;
    int32_t best;
    Move bestMove;
    int searchPly;
    int searched;  // children searched so far
    int quiets = 0;  // quiet moves searched so far, the first of them kept in triedQuiets
    Move counter = NO_MOVE;  // read once: the moves below may replace it
    bool futile = false;  // the quiet moves that keep no depth cannot reach alpha
};

// Takes in a child's score; true on a cut-off.
inline bool takeScore(Node& n, Move m, int32_t v) {
    if (v > n.best) {
        n.best = v;
        n.bestMove = m;
        updatePv(n.t, n.searchPly, m);
    }
    n.alpha = std::max(n.alpha, n.best);
    return n.best >= n.beta;
}

// The score of the child just moved into. After the first child a null window proves most
// of the others worse for less; only one that beats it is searched again in full. Not at a
// mate score: the losing side's step of ten can turn a fail-low there into a fail-high.
inline int32_t childScore(Node& n, int32_t childDepth) {
    const int ply = n.searchPly + 1;
    if (searchParams.pvs == 0 || n.searched++ == 0 || n.beta - n.alpha <= 1 || isMateScore(n.alpha))
        return -alphaBeta(n.t, -n.beta, -n.alpha, childDepth, ply, 0);
    const int32_t v = -alphaBeta(n.t, -n.alpha - 1, -n.alpha, childDepth, ply, 0);
    if (v <= n.alpha || v >= n.beta || searchStopped(n.t)) return v;
    return -alphaBeta(n.t, -n.beta, -n.alpha, childDepth, ply, 0);
}

// Searches one child; true on a cut-off.
inline bool searchChild(Node& n, Move m, int32_t childDepth) {
    Position& p = *n.t.position;
    p.makeMove(m);
    const int32_t v = childScore(n, childDepth);
    p.unmakeMove();
    return takeScore(n, m, v);
}

bool searchHashMove(Node& n, int32_t depth, Move hashMove) {
    if (!isMove(hashMove) || !isLegalMove(*n.t.position, hashMove)) return false;
    return searchChild(n, hashMove, depth);
}

// A forced reply is searched deeper. The table move goes first, but only when it is one of
// the evasions: a move from another position that shares the slot must never be made here.
void searchEvasions(Node& n, int32_t depth, Move hashMove) {
    Position& p = *n.t.position;
    Move* list = n.t.plyMoves[n.searchPly].moves;
    int count = generateEvasionCaptures(p, list);
    count += generateEvasionBlocks(p, list + count);
    if (count == 1) depth += searchParams.forceext;
    const Move* found = isMove(hashMove) ? std::find(list, list + count, hashMove) : list + count;
    if (found != list + count && searchChild(n, hashMove, depth)) return;
    for (int i = 0; i < count; ++i)
        if (list + i != found && searchChild(n, list[i], depth)) return;
}

// Only once the node has a score: with every move skipped it would read as mated.
bool losingCaptureSkipped(const Node& n, Move m, int32_t depth) {
    return searchParams.seeprune != 0 && n.best > -MATE_THRESHOLD &&
           exchangeLosesTooMuch(staticExchange(*n.t.position, n.t.position->sideToMove, m), depth, searchParams.seeprune);
}

enum CaptureMode { ALL_CAPTURES, GOOD_CAPTURES, CONTACT_CHECKS };

bool searchCaptures(Node& n, int32_t depth, Move hashMove, CaptureMode mode) {
    Position& p = *n.t.position;
    Move* list = n.t.plyMoves[n.searchPly].moves;
    const Move* end;
    const Move* good = list;
    if (mode == CONTACT_CHECKS) {
        end = list + generateContactChecks(p, list);
    } else {
        const int count = generateCaptures(p, list);
        good = orderCaptures(p, list);
        end = mode == GOOD_CAPTURES ? good : list + count;
    }
    for (const Move* m = list; m < end; ++m) {
        if (*m == hashMove || (m >= good && mode == ALL_CAPTURES && losingCaptureSkipped(n, *m, depth))) continue;
        if (searchChild(n, *m, depth)) return true;
    }
    return false;
}

// Quiet moves that neither check nor threaten nor parry a threat lose half a ply.
// A late one of them is first searched shallower still, and again in full only if it
// beats the best so far.
// Past the number kept, one that keeps no depth is not searched at all.
bool searchQuietMove(Node& n, Move m, int32_t depth, int quietIndex, int kept = ALL_QUIET_MOVES) {
    Position& p = *n.t.position;
    p.makeMove(m);
    const int to = moveTo(m);
    const bool keepsDepth = isInCheck(p, p.sideToMove) || createsThreat(p, to) || parriesThreat(p, moveFrom(m), to);
    if (!keepsDepth && quietIndex >= kept) {
        p.unmakeMove();
        return false;
    }
    if (n.quiets < QUIETS_REMEMBERED) n.t.triedQuiets[n.searchPly][n.quiets] = m;
    ++n.quiets;
    const int32_t childDepth = keepsDepth ? depth : depth - 2;
    const QuietKind kind = !keepsDepth ? PLAIN_QUIET : isInCheck(p, p.sideToMove) ? GIVES_CHECK : THREATENS;
    const int32_t r = isMateScore(n.alpha) ? 0 : lateMoveReduction(childDepth, quietIndex, n.beta - n.alpha > 1, kind);
    int32_t v;
    if (r > 0) {
        ++n.searched;
        v = -alphaBeta(n.t, -n.alpha - 1, -n.alpha, childDepth - r, n.searchPly + 1, 0);
        if (v > n.alpha && !searchStopped(n.t)) v = childScore(n, childDepth);
    } else {
        v = childScore(n, childDepth);
    }
    p.unmakeMove();
    return takeScore(n, m, v);
}

bool isKiller(const Node& n, Move m) {
    const Move* k = n.t.killerMoves[n.searchPly];
    return searchParams.killers != 0 && (m == k[0] || m == k[1]);
}

Move counterMoveAt(const Node& n) {
    const Move c = searchParams.counter != 0 ? counterMoveIn(n.t, *n.t.position) : NO_MOVE;
    return isKiller(n, c) ? NO_MOVE : c;
}

// The killers, then the countermove, go before the other quiet moves, when they are quiet
// moves here too.
bool searchKillers(Node& n, int32_t depth, Move hashMove) {
    const Position& p = *n.t.position;
    const Move* k = n.t.killerMoves[n.searchPly];
    const bool killers = searchParams.killers != 0;
    n.counter = counterMoveAt(n);
    const Move first[3] = {killers ? k[0] : NO_MOVE, killers ? k[1] : NO_MOVE, n.counter};
    for (const Move m : first)
        if (isMove(m) && m != hashMove && p.board[moveTo(m)] == EMPTY && isPseudoLegal(p, m) &&
            searchQuietMove(n, m, depth, 0))
            return true;
    return false;
}

bool searchQuiet(Node& n, int32_t depth, Move hashMove, bool nullWindow) {
    Move* list = n.t.plyMoves[n.searchPly].moves;
    const int count = generateQuiet(*n.t.position, list, n.t.historyTargets);
    // With nothing found yet every move must be tried, or a mate would be read into it.
    const int kept = nullWindow && n.best > -MATE_THRESHOLD ? quietMovesKept(depth, n.futile) : ALL_QUIET_MOVES;
    QuietPicker& picker = n.t.quietPickers[n.searchPly];
    if (searchParams.histsort != 0) startPicking(picker, n.t, *n.t.position, list, count);
    for (int i = 0, searched = 0; i < count; ++i) {
        const Move m = searchParams.histsort != 0 ? list[pickNext(picker)] : list[i];
        if (m == hashMove || m == n.counter || isKiller(n, m)) continue;
        if (searchQuietMove(n, m, depth, searched++, kept)) return true;
    }
    return false;
}

}  // namespace

void updatePv(SearchThread& t, int h, Move move) {
    const int below = t.pvLength[h + 1];
    t.pvMoves[h][0] = move;
    std::copy(t.pvMoves[h + 1], t.pvMoves[h + 1] + below, t.pvMoves[h] + 1);
    t.pvLength[h] = below + 1;
}

int32_t alphaBeta(SearchThread& t, int32_t alpha, int32_t beta, int32_t depth, int searchPly, int isNull) {
    Position& p = *t.position;
    if (isMainThread(t)) pollFromSearch();
    ++t.searches;
    t.selectiveDepth = std::max(t.selectiveDepth, int32_t(searchPly));
    t.pvLength[searchPly] = 0;
    if (searchStopped(t)) return 0;
    if (isInCheck(p, p.opponent())) return INFINITE_SCORE;
    // Chains of checks may run deeper than the per-ply storage: settle them statically.
    if (searchPly >= SEARCH_PLIES - 1) return quiesce(t, alpha, beta, searchPly);

    const int32_t alpha0 = alpha, beta0 = beta;
    Node n{t, alpha, beta, -INFINITE_SCORE, NO_MOVE, searchPly, 0};
    Move hashMove = NO_MOVE;
    if (TTEntry e; ttRead(p, e)) {
        ++t.ttHits;
        hashMove = e.move;
        if (e.depth >= depth) {
            const int32_t s = e.score;
            switch (entryBound(e)) {
            case EXACT: return s;
            case LOWER_BOUND:
                if (s >= n.beta) return s;
                if (s > n.alpha) n.alpha = n.best = s;
                break;
            case UPPER_BOUND:
                if (s <= n.alpha) return s;
                n.beta = std::min(n.beta, s);
                break;
            }
        }
    }
    depth -= noTableMoveReduction(p, depth, hashMove, alpha0, beta0);

    int32_t ext = -4;
    if (isNull == 0 && recaptureExtends(p)) ext = searchParams.capext - 4;

    if (isInCheck(p, p.sideToMove)) {
        p.setInCheck(1);
        if (searchPly < 2 * t.currentIteration) ext += searchParams.checkext;
        searchEvasions(n, depth + ext, hashMove);
    } else {
        p.setInCheck(0);
        if (depth < 4 || searchPly > 32) {
            const int32_t v = quiesce(t, n.alpha, n.beta, searchPly);
            tableStore(t, p, 3, NO_MOVE, v, alpha0, beta0);
            return v;
        }
        if (depth > 4 * searchParams.nullMoveMinDepth) {
            const bool nullWindow = beta0 - alpha0 == 1 && !isMateScore(n.beta);
            // A bound only with no exchange pending; the null move reads it either way.
            const bool prunable = nullWindow && staticPruningWanted() && standPatAllowed(p);
            const int32_t s = staticScoreWanted(prunable) ? eval(p) : 0;
            if (prunable && staticScoreCutsOff(s, n.beta, depth)) return s;
            // Settled by the last plies' search, which has the contact checks quiescence lacks;
            // not with a piece in hand, whose quiet drops neither of them sees.
            if (prunable && razorTries(s, n.alpha, depth) && holdsNothing(p, p.sideToMove)) {
                const int32_t v = alphaBeta(t, n.alpha, n.alpha + 1, 4 * searchParams.nullMoveMinDepth, searchPly, isNull);
                if (v <= n.alpha) return v;
            }
            // Skipped moves count as worth the margin, so that the node never reads a mate into them.
            n.futile = prunable && quietMovesFutile(s, n.alpha, depth);
            if (n.futile) n.best = std::max(n.best, futilityScore(s, depth));
            if (isNull == 0 && searchParams.nullreduct != 0 && nullMoveAllowed(s, n.beta)) {
                p.makeNullMove();
                const int32_t r = nullMoveReduction(depth, s - n.beta);
                const int32_t v = -alphaBeta(n.t, -n.beta, 1 - n.beta, depth - r - 4, searchPly + 1, 1);
                p.unmakeNullMove();
                if (v >= n.beta) {
                    tableStore(t, p, std::max(depth, 0), NO_MOVE, v, alpha0, beta0);
                    return v;
                }
            }
            const int32_t d = depth + ext;
            if (!searchHashMove(n, d, hashMove) && !searchCaptures(n, d, hashMove, ALL_CAPTURES) &&
                !searchKillers(n, d, hashMove))
                searchQuiet(n, d, hashMove, nullWindow);
        } else {
            // The last three plies: the static score is a lower bound unless an exchange is pending.
            if (isNull == 1 || standPatAllowed(p)) {
                const int32_t s = eval(p);
                n.best = s;
                n.alpha = std::max(n.alpha, s);
                if (s >= n.beta) {
                    tableStore(t, p, std::max(depth, 0), NO_MOVE, s, alpha0, beta0);
                    return s;
                }
            } else {
                n.best = NO_STAND_PAT;
            }
            const int32_t d = depth + ext;
            if (!searchHashMove(n, d, hashMove) && !searchCaptures(n, d, hashMove, GOOD_CAPTURES))
                searchCaptures(n, d, hashMove, CONTACT_CHECKS);
        }
    }

    const int32_t best = finalScore(p, n.best);
    if (searchStopped(t)) return best;
    tableStore(t, p, std::max(depth, 0), n.bestMove, best, alpha0, beta0);
    if (isMove(n.bestMove) && p.board[moveTo(n.bestMove)] == EMPTY) {
        recordHistory(t, n.bestMove, std::max(depth, 0), p.sideToMove);
        if (searchParams.killers != 0 && best >= beta0) recordKiller(t, searchPly, n.bestMove);
        if (best >= beta0)
            recordQuietCut(t, p, n.bestMove, depth, t.triedQuiets[searchPly], std::min(n.quiets, QUIETS_REMEMBERED));
    }
    return best;
}
