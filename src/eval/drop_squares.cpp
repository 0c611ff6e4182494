#include "eval/drop_squares.h"

#include "position/tables.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Ranks 5 to 8 and 1 to 4, one byte a file.
constexpr Bitboard UPPER_HALF = 0xF0F0F0F0F0F0F0F0ULL;
constexpr Bitboard LOWER_HALF = ~UPPER_HALF;
constexpr Bitboard RANK_1 = 0x0101010101010101ULL;
constexpr Bitboard RANK_8 = RANK_1 << 7;

// The squares where theirs[s] <= own[s]: sixteen squares a step where the processor allows.
Bitboard notOutnumbered(const int16_t* own, const int16_t* theirs) {
    Bitboard safe = 0;
#ifdef __SSE2__
    for (int i = 0; i < 64; i += 16) {
        const auto load = [](const int16_t* a) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)); };
        const __m128i low = _mm_cmpgt_epi16(load(theirs + i), load(own + i));
        const __m128i high = _mm_cmpgt_epi16(load(theirs + i + 8), load(own + i + 8));
        safe |= Bitboard(uint16_t(~_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << i;
    }
#else
    for (int s = 0; s < 64; ++s) safe |= Bitboard(theirs[s] <= own[s]) << s;
#endif
    return safe;
}

} // namespace

int32_t dropSquaresOf(const Position& p, Colour colour) {
    const int32_t* hand = p.holdings[colour];
    const bool pieces = hand[ROOK] | hand[KNIGHT] | hand[BISHOP] | hand[QUEEN];
    if (!pieces && !hand[PAWN]) return 0;
    Bitboard squares = ~p.occupied() & (colour == WHITE ? UPPER_HALF : LOWER_HALF);
    if (!pieces) squares &= ~(colour == WHITE ? RANK_8 : RANK_1);
    const int16_t* own = p.attackCount[colour];
    const int16_t* theirs = p.attackCount[opposite(colour)];
    return popCount(squares & notOutnumbered(own, theirs));
}

int32_t dropSquaresTerm(const Position& p) { return dropSquaresOf(p, WHITE) - dropSquaresOf(p, BLACK); }
