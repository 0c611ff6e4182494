#pragma once
// Key tables for the position key; identical on every run, since learn files keep keys.

#include <cstdint>

extern uint64_t pieceKeys[2][7][64];
extern uint64_t holdingsKeys[2][7][17];
extern uint64_t enPassantKeys[66];
extern uint64_t castlingKeys[2][2];

void initHashKeys();
uint64_t randomKey();
