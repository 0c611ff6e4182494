/*
 * Plays seeded random games on the engine's own legal move list, showing each position to a
 * callback, and tests attacks square by square from naive per-piece attack sets. One generator
 * supplies both hands and moves, so the draws follow from the seed.
 */
#include "support/random_games.h"

#include <random>

#include "movegen/legality.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"

namespace {

void randomHands(Position& p, std::mt19937& random) {
    // Each holding is drawn from 0 to 2.
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t) p.setHoldings(c, t, int(random() % 3));
}

} // namespace

void playRandomGames(Rules rules, uint32_t seed, int games, int plies, const std::function<void(Position&)>& visit) {
    std::mt19937 random(seed);
    for (int game = 0; game < games; ++game) {
        auto p = startPosition(rules);
        if (rules == Rules::BUGHOUSE) randomHands(*p, random);
        for (int i = 0; i < plies; ++i) {
            // Plies 9, 19, 29 and so on get new hands before visit, so the callback sees them.
            if (rules == Rules::BUGHOUSE && i % 10 == 9) randomHands(*p, random);
            visit(*p);
            MoveList legal;
            const int n = legalMoves(*p, legal.moves);
            // A position without legal moves is still visited before the game ends.
            if (n == 0) break;
            p->makeMove(legal.moves[random() % n]);
        }
    }
}

bool naivelyAttacked(const Position& p, Colour by, int square) {
    // Clearing the lowest set bit makes one pass per piece.
    for (Bitboard b = p.occupiedBy[by]; b; b &= b - 1)
        if (naiveAttacks(p, __builtin_ctzll(b)) & (Bitboard(1) << square)) return true;
    return false;
}
