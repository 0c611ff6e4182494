/*
 * Two margin tests for skipping a capture, and an upper bound on the material it can win.
 */
#include "search/capture_pruning.h"

#include "position/piece_values.h"

bool exchangeLosesTooMuch(int32_t exchange, int32_t depth, int32_t margin) {
    // With margin 100 at depth 8 the limit is -200: an exchange of -201 is pruned, -200 is not.
    return margin != 0 && depth <= SEE_PRUNE_MAX_DEPTH && exchange < -margin * depth / 4;
}

int32_t captureGainBound(const Position& p, Move m) {
    const int32_t* value = pieceValues.pieceValue;
    int32_t gain = value[p.board[moveTo(m)]];
    if (const PieceType promoted = promotionOf(m)) gain += value[promoted] - value[PAWN];
    // En passant lands on an empty square and takes a pawn.
    if (gain == 0) gain = value[PAWN];
    return gain;
}

bool captureFallsShort(int32_t standPat, int32_t gainBound, int32_t alpha, int32_t margin) {
    return margin != 0 && standPat + gainBound + margin <= alpha;
}
