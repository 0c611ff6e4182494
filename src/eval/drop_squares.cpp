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

// The squares where each colour's attack count exceeds the other's, found together so that
// both counts are read once, sixteen squares a step where the processor allows.
void countLeads(const Position& p, Bitboard& whiteAhead, Bitboard& blackAhead) {
    const int16_t* white = p.attackCount[WHITE];
    const int16_t* black = p.attackCount[BLACK];
    whiteAhead = blackAhead = 0;
#ifdef __SSE2__
    const auto load = [](const int16_t* a) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)); };
    for (int i = 0; i < 64; i += 16) {
        const __m128i w0 = load(white + i), w1 = load(white + i + 8);
        const __m128i b0 = load(black + i), b1 = load(black + i + 8);
        const auto bits = [](__m128i low, __m128i high) {
            return Bitboard(uint16_t(_mm_movemask_epi8(_mm_packs_epi16(low, high))));
        };
        whiteAhead |= bits(_mm_cmpgt_epi16(w0, b0), _mm_cmpgt_epi16(w1, b1)) << i;
        blackAhead |= bits(_mm_cmpgt_epi16(b0, w0), _mm_cmpgt_epi16(b1, w1)) << i;
    }
#else
    for (int s = 0; s < 64; ++s) {
        whiteAhead |= Bitboard(white[s] > black[s]) << s;
        blackAhead |= Bitboard(black[s] > white[s]) << s;
    }
#endif
}

// Where the colour could drop what it holds in the enemy half; empty for an empty hand.
Bitboard dropTargets(const Position& p, Colour colour) {
    const int32_t* hand = p.holdings[colour];
    const bool pieces = hand[ROOK] | hand[KNIGHT] | hand[BISHOP] | hand[QUEEN];
    if (!pieces && !hand[PAWN]) return 0;
    Bitboard squares = ~p.occupied() & (colour == WHITE ? UPPER_HALF : LOWER_HALF);
    if (!pieces) squares &= ~(colour == WHITE ? RANK_8 : RANK_1);
    return squares;
}

} // namespace

int32_t dropSquaresOf(const Position& p, Colour colour) {
    const Bitboard targets = dropTargets(p, colour);
    if (!targets) return 0;
    Bitboard whiteAhead, blackAhead;
    countLeads(p, whiteAhead, blackAhead);
    return popCount(targets & ~(colour == WHITE ? blackAhead : whiteAhead));
}

int32_t dropSquaresTerm(const Position& p) {
    const Bitboard white = dropTargets(p, WHITE), black = dropTargets(p, BLACK);
    if (!(white | black)) return 0;
    Bitboard whiteAhead, blackAhead;
    countLeads(p, whiteAhead, blackAhead);
    return popCount(white & ~blackAhead) - popCount(black & ~whiteAhead);
}
