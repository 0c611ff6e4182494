#pragma once
// The opening book: lines of game moves from the start, read once from "noon.txt" and
// kept sorted, so that the first line that begins with the game so far gives the move.

#include <cstdint>
#include <string>
#include <vector>

#include "position/position.h"

// The book is asked for the moves of the first plies only.
constexpr int32_t LAST_BOOK_PLY = 9;

extern std::vector<std::string> bookLines;
// Set by the first lookup, which reads the file; it is not read again, also when missing.
extern int32_t bookLoaded;

// "W" or "B" for the side to move, then every game move; "out of book" beyond ply 16.
std::string bookKey(const Position& p);
void loadBook();
// 1 with a legal book move in move; else 0, and move holds a value that is not a move.
int32_t bookMove(Move& move, Position& position);
