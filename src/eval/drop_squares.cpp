#include "eval/drop_squares.h"

#include "position/tables.h"

namespace {

// Ranks 5 to 8 and 1 to 4, one byte a file.
constexpr Bitboard UPPER_HALF = 0xF0F0F0F0F0F0F0F0ULL;
constexpr Bitboard LOWER_HALF = ~UPPER_HALF;
constexpr Bitboard RANK_1 = 0x0101010101010101ULL;
constexpr Bitboard RANK_8 = RANK_1 << 7;

} // namespace

int32_t dropSquaresOf(const Position& p, Colour colour) {
    const int32_t* hand = p.holdings[colour];
    const bool pieces = hand[ROOK] | hand[KNIGHT] | hand[BISHOP] | hand[QUEEN];
    if (!pieces && !hand[PAWN]) return 0;
    Bitboard squares = ~p.occupied() & (colour == WHITE ? UPPER_HALF : LOWER_HALF);
    if (!pieces) squares &= ~(colour == WHITE ? RANK_8 : RANK_1);
    const int16_t* own = p.attackCount[colour];
    const int16_t* theirs = p.attackCount[opposite(colour)];
    int32_t count = 0;
    while (squares) {
        const int s = popLowest(squares);
        count += theirs[s] <= own[s];
    }
    return count;
}

int32_t dropSquaresTerm(const Position& p) { return dropSquaresOf(p, WHITE) - dropSquaresOf(p, BLACK); }
