#pragma once
// What every front end does when a new game begins, below its own announcements.

#include "position/position.h"

// A new game's initial array, with the search's and the partner's game state cleared.
void startNewGame(Position& p);
