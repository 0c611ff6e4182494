/*
 * Subtracts the kings' table entries, leaving the weighting to kingSafety.
 */
#include "eval/king_square.h"

#include "position/piece_square.h"

int32_t kingSquareTerm(const Position& p) {
    return pieceSquare[WHITE][KING][p.kingSquare[WHITE]] - pieceSquare[BLACK][KING][p.kingSquare[BLACK]];
}
