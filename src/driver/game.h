#pragma once
// The real game on the game position: what playing, taking back and starting a game do
// beyond the board.

#include <cstdint>

#include "position/position.h"

// Plays a legal move; the engine's own move (isEngineMove 1) is sent to the interface.
// 0 when done, -1 when refused (nothing changed).
int32_t playGameMove(Position& p, Move m, int32_t isEngineMove);
// 0 when done, -1 at the start of the game.
int32_t undoGameMove(Position& p);
// A new game's initial array, with the search's and the partner's game state cleared.
void startNewGame(Position& p);
// The game position was set up anew: what was searched for it before no longer applies.
void markGameChanged();
