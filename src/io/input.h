#pragma once
// The input thread with its line queue, and the polls that hand its lines on.

#include <cstdint>

#include <cstddef>

extern uint32_t pollCounter;

// The longest line any front end may ask for, with its NUL: the size of a takeLine buffer.
// Holds a UCI position line of the longest game the record keeps, at six characters a move.
constexpr size_t INPUT_LINE_SIZE = 262144;

// What the engine does with input; installed at start-up, since this layer knows
// nothing of commands or searches.
struct InputHooks {
    void (*executeLine)(const char* line);  // runs one complete input line
    void (*beforePoll)();                   // the engine's own checks at every poll
};
void installInputHooks(const InputHooks& hooks);
const InputHooks& installedInputHooks();
// Runs a line with the installed interpreter, as if it had come from the input.
void executeLine(const char* line);

void startInputThread();
// Copies the oldest line into a buffer of INPUT_LINE_SIZE bytes, cut to the longest line allowed.
bool takeLine(char* buffer);
// The line being run was longer than the longest kept, so it is not what was sent: only
// for a line from the input, while it runs.
bool lineWasCut();
// Lines longer than this are cut when taken; 511 unless a front end needs more (at most
// INPUT_LINE_SIZE - 1).
void setLongestInputLine(size_t characters);
bool pollInput();
// When the line that pollInput is running arrived (nowMs), or -1 outside such a line: a
// line run directly, as tests do, has no date.
int64_t runningLineArrivalMs();
void waitForInput();
// Handles input, a millisecond apart, for as long as keepWaiting holds.
void pollInputWhile(bool (*keepWaiting)());
void shutdownInput();

// In protocol mode the end of standard input means the interface has gone: quit.
void setQuitAtEndOfInput(bool on);

// Called at every search node; looks at the input only once per 20002 calls.
inline void pollFromSearch() {
    if (pollCounter++ > 20000) {
        // Reset first, so that a hook may bring the next poll forward.
        pollCounter = 0;
        pollInput();
    }
}
