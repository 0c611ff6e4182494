#pragma once
// Personality files (scripts of interpreter commands) and the data-file search.

#include <cstdio>

// Executes every line of the named file as a command; a missing file is skipped quietly.
void readPersonality(const char* name);

// Looks in $DB_DIRECTORY, then the current directory, then $HOME.
FILE* openDataFile(const char* name, const char* mode);
