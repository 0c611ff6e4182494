#pragma once
// The learn table: results of earlier crazyhouse games, kept in a file between runs.

#include <cstdint>

#include "position/position.h"

// The learned shift of a reply position's score; 0 unless learning in crazyhouse.
int32_t learnProbe(const Position& p);
void loadLearnFile();
// Replaces the file whole or not at all.
void saveLearnFile();
// Removes what saves killed half-way left beside the learn file: files named after it and
// the number of a process that is gone.
void removeStaleLearnSaves();
// Spreads delta over the positions the opponent had to move in, taking the game back to its start.
void learnFromResult(Position& game, int32_t delta);
