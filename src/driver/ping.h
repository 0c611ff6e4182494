#pragma once
// "ping N" answers "pong N" once every earlier command has taken effect: while the engine
// is on move that includes its move, so the answer waits for it.

#include <cstdint>

#include "io/output.h"

// Room for thousands of the usual numbers and over a hundred of the longest words.
constexpr int PONG_STORE_SIZE = 64 * 1024;

// The words of the pings held back, one after the other, each with its NUL.
struct PendingPongs {
    int32_t count;
    int32_t used;
    char words[PONG_STORE_SIZE];
};

extern PendingPongs pendingPongs;

// The main loop will think and play on the game position.
bool engineOnMove();
void pingCommand(const char* word);
// Sends the answers held back, in the order the pings came.
void sendPendingPongs();
// Runs a command other than ping: whatever it says comes after the pongs held before it,
// which are answered first anyway once the engine's turn has ended.
void runAfterHeldPongs(void (*run)(const void* context), const void* context);
