// Static exchange evaluation on paper (the board is never changed) and capture ordering by it.

#include "movegen/exchange.h"

#include <algorithm>

#include "position/attacks.h"
#include "position/piece_values.h"

namespace {

// Bughouse drops can crowd a board past 32 pieces, but at most 35 squares reach a target
// (27 on its lines, 8 a knight jump away): the move and 35 recaptures always fit.
constexpr int GAIN_SLOTS = 36;

// Cheapest kind first; the order is fixed even when the tunable values say otherwise.
constexpr PieceType RECAPTURE_ORDER[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};

// The slider of either colour standing straight behind `square` as seen from `target`,
// which joins once the piece on `square` has gone in.
inline Bitboard hiddenBehind(const Position& p, int square, int target) {
    const int t = lineType[square][target];
    if (t == 0) return 0;
    const Bitboard line = t == ROOK ? rookAttacksFrom(p, square) : bishopAttacksFrom(p, square);
    return line & rayBeyond[target][square] & (p.piecesOfType[t] | p.piecesOfType[QUEEN]);
}

// Lowest square of the cheapest attacker, or -1.
inline int cheapestAttacker(const Position& p, Bitboard own) {
    for (PieceType t : RECAPTURE_ORDER)
        if (const Bitboard b = own & p.piecesOfType[t]) return lowestSquare(b);
    return -1;
}

} // namespace

int staticExchange(const Position& p, Colour side, Move move) {
    const int from = moveFrom(move), to = moveTo(move);
    Bitboard attackers = (attackersOf(p, to) & ~squareMask[from]) | hiddenBehind(p, from, to);
    int32_t gain[GAIN_SLOTS];
    gain[0] = pieceValues.pieceValue[p.board[to]];
    int32_t atRisk = pieceValues.pieceValue[p.board[from]];
    int32_t sign = -1;
    int n = 1;
    while (attackers && n < GAIN_SLOTS) {
        side = opposite(side);
        const int sq = cheapestAttacker(p, attackers & p.occupiedBy[side]);
        if (sq < 0) break;
        gain[n] = gain[n - 1] + sign * atRisk;
        ++n;
        attackers &= ~squareMask[sq];
        atRisk = pieceValues.pieceValue[p.board[sq]];
        sign = -sign;
        attackers |= hiddenBehind(p, sq, to);
    }
    // Each side may stop capturing when going on would not pay.
    for (int i = n - 1; i >= 1; --i)
        gain[i - 1] = i & 1 ? std::min(gain[i - 1], gain[i]) : std::max(gain[i - 1], gain[i]);
    return gain[0];
}

// Bubble sort: stable, and a single pass on the usual short, nearly sorted list.
Move* orderCaptures(Position& p, Move* list) {
    int32_t rating[MOVE_LIST_SIZE];
    int count = 0;
    for (; count < MOVE_LIST_SIZE && isMove(list[count]); ++count) {
        const Move m = list[count];
        // En passant and quiet promotions land on an empty square.
        rating[count] = p.board[moveTo(m)] != EMPTY ? staticExchange(p, p.sideToMove, m) : pieceValues.pieceValue[KNIGHT];
    }
    if (count == 0) {
        p.bestCaptureGain[p.ply] = 0;
        return list;
    }
    for (int last = count - 1, swapped = 1; swapped; --last) {
        swapped = 0;
        for (int i = 0; i < last; ++i)
            if (rating[i] < rating[i + 1]) {
                std::swap(rating[i], rating[i + 1]);
                std::swap(list[i], list[i + 1]);
                swapped = 1;
            }
    }
    p.bestCaptureGain[p.ply] = std::max(rating[0], 0);
    if (rating[0] < GOOD_CAPTURE_MIN) return list;
    int good = 1;
    while (good < count && rating[good] >= GOOD_CAPTURE_MIN) ++good;
    return list + good;
}
