#include "driver/ping.h"

#include <cstdio>

#include "io/output.h"
#include "position/position.h"
#include "search/game_modes.h"

PendingPongs pendingPongs{};

namespace {

void sendPong(const char* number) {
    char text[PONG_TEXT_SIZE + 8];
    std::snprintf(text, sizeof text, "pong %s\n", number);
    sendText(text);
}

}  // namespace

bool engineOnMove() {
    return gameModes.gameInProgress && !gameModes.forceMode && !gameModes.analyzeMode &&
           gamePosition.sideToMove == gamePosition.engineColour && gamePosition.ply < MAX_GAME_PLY;
}

void pingCommand(const char* number) {
    if (!engineOnMove()) {
        // Answers held for a turn that has ended since go first.
        sendPendingPongs();
        sendPong(number);
        return;
    }
    // Interfaces wait for the last answer; when too many are held, the newest replaces
    // the one before it.
    const int slot = pendingPongs.count < MAX_PENDING_PONGS ? pendingPongs.count++ : MAX_PENDING_PONGS - 1;
    std::snprintf(pendingPongs.numbers[slot], PONG_TEXT_SIZE, "%s", number);
}

void sendPendingPongs() {
    for (int i = 0; i < pendingPongs.count; ++i) sendPong(pendingPongs.numbers[i]);
    pendingPongs.count = 0;
}
