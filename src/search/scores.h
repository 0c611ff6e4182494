#pragma once
// Score scale shared by the search, in hundredths of a pawn from the side to move's view.

#include <cstdint>

constexpr int32_t INFINITE_SCORE = 32000;
// A side with no move left scores -MATE_SCORE (less what the winner still lacks in hand in
// bughouse); each ply of the losing side takes MATE_STEP off, so a mate N moves away scores
// MATE_SCORE - N * MATE_STEP, and every such score lies beyond MATE_THRESHOLD.
constexpr int32_t MATE_SCORE = 30000;
constexpr int32_t MATE_STEP = 10;
constexpr int32_t MATE_THRESHOLD = 20000;
constexpr int32_t STUCK_SCORE = -18000;
// Lost beyond any material hope: the root plays the move that once looked best, and spends
// more time in crazyhouse.
constexpr int32_t LOSING_BADLY = -10000;

// The best a node may claim before its moves when its static score cannot stand: below
// anything a real move scores, yet no mate.
constexpr int32_t NO_STAND_PAT = -10000;
// In bughouse a mate this many moves away or nearer is on the board already: sitting
// for pieces cannot bring it closer, nor can it be escaped by waiting.
constexpr int32_t IMMINENT_MATE_MOVES = 9;
// When every root move but one is mated within this many moves, the one is played at once.
constexpr int32_t MATED_AT_ONCE_MOVES = 3;

// The score of a mate the given number of moves away, for the side that mates.
constexpr int32_t mateIn(int32_t moves) { return MATE_SCORE - moves * MATE_STEP; }

constexpr bool isMateScore(int32_t score) { return score > MATE_THRESHOLD || score < -MATE_THRESHOLD; }

// Moves for a mate score (negative when mated), from the line that leads to it when that
// line ends in mate, else the bound the score itself gives: in bughouse the winner's
// missing hand pieces make a mate look further off than it is.
constexpr int32_t mateMoves(int32_t score, int linePlies, bool lineEndsInMate) {
    if (lineEndsInMate) return score > 0 ? (linePlies + 1) / 2 : -(linePlies / 2);
    const int32_t distance = (MATE_SCORE - (score > 0 ? score : -score)) / MATE_STEP;
    const int32_t moves = distance > 1 ? distance : 1;
    return score > 0 ? moves : -moves;
}
