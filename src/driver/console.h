#pragma once
// The console channel: input thread with its line queue, output with the log, the clock.

#include <cstdint>
#include <cstdio>

extern FILE* logFile;
extern uint32_t pollCounter;

void openLog(const char* name);
void startInputThread();
bool takeLine(char* buffer);
bool pollInput();
void waitForInput();
// Handles input, a millisecond apart, for as long as keepWaiting holds.
void pollInputWhile(bool (*keepWaiting)());
void sendText(const char* text);
// A notice for the user about the program's files: on standard error, or only into the
// log once xboard is attached, since it reads standard error and takes some wordings
// ("not found") for a failed start.
void sendNotice(const char* text);
void setNoticesToLogOnly(bool on);
void shutdownInput();
int64_t nowMs();

// In protocol mode the end of standard input means the interface has gone: quit.
void setQuitAtEndOfInput(bool on);

// Called at every search node; looks at the input only once per 20002 calls.
inline void pollFromSearch() {
    if (pollCounter++ > 20000) {
        pollInput();
        pollCounter = 0;
    }
}
