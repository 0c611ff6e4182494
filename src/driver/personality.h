#pragma once
// Personality files (scripts of interpreter commands) and the data-file search.

#include <cstdio>

// Executes every line of the named file as a command; a missing file is skipped quietly.
void readPersonality(const char* name);

// The "personality" command: adds a file to those a new game chooses from.
void registerPersonality(const char* name);

// At a new game with files registered: defaults, then one file chosen at random; its name,
// or none when nothing is registered.
const char* chooseGamePersonality();
