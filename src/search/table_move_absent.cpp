/*
 * Yields one full ply or nothing, with the check test run last, only for nodes that pass the
 * others.
 */
#include "search/table_move_absent.h"

#include "movegen/check.h"
#include "search/search_params.h"

namespace {

constexpr int32_t PLY = 4;  // quarter plies

}  // namespace

int32_t noTableMoveReduction(const Position& p, int32_t depth, Move hashMove, int32_t alpha, int32_t beta) {
    const int32_t fromPlies = searchParams.iir;
    // With iir at 4 the reduction begins at depth 16.
    if (fromPlies == 0 || depth < fromPlies * PLY || isMove(hashMove) || beta - alpha <= 1) return 0;
    return isInCheck(p, p.sideToMove) ? 0 : PLY;
}
