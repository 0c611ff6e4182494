#pragma once
// The reader of bughouse game files (BGPN): tokens, and the moves of one board.

#include <cstdint>
#include <cstdio>

#include "position/types.h"

// A token holds at most TOKEN_SIZE - 1 characters; longer ones are cut.
constexpr int TOKEN_SIZE = 512;

// The next token into token (TOKEN_SIZE bytes): a tag pair or a comment whole, else a word.
// Empty at the end of the file, and for a tag pair or comment the file leaves open.
void readToken(FILE* file, char* token);

// A move text of the given board into text (TOKEN_SIZE bytes), or "OVER": status 0 for a
// move or a result, -1 when the file gives out.
int32_t readNextMove(FILE* file, char board, char* text);

// Replaying on the game position, as both game-file modes do.
// "%d." with the number of the move about to be played.
void sendMoveNumber();
// Plays a move text of the file: the move, or NO_MOVE after "Illegal move in file: ".
Move playFileMove(const char* text);
