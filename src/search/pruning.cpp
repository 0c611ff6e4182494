/*
 * Decides from a node's static score and depth what the search may skip: the whole node, its quiet
 * moves or a null move. The settings come from searchParams, where 0 switches a test off, and
 * margins count per ply while depth is in quarter plies, hence the division by 4.
 */
#include "search/pruning.h"

#include "search/search_params.h"

namespace {

constexpr int32_t STATIC_CUT_DEPTH = 24;  // quarter plies
constexpr int32_t QUIET_LIMIT_DEPTH = 16;
// Just above the last three plies, where the node's quiet moves reach the frontier.
constexpr int32_t RAZOR_DEPTH = 16;
constexpr int32_t FUTILITY_DEPTH = 20;

}  // namespace

bool staticScoreWanted(bool prunable) { return prunable || searchParams.nulleval != 0 || searchParams.nullmargin != 0; }

bool staticPruningWanted() { return searchParams.rfp != 0 || searchParams.razor != 0 || searchParams.futility != 0; }

bool staticScoreCutsOff(int32_t staticScore, int32_t beta, int32_t depth) {
    const int32_t margin = searchParams.rfp;
    // With margin 100 at depth 12 the score must stand at least 300 above beta.
    return margin != 0 && depth <= STATIC_CUT_DEPTH && staticScore - margin * depth / 4 >= beta;
}

bool razorTries(int32_t staticScore, int32_t alpha, int32_t depth) {
    const int32_t margin = searchParams.razor;
    return margin != 0 && depth <= RAZOR_DEPTH && staticScore + margin * depth / 4 <= alpha;
}

bool holdsNothing(const Position& p, Colour side) {
    for (PieceType t = PAWN; t <= QUEEN; ++t)
        if (p.holdingsOf(side, t) != 0) return false;
    return true;
}

bool quietMovesFutile(int32_t staticScore, int32_t alpha, int32_t depth) {
    const int32_t margin = searchParams.futility;
    return margin != 0 && depth <= FUTILITY_DEPTH && staticScore + margin * depth / 4 <= alpha;
}

// The sum quietMovesFutile compares, so for the same inputs it is at most alpha where that test
// passed.
int32_t futilityScore(int32_t staticScore, int32_t depth) { return staticScore + searchParams.futility * depth / 4; }

bool nullMoveAllowed(int32_t staticScore, int32_t beta) { return searchParams.nulleval == 0 || staticScore >= beta; }

int quietMovesKept(int32_t depth, bool futile) {
    // Futility drops quiet moves even when lmp is 0.
    if (futile) return 0;
    const int32_t base = searchParams.lmp;
    if (base == 0 || depth > QUIET_LIMIT_DEPTH) return ALL_QUIET_MOVES;
    // Depths under one ply count as one, so a positive base never yields 0: base 3 keeps 3 moves
    // at depth 3 and 12 at depth 8.
    const int plies = depth < 4 ? 1 : depth / 4;
    return base * plies * plies;
}
