#pragma once
// "ping N" answers "pong N" once every earlier command has taken effect: while the engine
// is on move that includes its move, so the answer waits for it.

#include <cstdint>

constexpr int MAX_PENDING_PONGS = 8;
constexpr int PONG_TEXT_SIZE = 32;

struct PendingPongs {
    int32_t count;
    char numbers[MAX_PENDING_PONGS][PONG_TEXT_SIZE];
};

extern PendingPongs pendingPongs;

// The main loop will think and play on the game position.
bool engineOnMove();
void pingCommand(const char* number);
// Sends the answers held back, in the order the pings came.
void sendPendingPongs();
