#pragma once
// The input thread with its line queue, and the polls that hand its lines on.

#include <cstdint>

extern uint32_t pollCounter;

// What the engine does with input; installed at start-up, since this layer knows
// nothing of commands or searches.
struct InputHooks {
    void (*executeLine)(const char* line);  // runs one complete input line
    void (*beforePoll)();                   // the engine's own checks at every poll
};
void installInputHooks(const InputHooks& hooks);
// Runs a line with the installed interpreter, as if it had come from the input.
void executeLine(const char* line);

void startInputThread();
bool takeLine(char* buffer);
bool pollInput();
void waitForInput();
// Handles input, a millisecond apart, for as long as keepWaiting holds.
void pollInputWhile(bool (*keepWaiting)());
void shutdownInput();

// In protocol mode the end of standard input means the interface has gone: quit.
void setQuitAtEndOfInput(bool on);

// Called at every search node; looks at the input only once per 20002 calls.
inline void pollFromSearch() {
    if (pollCounter++ > 20000) {
        pollInput();
        pollCounter = 0;
    }
}
