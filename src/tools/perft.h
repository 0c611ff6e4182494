#pragma once
// Move-tree counts for proving the generators against an independent engine.

#include <cstdint>

#include "position/position.h"

constexpr int MAX_PERFT_DEPTH = 32;

// Leaf count of the legal move tree of the given depth; depth 0 counts 1.
uint64_t perft(Position& p, int depth);

// "perft DEPTH [-bughouse] [-holding TEXT] [MOVE ...]": the count per root move and the total.
int runPerft(int argc, char* argv[]);
// "perftsuite FILE [MAXDEPTH]": every case of a reference file; status 0 when all pass.
int runPerftSuite(int argc, char* argv[]);
