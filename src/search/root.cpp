// The root: table move first, a null-window test of every later move, the moves kept in
// the order of their last scores, and the stops on time, depth and decided scores.

#include "search/root.h"

#include <algorithm>
#include <cstdio>

#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/check.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/alphabeta.h"
#include "search/aspiration.h"
#include "search/game_modes.h"
#include "search/killers.h"
#include "search/learn.h"
#include "search/report.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/search_thread.h"
#include "search/sitting_state.h"
#include "search/thread_pool.h"
#include "search/threats.h"
#include "search/time_control.h"
#include "search/ttable.h"

namespace {

// Repetitions of the root score as the rating difference says a draw is worth; kept in the
// range of a rating difference so that it never reads as a mate.
constexpr int32_t CONTEMPT_LIMIT = 500;

// The root entry of a position searched before, played again without a search when exact.
void useTableEntry(SearchThread& t, Move* root, int n, Move& move, int32_t& score, int& iteration, bool& skipFirst,
                   Move& bestMoveEver) {
    TTEntry e;
    if (!ttRead(*t.position, e)) return;
    ++t.ttHits;
    Move* found = std::find(root, root + n, e.move);
    if (entryBound(e) != EXACT || !isMove(e.move) || found == root + n) {
        score = e.score;
        return;
    }
    move = bestMoveEver = e.move;
    score = e.score;
    t.pvLength[0] = t.pvLength[1] = 0;
    std::swap(*found, root[0]);
    iteration = e.depth / 4 + 1;
    skipFirst = true;
    if (searchReport.alreadySearched) searchReport.alreadySearched(iteration, score, move);
}

void reportThinking(int32_t score) {
    if (searchReport.thinking) searchReport.thinking(score);
}

// Beyond the last depth a sitting engine has nothing left to search: it waits for the sitting to end.
void waitWhileSitting() {
    pollInputWhile([] { return sittingState.sitting && !searchControl.stopSearch; });
}

// Several lines asked for: each of the best moves must have an exact score, so a later
// move is tested against the worst line kept instead of the best, and until the lines are
// full against a score below any move's.
constexpr int32_t BELOW_ANY_MOVE = -MATE_SCORE - 1;

int linesWanted() { return std::clamp(searchParams.multipv, 1, MAX_ROOT_LINES); }

int32_t lineBound(const SearchThread& t, int wanted) {
    return t.rootLineCount < wanted ? BELOW_ANY_MOVE : t.rootLines[wanted - 1].score;
}

// Files the move just searched, with the line below it, among the best; equal scores keep
// their order of search.
void keepLine(SearchThread& t, Move move, int32_t score, int wanted) {
    auto& rootLines = t.rootLines;
    auto& rootLineCount = t.rootLineCount;
    int at = rootLineCount;
    while (at > 0 && rootLines[at - 1].score < score) --at;
    if (at >= wanted) return;
    for (int i = std::min(rootLineCount, wanted - 1); i > at; --i) rootLines[i] = rootLines[i - 1];
    rootLineCount = std::min(rootLineCount + 1, wanted);
    RootLine& line = rootLines[at];
    line.score = score;
    line.length = std::min(t.pvLength[1] + 1, SEARCH_PLIES);
    line.moves[0] = move;
    std::copy(t.pvMoves[1], t.pvMoves[1] + line.length - 1, line.moves + 1);
}

// The learned value of the reply position shifts the score and buys or saves 4 ms a point
// of the main thread's clock.
int32_t learnedShift(const SearchThread& t) {
    const int32_t L = learnProbe(*t.position);
    if (isMainThread(t)) shiftAllotment(-4.0 * L);
    return L;
}

// A bound of the root's window as the reply sees it, shifted by the learned value unless open.
int32_t childBound(int32_t bound, int32_t L) {
    return bound <= -INFINITE_SCORE || bound >= INFINITE_SCORE ? -bound : L - bound;
}

int32_t searchInWindows(SearchThread& t, Move move, int32_t depth, Window w) {
    Position& pos = *t.position;
    pos.makeMove(move);
    const int32_t L = learnedShift(t);
    int32_t s;
    for (;;) {
        s = L - alphaBeta(t, childBound(w.high, L), childBound(w.low, L), depth - 4, 1, 0);
        if (searchStopped(t) || (s > w.low && s < w.high)) break;
        if ((s <= w.low && w.low <= -INFINITE_SCORE) || (s >= w.high && w.high >= INFINITE_SCORE)) break;
        w = widenWindow(w, s);
    }
    pos.unmakeMove();
    return searchStopped(t) ? 0 : s;
}

}  // namespace

int32_t searchFirstRootMove(SearchThread& th, Move move, int32_t depth, int32_t p) {
    const Window w = firstWindow(p);
    if (w.low > -INFINITE_SCORE) return searchInWindows(th, move, depth, w);
    Position& pos = *th.position;
    pos.makeMove(move);
    const int32_t L = learnedShift(th);
    const int32_t t = alphaBeta(th, L - p - 1, L - p, depth - 4, 1, 0);
    const int32_t s = L - t;
    pos.unmakeMove();
    if (searchStopped(th)) return 0;
    pos.makeMove(move);
    const int32_t u = s >= p + 1 ? alphaBeta(th, -INFINITE_SCORE, t, depth - 4, 1, 0)
                                 : alphaBeta(th, t, INFINITE_SCORE, depth - 4, 1, 0);
    pos.unmakeMove();
    return searchStopped(th) ? 0 : L - u;
}

int32_t searchRootMove(SearchThread& th, Move move, int32_t depth, int32_t b) {
    Position& pos = *th.position;
    pos.makeMove(move);
    const int32_t L = learnedShift(th);
    const int from = moveFrom(move), to = moveTo(move);
    const bool keepsDepth = isInCheck(pos, pos.sideToMove) || createsThreat(pos, to) || parriesThreat(pos, from, to);
    const int32_t d = depth - 4 + (keepsDepth ? 0 : -2);
    const int32_t t = alphaBeta(th, L - b - 1, L - b, d, 1, 0);
    const int32_t s = L - t;
    pos.unmakeMove();
    if (searchStopped(th)) return 0;
    if (s < b + 1) return s;
    pos.makeMove(move);
    const int32_t u = alphaBeta(th, -INFINITE_SCORE, t, d, 1, 0);
    pos.unmakeMove();
    return searchStopped(th) ? 0 : L - u;
}

// A helper deepens on its own from a staggered first iteration, so that its tree differs
// from the main thread's; it only fills the table and reports nothing.
void searchAsHelper(SearchThread& t, int maxIterations) {
    Position& p = *t.position;
    t.selectiveDepth = 0;
    clearKillers(t);
    p.setInCheck(0);
    Move* root = t.plyMoves[0].moves;
    const int n = keepSearchMoves(root, legalMoves(p, root, t.historyTargets));
    root[n] |= NO_MOVE;
    int32_t score = -INFINITE_SCORE;
    for (int iteration = 2 + t.index % 2; n > 0 && iteration < std::min(maxIterations, MAX_ITERATIONS); ++iteration) {
        t.currentIteration = iteration;
        const int32_t depth = depthForIteration[iteration];
        int32_t s = searchFirstRootMove(t, root[0], depth, score);
        if (searchStopped(t)) return;
        score = t.rootScores[0] = s;
        for (int k = 1; k < n; ++k) {
            s = searchRootMove(t, root[k], depth, score);
            if (searchStopped(t)) return;
            t.rootScores[k] = s;
            score = std::max(score, s);
        }
        sortByScore(root, t.rootScores, n);
    }
}

void searchRoot(int maxIterations, Move& move, int32_t& score) {
    SearchThread& t = mainSearch();
    Position& p = searchPosition;
    auto& rootScores = t.rootScores;
    searchStartMs = lastOutputMs = nowMs();
    t.selectiveDepth = 0;
    rootSettled = 0;
    clearKillers(t);
    score = -INFINITE_SCORE;
    int32_t bestScoreEver = -INFINITE_SCORE;
    rootScores[1] = -INFINITE_SCORE;
    Move bestMoveEver = NO_MOVE;
    bool skipFirst = false;
    int iteration = 1;
    p.setInCheck(0);

    Move* root = t.plyMoves[0].moves;
    const int n = keepSearchMoves(root, legalMoves(p, root, t.historyTargets));
    root[n] |= NO_MOVE;
    // Whatever stops the search from here on, a legal move is ready to be played.
    move = root[0];
    if (n == 1 && searchPosition.rules == Rules::CRAZYHOUSE && !gameModes.analyzeMode) return;
    if (n == 0) {
        t.rootMoveIndex = 0;
        if (searchReport.noLegalMove) searchReport.noLegalMove();
        waitForInput();
        return;
    }

    useTableEntry(t, root, n, move, score, iteration, skipFirst, bestMoveEver);
    if (!gameModes.analyzeMode) {
        const int32_t contempt = std::clamp(gameModes.ratingDifference, -CONTEMPT_LIMIT, CONTEMPT_LIMIT);
        tableStore(t, p, 32, NO_MOVE, -contempt, -INFINITE_SCORE, INFINITE_SCORE);
    }
    allocateTime();
    // A depth limit of 1 still searches one iteration; N > 1 searches N - 1.
    const int32_t lastIteration = searchParams.searchDepthLimit == 1 ? 2 : searchParams.searchDepthLimit;

    const int wanted = linesWanted();

    int32_t& finished = searchControl.searchFinished;
    finished = false;
    Move previousBest = move;
    int32_t previousScore = score;
    // The root entry just stored goes to the helpers too, and the allotment is set before they start.
    startHelpers(maxIterations);
    for (;; ++iteration) {
        t.currentIteration = iteration;
        if (iteration >= maxIterations || iteration >= MAX_ITERATIONS) {
            finished = true;
            if (!sittingState.sitting) break;
            if (iteration >= MAX_ITERATIONS) {
                waitWhileSitting();
                break;
            }
        }
        t.rootMoveIndex = 0;
        // The counting rule stretches its target by its own measure instead of doubling.
        const bool doublings = !clockRuleCountsIncrements() && searchPosition.rules == Rules::CRAZYHOUSE;
        if (doublings && score <= LOSING_BADLY && iteration > 5) doubleAllotment();
        if ((iterationTimeUsedUp(gamePosition) && iteration >= 2) ||
            (searchParams.searchDepthLimit != 0 && iteration >= lastIteration)) {
            if (!sittingState.sitting) {
                finished = searchParams.searchDepthLimit != 0 && iteration >= lastIteration;
                stopSearchUnlessSitting();
                break;
            }
        }

        t.rootLineCount = 0;
        int32_t s = score;
        if (!skipFirst) s = searchFirstRootMove(t, root[0], depthForIteration[iteration], score);
        skipFirst = false;
        if (searchControl.stopSearch) break;
        score = rootScores[0] = s;
        move = root[0];
        if (s > bestScoreEver) {
            bestScoreEver = s;
            bestMoveEver = root[0];
        }
        if (wanted > 1) keepLine(t, root[0], s, wanted);
        updatePv(t, 0, root[0]);
        reportThinking(score);
        // A first move that collapsed below the runner-up deserves more time, if the clock has it.
        if (doublings && s + 80 < rootScores[1] && iteration > 3 &&
            gamePosition.clockOf(p.sideToMove) > 4 * searchControl.timeAllotment)
            doubleAllotment();

        for (int k = 1; k < n; ++k) {
            t.rootMoveIndex = k;
            const int32_t bound = wanted > 1 ? lineBound(t, wanted) : score;
            s = searchRootMove(t, root[k], depthForIteration[iteration], bound);
            if (searchControl.stopSearch) break;
            rootScores[k] = s;
            if (wanted > 1 && s > bound) keepLine(t, root[k], s, wanted);
            if (s > score) {
                move = root[k];
                score = s;
                updatePv(t, 0, root[k]);
                reportThinking(score);
            }
        }
        sortByScore(root, rootScores, n);
        if (wanted > 1 && searchReport.rootLines) searchReport.rootLines(t.rootLineCount);
        noteIteration(iteration, move != previousBest, previousScore - score);
        previousBest = move;
        previousScore = score;
        if (!gameModes.analyzeMode &&
            (isMateScore(score) || rootScores[1] < -mateIn(MATED_AT_ONCE_MOVES)))
            stopSearchUnlessSitting();
        if (searchControl.stopSearch) break;
    }

    stopHelpers();
    noteSearchEnded();
    // When losing badly, the move that once looked best is the better hope.
    if (score <= LOSING_BADLY && isMove(bestMoveEver) && !gameModes.analyzeMode) move = bestMoveEver;
    if (!searchControl.searchAgain && !gameModes.analyzeMode && !gameModes.forceMode) {
        rootSettled = 1;
        reportThinking(score);
        searchEndMs = nowMs();
        if (searchReport.summary) searchReport.summary(move, score);
        searchControl.totalClockTicks += searchEndMs - searchStartMs;
    }
    // A finished search in force mode waits for the next command instead of starting over.
    if (gameModes.forceMode && t.currentIteration >= MAX_ITERATIONS) waitForInput();
}
