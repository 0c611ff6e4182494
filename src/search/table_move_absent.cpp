#include "search/table_move_absent.h"

#include "movegen/check.h"
#include "search/search_params.h"

namespace {

constexpr int32_t PLY = 4;  // quarter plies

}  // namespace

int32_t noTableMoveReduction(const Position& p, int32_t depth, Move hashMove) {
    const int32_t fromPlies = searchParams.iir;
    if (fromPlies == 0 || depth < fromPlies * PLY || isMove(hashMove)) return 0;
    return isInCheck(p, p.sideToMove) ? 0 : PLY;
}
