#pragma once
// Output: every line the program prints goes through sendText and into the log.

#include <cstdio>

// Text lines and words are at most this long, with their terminating NUL.
constexpr int TEXT_SIZE = 512;

extern FILE* logFile;

void openLog(const char* name);
void sendText(const char* text);

// Until the first input line shows which protocol the client speaks, what is sent goes into
// the log at once but waits for the console: a UCI client must find nothing before "uciok"
// that is not an answer. Released, it is written out, or left in the log alone.
void holdOutput();
void releaseHeldOutput(bool show);

// Every line of the output that isAnswer does not accept is sent as prefix and the
// line instead, and empty lines not at all; nullptr lets everything through as it is.
void keepToAnswers(bool (*isAnswer)(const char* line), const char* prefix);
// Run once before the next text goes out (none clears it): answers owed to earlier input
// go ahead of it.
void setOutputPrelude(void (*prelude)());
// A notice for the user about the program's files: on standard error, or only into the
// log once xboard is attached, since it reads standard error and takes some wordings
// ("not found") for a failed start.
void sendNotice(const char* text);
void setNoticesToLogOnly(bool on);
