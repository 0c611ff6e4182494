#include "search/reductions.h"

#include <algorithm>

#include "search/search_params.h"

namespace {

// Below this the child is in the last plies, where a reduction drops it into quiescence.
constexpr int32_t FIRST_REDUCED_DEPTH = 12;
// The first quiet moves come from the history targets and are too often the best.
constexpr int FIRST_REDUCED_MOVE = 3;
// Far down the list a move is all but never best: it loses twice as much.
constexpr int FAR_DOWN_THE_LIST = 16;
constexpr int32_t DEEP_ENOUGH_FOR_MORE = 24;
// A static score far over beta buys at most this much more, in quarter plies.
constexpr int32_t MOST_FOR_THE_MARGIN = 12;
// The top of the last plies, which search no quiet move.
constexpr int32_t LAST_PLIES_DEPTH = 12;

}  // namespace

int32_t lateMoveReduction(int32_t depth, int quietIndex) {
    const int32_t r = searchParams.lmr;
    if (r == 0 || depth < FIRST_REDUCED_DEPTH || quietIndex < FIRST_REDUCED_MOVE) return 0;
    if (quietIndex >= FAR_DOWN_THE_LIST && depth >= DEEP_ENOUGH_FOR_MORE) return 2 * r;
    return r;
}

int32_t nullMoveReduction(int32_t depth, int32_t overBeta) {
    int32_t r = 4 * searchParams.nullreduct + depth * searchParams.nullgrow / 64;
    const int32_t perPly = searchParams.nullmargin;
    // Never into the last plies, which try no quiet move: a drop mate does not care how far
    // ahead the static score is.
    const int32_t room = depth - r - 4 - (LAST_PLIES_DEPTH + 1);
    if (perPly != 0 && overBeta > 0 && room > 0) r += std::min({4 * (overBeta / perPly), MOST_FOR_THE_MARGIN, room});
    return r;
}
