#pragma once
// Positions from random legal games, for properties that must hold everywhere.

#include <cstdint>
#include <functional>

#include "position/position.h"

// Plays `games` random legal games of up to `plies` moves each and shows the position
// before every move to visit. Bughouse games get random hands, refilled now and then.
void playRandomGames(Rules rules, uint32_t seed, int games, int plies, const std::function<void(Position&)>& visit);

// Whether any piece of the colour attacks the square, by walking rays over the board.
bool naivelyAttacked(const Position& p, Colour by, int square);
