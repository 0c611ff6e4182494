#include "search/reductions.h"

#include "search/search_params.h"

namespace {

// Below this the child is in the last plies, where a reduction drops it into quiescence.
constexpr int32_t FIRST_REDUCED_DEPTH = 12;
// The first quiet moves come from the history targets and are too often the best.
constexpr int FIRST_REDUCED_MOVE = 3;
// Far down the list a move is all but never best: it loses twice as much.
constexpr int FAR_DOWN_THE_LIST = 16;
constexpr int32_t DEEP_ENOUGH_FOR_MORE = 24;

}  // namespace

int32_t lateMoveReduction(int32_t depth, int quietIndex) {
    const int32_t r = searchParams.lmr;
    if (r == 0 || depth < FIRST_REDUCED_DEPTH || quietIndex < FIRST_REDUCED_MOVE) return 0;
    if (quietIndex >= FAR_DOWN_THE_LIST && depth >= DEEP_ENOUGH_FOR_MORE) return 2 * r;
    return r;
}

int32_t nullMoveReduction(int32_t depth) { return 4 * searchParams.nullreduct + depth * searchParams.nullgrow / 64; }
