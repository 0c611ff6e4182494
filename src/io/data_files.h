#pragma once
// Finding the program's data files.

#include <cstdio>

// Looks in $DB_DIRECTORY, the current directory, $HOME, then ../share/quorvanel and
// ../share/games/quorvanel beside the program, for a regular file to read (mode "r" or "rt").
FILE* openDataFile(const char* name, const char* mode);
