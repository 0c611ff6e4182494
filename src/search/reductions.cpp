#include "search/reductions.h"

#include <algorithm>
#include <cmath>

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

// The scaled table: log(plies) x log(move number) / 2 plies at a null window. Beyond its
// edges the logarithms barely grow, so the last row and column stand for the rest.
constexpr int TABLE_DEPTHS = 128;  // quarter plies
constexpr int TABLE_MOVES = 256;
// A node with a window keeps a ply more of a late move: its score is the one the root sees.
constexpr int32_t WIDE_WINDOW_RELIEF = 4;
// The reduced search still looks one ply ahead before quiescence settles it.
constexpr int32_t LEAST_REDUCED_DEPTH = 4;

int16_t reductionTable[TABLE_DEPTHS][TABLE_MOVES];
int32_t tableScale = 0;  // the setting the table was built for; 0 before any

int16_t entryFor(int d, int i, int32_t scale) {
    const double plies = d < 4 || i == 0 ? 0.0 : std::log(d / 4.0) * std::log(double(i)) / 2.0;
    return int16_t(std::lround(4.0 * plies * scale / 100.0));
}

// Built before each search, so that the search never allocates nor writes it while helper
// threads read it; a setting changed during a search is computed entry by entry.
void buildTable(int32_t scale) {
    for (int d = 0; d < TABLE_DEPTHS; ++d)
        for (int i = 0; i < TABLE_MOVES; ++i) reductionTable[d][i] = entryFor(d, i, scale);
    tableScale = scale;
}

int32_t tableReduction(int32_t depth, int quietIndex, bool wideWindow) {
    const int32_t scale = searchParams.lmrtable;
    const int d = std::min(depth, TABLE_DEPTHS - 1), i = std::min(quietIndex + 1, TABLE_MOVES - 1);
    int32_t r = scale == tableScale ? reductionTable[d][i] : entryFor(d, i, scale);
    if (wideWindow) r -= WIDE_WINDOW_RELIEF;
    return std::clamp(r, 0, depth - LEAST_REDUCED_DEPTH);
}

}  // namespace

void prepareReductions() {
    if (searchParams.lmrtable != 0 && searchParams.lmrtable != tableScale) buildTable(searchParams.lmrtable);
}

int32_t lateMoveReduction(int32_t depth, int quietIndex, bool wideWindow, QuietKind kind) {
    const int32_t r = searchParams.lmr;
    if (r == 0 || depth < FIRST_REDUCED_DEPTH || quietIndex < FIRST_REDUCED_MOVE) return 0;
    if (kind == GIVES_CHECK) return 0;
    if (kind == THREATENS && (searchParams.lmrthreat == 0 || quietIndex < searchParams.lmrthreat)) return 0;
    if (searchParams.lmrtable != 0) return tableReduction(depth, quietIndex, wideWindow);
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
