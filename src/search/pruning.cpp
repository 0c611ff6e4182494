#include "search/pruning.h"

#include "search/search_params.h"

namespace {

constexpr int32_t STATIC_CUT_DEPTH = 24;  // quarter plies
constexpr int32_t QUIET_LIMIT_DEPTH = 16;

}  // namespace

bool staticScoreCutsOff(int32_t staticScore, int32_t beta, int32_t depth) {
    const int32_t margin = searchParams.rfp;
    return margin != 0 && depth <= STATIC_CUT_DEPTH && staticScore - margin * depth / 4 >= beta;
}

int quietMovesKept(int32_t depth) {
    const int32_t base = searchParams.lmp;
    if (base == 0 || depth > QUIET_LIMIT_DEPTH) return ALL_QUIET_MOVES;
    const int plies = depth < 4 ? 1 : depth / 4;
    return base * plies * plies;
}
