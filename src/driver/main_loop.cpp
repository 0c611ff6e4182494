#include "driver/main_loop.h"

#include <chrono>
#include <thread>

#include "book/book.h"
#include "driver/game.h"
#include "driver/session.h"
#include "eval/eval_settings.h"
#include "io/input.h"
#include "io/output.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/ponder.h"
#include "search/search_control.h"
#include "search/sitting_clock.h"
#include "search/sitting_state.h"
#include "search/think.h"
#include "search/time_control.h"

namespace {

// Handed to the book and the think driver on every turn.
Move engineMove = NO_MOVE;

constexpr double PARTNER_WAIT_MS = 10000.0;
constexpr int32_t LAST_BOOK_PLY = 9;

// In bughouse an opponent who stalls is usually waiting for pieces: ask the
// partner to sit too, once, unless the opponent can outwait the engine.
void waitForBughouseOpponent() {
    searchControl.timeAllotment = PARTNER_WAIT_MS;
    if (turnTimeUsedUp(gamePosition) && !sittingState.askedPartnerToSit && !partnerOutlook.partnerSitting &&
        clockAllowsWaiting()) {
        sittingState.askedPartnerToSit = 1;
        sendText("tellics ptell sit (my opponent is waiting for something)\n");
    }
    searchControl.timeAllotment = UNLIMITED_MS;
}

// Whether the game is still at the position the search was given. Bughouse hands may
// change meanwhile without making the move wrong; playMove checks it is still legal.
bool stillSearchedPosition(int32_t ply, uint64_t key) {
    return gamePosition.ply == ply && (gamePosition.hashKey == key || gamePosition.rules == Rules::BUGHOUSE);
}

// The book and then the think driver choose; commands that arrived meanwhile may
// have ended the game, taken the engine off the board or changed the position.
void playEngineTurn() {
    // A game at its length limit takes no more moves; waiting beats thinking in vain.
    if (gamePosition.ply >= MAX_GAME_PLY) return;
    const int32_t ply = gamePosition.ply;
    const uint64_t key = gamePosition.hashKey;
    // Analysis must show the search, and its moves are never played anyway.
    const bool fromBook = gamePosition.ply <= LAST_BOOK_PLY && !gameModes.analyzeMode && bookMove(engineMove, gamePosition);
    if (!fromBook) think(engineMove);
    if (isMove(engineMove) && gameModes.gameInProgress && !gameModes.forceMode && !gameModes.analyzeMode &&
        stillSearchedPosition(ply, key))
        playGameMove(gamePosition, engineMove, 1);
}

}  // namespace

void mainLoopPass() {
    if (gameModes.xboardMode && !gameModes.gameInProgress) {
        if (!session.partnerPresent && !gameModes.analyzeMode) announceGameEnd();
        return;
    }
    if (!gameModes.gameInProgress) return;
    if (gameModes.forceMode) return;
    if (gamePosition.sideToMove == gamePosition.engineColour) {
        playEngineTurn();
        return;
    }
    if (gamePosition.rules == Rules::BUGHOUSE) {
        waitForBughouseOpponent();
        return;
    }
    if (gamePosition.ply != 1 && session.ponderAllowed && !gameModes.analyzeMode) ponder();
}

void announceGameEnd() {
    if (session.gameEndAnnounced) return;
    session.gameEndAnnounced = 1;
    sendText("tellics gameend1\n");
    sendText("tellics gameend2\n");
    sendText("tellics gameend3\n");
    sendText("tellics gameend4\n");
}

void mainLoop() {
    for (;;) {
        mainLoopPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pollInput();
    }
}
