#pragma once
// The real game on the game position: what playing, taking back and starting a game do
// beyond the board.

#include <cstdint>

#include "position/position.h"
#include "search/new_game.h"

// Plays a legal move; the engine's own move (isEngineMove 1) is sent to the interface.
// 0 when done, -1 when refused (nothing changed).
int32_t playGameMove(Position& p, Move m, int32_t isEngineMove);
// 0 when done, -1 at the start of the game. Taking back the mate that ended the game
// resumes it.
int32_t undoGameMove(Position& p);
// A result or resignation ends the game for good: no take-back resumes it.
void forgetMateEnd();
// A new game from a FEN in the installed rules, force mode and the colours left as they
// are; -1 (nothing changed) when the FEN is malformed.
int32_t setUpGame(Position& p, const char* fen);
