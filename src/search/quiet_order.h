#pragma once
// Scores that put the quiet moves most likely to cut off first: a history by origin and
// target, continuation histories against the last two moves, and a countermove.

#include <cstdint>

#include "position/position.h"

// Bounds every history entry; the gravity of an update keeps values inside it.
constexpr int32_t HISTORY_LIMIT = 16384;
// Quiet moves of one node remembered for the malus; later ones go unpunished.
constexpr int QUIETS_REMEMBERED = 64;

struct SearchThread;

// The tables live in each thread's record. Origin: the from-square, or 64 + the piece for a drop.

// For a new game. Between moves the tables are kept: the gravity of new updates fades old ones.
void clearQuietOrder(SearchThread& t);
// The reward for a cut at depth (quarter plies): about the square of the depth, capped.
int32_t historyBonus(int32_t depth);
// Moves an entry towards +/-HISTORY_LIMIT by bonus, the more slowly the nearer it is.
void applyGravity(int16_t& entry, int32_t bonus);
// The order score of a quiet move in p, with the continuation parts when they are asked for.
int32_t quietScore(const SearchThread& t, const Position& p, Move m);
// The countermove to the last move made in p, or NO_MOVE.
Move counterMoveIn(const SearchThread& t, const Position& p);
// A quiet move cut off at a node searched to depth: it gains, the quiet moves tried before
// it there (tried[0..count), the cut move among them or not) lose as much.
void recordQuietCut(SearchThread& t, const Position& p, Move cut, int32_t depth, const Move* tried, int count);

// The quiet moves' order at one node: scored once, then taken best first.
struct QuietPicker {
    int64_t keys[MOVE_LIST_SIZE];
    int count;
    int next;
};
// Scores list[0..count) in p; ties keep the list's order.
void startPicking(QuietPicker& picker, const SearchThread& t, const Position& p, const Move* list, int count);
// The index in list of the best move not yet taken, or -1 when none is left.
int pickNext(QuietPicker& picker);
