#pragma once
// What every front end does when a new game begins, below its own announcements.

#include <cstdint>

#include "position/position.h"

// How the game on the game position began.
struct GameStart {
    // Set up from a position other than the initial array: the book, whose lines are
    // moves from the initial array, has nothing to say.
    int32_t fromSetUp;
};

extern GameStart gameStart;

// The game position was set up anew: what was searched for it before no longer applies.
void markGameChanged();
// The search's and the partner's game state cleared and the game identity changed, as at
// any new game or set-up.
void clearGameState();
// A new game's initial array, with the game state cleared and force mode off.
void startNewGame(Position& p);
