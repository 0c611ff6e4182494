#include "driver/ping.h"

#include <cstring>

#include "position/position.h"
#include "search/game_modes.h"

PendingPongs pendingPongs{};

namespace {

void sendPong(const char* word) {
    char text[TEXT_SIZE + 8];
    std::snprintf(text, sizeof text, "pong %s\n", word);
    sendText(text);
}

}  // namespace

bool engineOnMove() {
    return gameModes.gameInProgress && !gameModes.forceMode && !gameModes.analyzeMode &&
           gamePosition.sideToMove == gamePosition.engineColour && gamePosition.ply < MAX_GAME_PLY;
}

void pingCommand(const char* word) {
    if (!engineOnMove()) {
        // Answers held for a turn that has ended since go first.
        sendPendingPongs();
        sendPong(word);
        return;
    }
    const int32_t size = int32_t(strnlen(word, TEXT_SIZE - 1)) + 1;
    // A full store is answered early rather than losing or reordering an answer.
    if (pendingPongs.used + size > PONG_STORE_SIZE) sendPendingPongs();
    std::memcpy(pendingPongs.words + pendingPongs.used, word, size_t(size - 1));
    pendingPongs.words[pendingPongs.used + size - 1] = '\0';
    pendingPongs.used += size;
    ++pendingPongs.count;
}

void sendPendingPongs() {
    // Emptied first: a pong's own output must not send the held ones again.
    const int32_t count = pendingPongs.count;
    pendingPongs.count = 0;
    pendingPongs.used = 0;
    const char* word = pendingPongs.words;
    for (int32_t i = 0; i < count; ++i, word += strlen(word) + 1) sendPong(word);
}

void runAfterHeldPongs(void (*run)(const void* context), const void* context) {
    if (pendingPongs.count && !engineOnMove()) sendPendingPongs();
    if (pendingPongs.count == 0) {
        run(context);
        return;
    }
    setOutputPrelude(sendPendingPongs);
    run(context);
    setOutputPrelude(nullptr);
}
