#include "driver/main_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "book/book.h"
#include "driver/game.h"
#include "driver/ping.h"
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

// Whether the game is still at the position the search was given: no new game, take-back
// or set-up since, and no move played. Bughouse hands may change meanwhile without making
// the move wrong; playGameMove checks it is still legal.
bool stillSearchedPosition(uint32_t identity, int32_t ply) {
    return gameModes.gameIdentity == identity && gamePosition.ply == ply;
}

// The analysed position, while a finished analysis waits for another.
uint32_t analysedGame;
int32_t analysedPly;

bool stillAnalysingTheSamePosition() {
    return gameModes.analyzeMode && gameModes.gameInProgress && !searchControl.searchAgain &&
           gameModes.gameIdentity == analysedGame && gamePosition.ply == analysedPly;
}

// Searching the same position again would only repeat what was shown.
void waitForAnotherPosition() {
    analysedGame = gameModes.gameIdentity;
    analysedPly = gamePosition.ply;
    pollInputWhile(stillAnalysingTheSamePosition);
}

// Once for each position at the limit, not at every pass of the loop.
void tellGameTooLong() {
    static uint32_t toldGame = 0;
    static int32_t toldPly = 0;
    if (toldGame == gameModes.gameIdentity && toldPly == gamePosition.ply) return;
    toldGame = gameModes.gameIdentity;
    toldPly = gamePosition.ply;
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text,
                  "tellusererror The game is too long: the engine keeps at most %d plies and makes no more moves\n",
                  MAX_GAME_PLY - 1);
    sendText(text);
}

// The book and then the think driver choose; commands that arrived meanwhile may
// have ended the game, taken the engine off the board or changed the position.
// True when the turn is over: a move played, or none to be found.
bool playEngineTurn() {
    // A game at its length limit takes no more moves; waiting beats thinking in vain.
    if (gamePosition.ply >= MAX_GAME_PLY) {
        tellGameTooLong();
        return true;
    }
    const uint32_t identity = gameModes.gameIdentity;
    const int32_t ply = gamePosition.ply;
    // Analysis must show the search, and its moves are never played anyway; book lines
    // are moves from the initial array, so a set-up game never asks.
    const bool fromBook = gamePosition.ply <= LAST_BOOK_PLY && !gameModes.analyzeMode && !gameStart.fromSetUp &&
                          !session.ownBookOff &&
                          bookMove(engineMove, gamePosition);
    if (!fromBook) think(engineMove);
    // A finished analysis, at its depth limit or its last iteration, waits for another
    // position instead of starting over at once.
    if (!fromBook && gameModes.analyzeMode && searchControl.searchFinished && stillSearchedPosition(identity, ply))
        waitForAnotherPosition();
    if (!isMove(engineMove)) return true;
    if (gameModes.gameInProgress && !gameModes.forceMode && !gameModes.analyzeMode &&
        gamePosition.sideToMove == gamePosition.engineColour && stillSearchedPosition(identity, ply)) {
        playGameMove(gamePosition, engineMove, 1);
        return true;
    }
    return false;
}

}  // namespace

void mainLoopPass() {
    if (pendingPongs.count && !engineOnMove()) sendPendingPongs();
    if (gameModes.xboardMode && !gameModes.gameInProgress) {
        if (!session.partnerPresent && !gameModes.analyzeMode) announceGameEnd();
        return;
    }
    if (!gameModes.gameInProgress) return;
    if (gameModes.forceMode) return;
    if (gamePosition.sideToMove == gamePosition.engineColour) {
        // A stale answer is thrown away and the turn searched again; the pong waits for it.
        if (playEngineTurn() || !engineOnMove()) sendPendingPongs();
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
