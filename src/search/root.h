#pragma once
// Iterative deepening over the legal moves of the search position.

#include <cstdint>

#include "position/types.h"

struct SearchThread;

// The main thread's search, with the helpers searching beside it. Leaves the chosen move and its score; move is not a move when there is none.
void searchRoot(int maxIterations, Move& move, int32_t& score);
// Score of the first root move at this depth, searched around the previous score; 0 after a stop.
int32_t searchFirstRootMove(SearchThread& t, Move move, int32_t depth, int32_t previousScore);
// Score of a later root move: exact when it beats bestScore, else an upper bound; 0 after a stop.
int32_t searchRootMove(SearchThread& t, Move move, int32_t depth, int32_t bestScore);
// A helper thread's search of its position's root, until the stop or maxIterations.
void searchAsHelper(SearchThread& t, int maxIterations);
