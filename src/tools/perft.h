#pragma once
// Move-tree counts for proving the generators against an independent engine.

#include <cstdint>

#include "position/position.h"

constexpr int MAX_PERFT_DEPTH = 32;

// Leaf count of the legal move tree of the given depth; depth 0 counts 1.
uint64_t perft(Position& p, int depth);

// Helpers shared by both modes: a decimal count up to limit; a new game of the chosen rules
// on the game position; one legal move of a line played on it (false if not legal or no room).
bool parseCount(const char* text, uint64_t limit, uint64_t& value);
void startPerftGame(bool bughouse);
bool playLineMove(const char* text);

// "perft DEPTH [-bughouse] [-holding TEXT] [MOVE ...]": the count per root move and the total.
int runPerft(int argc, char* argv[]);
// "perftsuite FILE [MAXDEPTH]": every case of a reference file; status 0 when all pass.
int runPerftSuite(int argc, char* argv[]);
