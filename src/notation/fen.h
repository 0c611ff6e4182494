#pragma once
// Positions as FEN text, in the crazyhouse forms interfaces write: holdings in brackets
// after the board ([QRbn], [-], []) or as a ninth rank (.../RNBQKBNR/QRbn), promoted
// pieces marked with '~', castling as KQkq or as the rooks' files, en passant, counters.

#include <cstddef>
#include <cstdint>

#include "position/position.h"

// 0 with p set up as the position the same moves from the initial array would reach, but
// at ply 1 (clocks, colours played and the turn's start are left alone); -1 on a malformed
// or impossible FEN, with p unchanged.
int32_t readFen(Position& p, const char* fen, Rules rules);

// The position as FEN with bracketed holdings and the counters 0 and 1, into at least
// FEN_TEXT_SIZE bytes (enough for 64 marked pieces and full hands).
constexpr size_t FEN_TEXT_SIZE = 512;
void writeFen(const Position& p, char* text);
