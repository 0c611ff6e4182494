#pragma once
// Recomputes every redundant view of a position from its board, colours, hands and rights,
// independently of the incremental code, and reports what disagrees.

#include <cstdint>
#include <string>

#include "position/position.h"

struct CheckOptions {
    bool key = true;        // off inside a null-move line, whose key keeps the old en-passant part
    bool material = true;   // board plus hands; crazyhouse callers pass expectedMaterial instead
    bool useExpectedMaterial = false;
    int32_t expectedMaterial = 0;
};

// Empty when consistent, else one line per disagreement.
std::string checkConsistency(const Position& p, const CheckOptions& options = {});

// Attack set of the piece on s computed by walking rays over the board.
Bitboard naiveAttacks(const Position& p, int s);

// Board and hand material, white minus black.
int32_t boardAndHandMaterial(const Position& p);

// What a crazyhouse capture by m puts into the mover's hand, signed for white; material
// counts the capture once, so the hand piece is left out of it.
int32_t captureHandGain(const Position& before, Move m);

// The key the incremental updates must have produced for this position, made another way
// than the set-up's key from the fields: the initial array edited into this position one
// piece, hand piece, right and passed square at a time by the key-keeping primitives.
uint64_t keyByEdits(const Position& p);

// Empty when every field a reader may use is equal (per-ply entries below the ply only).
std::string compareForReaders(const Position& a, const Position& b);
