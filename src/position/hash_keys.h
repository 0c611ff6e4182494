#pragma once
// Key tables for the position key; identical on every run, since learn files keep keys.

#include <cstdint>

#include "position/types.h"

// A report fills a hand to at most MAX_HAND_COUNT, and every drop of the game taken back
// afterwards gives one more piece back to it.
constexpr int MAX_HAND_KEY_COUNT = MAX_HAND_COUNT + MAX_PLY;

extern uint64_t pieceKeys[2][7][64];
extern uint64_t holdingsKeys[2][7][MAX_HAND_KEY_COUNT + 1];
extern uint64_t enPassantKeys[66];
extern uint64_t castlingKeys[2][2];

void initHashKeys();
uint64_t randomKey();
