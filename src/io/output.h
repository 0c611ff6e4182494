#pragma once
// Output: every line the program prints goes through sendText and into the log.

#include <cstdio>

// Text lines and words are at most this long, with their terminating NUL.
constexpr int TEXT_SIZE = 512;

extern FILE* logFile;

void openLog(const char* name);
void sendText(const char* text);
// Run once before the next text goes out (none clears it): answers owed to earlier input
// go ahead of it.
void setOutputPrelude(void (*prelude)());
// A notice for the user about the program's files: on standard error, or only into the
// log once xboard is attached, since it reads standard error and takes some wordings
// ("not found") for a failed start.
void sendNotice(const char* text);
void setNoticesToLogOnly(bool on);
