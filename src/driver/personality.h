#pragma once
// Personality files (scripts of interpreter commands) and the data-file search.

#include <cstdio>

// Executes the lines of the named file as commands, at most a thousand of them; a missing
// file, or one that is not a regular file, is skipped quietly.
void readPersonality(const char* name);

// The "personality" command: adds a file to those a new game chooses from.
void registerPersonality(const char* name);

// At a new game: one of the registered files, chosen at random, or none when nothing is
// registered.
const char* chooseGamePersonality();
// Sets the defaults, then reads the new game's personality file.
void applyGamePersonality(const char* name);
// Whether a new game's personality file is being read; it may not start another game.
bool readingGamePersonality();
