// The running sums counted afresh from the board and the hands. Moves keep them
// incrementally with the values of the moment, so a new piece value or table leaves them
// stale until they are counted again.

#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/position.h"
#include "position/tables.h"

void Position::recountSums() {
    const int32_t* value = pieceValues.pieceValue;
    int32_t onBoard = 0, inHand = 0, promotionGain = 0;
    pieceSquareSum = 0;
    for (Colour c = WHITE; c <= BLACK; ++c) {
        const int32_t sign = c == WHITE ? 1 : -1;
        for (Bitboard b = occupiedBy[c]; b;) {
            const int s = popLowest(b);
            onBoard += sign * value[board[s]];
            pieceSquareSum += sign * pieceSquare[c][board[s]][s];
            if (promoted & squareMask[s]) promotionGain += sign * (value[board[s]] - value[PAWN]);
        }
        for (PieceType t = PAWN; t <= QUEEN; ++t) inHand += sign * holdings[c][t] * value[t];
    }
    // Bughouse hands come from the server and count like pieces on the board. A crazyhouse
    // capture counts once although the piece then stands in a hand, and a drop counts
    // nothing: from the initial array that makes twice the material the board and hands
    // together plus the promotions' gain.
    if (rules == Rules::BUGHOUSE) material = onBoard + inHand;
    else material = (onBoard + inHand + promotionGain) / 2;
}
