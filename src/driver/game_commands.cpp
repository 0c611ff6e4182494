#include "driver/game_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/announce.h"
#include "driver/clock_commands.h"
#include "driver/game.h"
#include "driver/partner_talk.h"
#include "driver/personality.h"
#include "driver/session.h"
#include "io/build_tag.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/ttable.h"
#include "search/search_thread.h"

namespace {

constexpr int32_t WIN_LESSON = 120;
constexpr int32_t RATING_DIFFERENCE_LIMIT = 500;

// The lesson of a decided crazyhouse game: more for beating a stronger opponent.
void teachResult(const char* result) {
    int32_t& difference = gameModes.ratingDifference;
    difference = std::clamp(difference, -RATING_DIFFERENCE_LIMIT, RATING_DIFFERENCE_LIMIT);
    Colour winner;
    if (strcmp(result, "1-0") == 0) winner = WHITE;
    else if (strcmp(result, "0-1") == 0) winner = BLACK;
    else return;
    const int32_t value = (gamePosition.engineColour == winner ? WIN_LESSON : -WIN_LESSON) - difference / 5;
    learnFromResult(gamePosition, value);
}

// In analysis the engine always takes the side to move.
void followSideToMove() {
    gamePosition.setEngineColour(gamePosition.sideToMove);
    giveClocksTheirColours();
}

// The engine takes the side to move and starts a fresh search on its own clock, which
// has run since the line that asked for it arrived.
void takeSideToMoveAfresh() {
    followSideToMove();
    gamePosition.markTurnStart();
    dateTurnFromLine(gamePosition, runningLineArrivalMs());
    restartSearch();
}

// An xboard interface that sent "new" without a variant asks for moves of a game
// this engine cannot play; without a word it would wait in vain.
void hintAtTheVariant() {
    if (!gameModes.xboardMode || gameModes.gameInProgress || !session.variantAwaited || session.variantHintSent)
        return;
    session.variantHintSent = 1;
    sendText("tellusererror Quorvanel plays only crazyhouse and bughouse: choose one of them as the variant\n");
}

}  // namespace

// The game in progress ends, without a result to announce: the next one is not yet chosen.
void newCommand(const CommandWords&) {
    stopSearchUnlessSitting();
    endThinking();
    gameModes.gameInProgress = 0;
    session.gameEndAnnounced = 1;
    session.variantAwaited = 1;
    session.variantHintSent = 0;
}

void newGameCommand(const CommandWords& words) {
    // Each game it started would read a personality file again, without end.
    if (readingGamePersonality()) {
        sendQuotingLine("A personality file cannot start a game: ", words.line);
        return;
    }
    session.variantAwaited = 0;
    // The greeting is one line, sent whole before the personality file runs, so that
    // nothing the file's commands print can land inside it.
    const char* personality = chooseGamePersonality();
    char greeting[64] = "", named[TEXT_SIZE + 16] = "", text[sizeof greeting + sizeof named + 4];
    if (gameModes.xboardMode && !gameModes.analyzeMode)
        std::snprintf(greeting, sizeof greeting, "tellics kibitz Hello from Quorvanel %s", BUILD_TAG);
    if (personality) std::snprintf(named, sizeof named, " Personality: %s", personality);
    std::snprintf(text, sizeof text, "%s%s \n", greeting, named);
    sendText(text);
    if (personality) applyGamePersonality(personality);
    stopSearchUnlessSitting();
    startNewGame(gamePosition);
    forgetReportedClocks();
    forgetPartnerTalk();
    ttClear();
    endThinking();
    gameModes.gameInProgress = 1;
    session.gameEndAnnounced = 0;
    if (strcmp(words.word[1], "bughouse") == 0) gamePosition.useBughouseRules();
    else gamePosition.useCrazyhouseRules();
    if (gameModes.analyzeMode) followSideToMove();
}

void resultCommand(const CommandWords& words) {
    if (gamePosition.rules == Rules::CRAZYHOUSE && gameModes.learningOn) teachResult(words.word[1]);
    endThinking();
    gameModes.gameInProgress = 0;
    forgetMateEnd();
}

// The opponent has resigned.
void resignCommand(const CommandWords&) {
    announceResult(gamePosition.engineColour == WHITE ? BLACK_RESIGNS : WHITE_RESIGNS);
    gameModes.gameInProgress = 0;
    forgetMateEnd();
}

void moveCommand(const CommandWords& words) {
    if (!gameModes.gameInProgress) {
        hintAtTheVariant();
        sendQuotingLine("Illegal move: ", words.line);
        return;
    }
    const Move move = textToMove(gamePosition, words.word[0]);
    // A game at the length limit takes no more moves, so the history arrays never overflow.
    if (gamePosition.ply >= MAX_GAME_PLY && isLegalMove(gamePosition, move)) {
        sendQuotingLine("Illegal move (the game is too long): ", words.line);
        return;
    }
    if (gamePosition.ply >= MAX_GAME_PLY || !isLegalMove(gamePosition, move)) {
        sendQuotingLine("Illegal move: ", words.line);
        return;
    }
    if (gamePosition.sideToMove == gamePosition.engineColour && !gameModes.forceMode && !gameModes.analyzeMode) {
        sendText("It is not your move\n");
        return;
    }
    if (playGameMove(gamePosition, move, 0) != 0) {
        sendQuotingLine("Tried to play illegal move: ", words.line);
        return;
    }
    stopSearchUnlessSitting();
    if (gameModes.analyzeMode) {
        mainSearch().searches = 0;
        takeSideToMoveAfresh();
    } else {
        giveClocksTheirColours();
        dateTurnFromLine(gamePosition, runningLineArrivalMs());
    }
}

void undoCommand(const CommandWords&) {
    if (undoGameMove(gamePosition) != 0) sendText("Cannot undo move\n");
    stopSearchUnlessSitting();
    if (gameModes.analyzeMode) followSideToMove();
}

void removeCommand(const CommandWords&) {
    if (gamePosition.ply < 3) {
        sendText("Cannot remove last move\n");
        return;
    }
    undoGameMove(gamePosition);
    undoGameMove(gamePosition);
    stopSearchUnlessSitting();
}

void forceCommand(const CommandWords&) {
    gameModes.forceMode = 1;
    if (gameModes.gameInProgress) {
        if (gameModes.analyzeMode) stopSearchUnlessSitting();
        else restartSearch();
    }
    gameModes.analyzeMode = 0;
}

void goCommand(const CommandWords&) {
    hintAtTheVariant();
    if (!gameModes.gameInProgress) return;
    gameModes.forceMode = 0;
    gameModes.analyzeMode = 0;
    takeSideToMoveAfresh();
}

void analyzeCommand(const CommandWords&) {
    gameModes.analyzeMode = 1;
    gameModes.forceMode = 0;
    takeSideToMoveAfresh();
}

void exitCommand(const CommandWords&) {
    gameModes.analyzeMode = 0;
    gameModes.forceMode = 1;
    endThinking();
}

void setUpFromFen(const char* fen) {
    stopSearchUnlessSitting();
    if (setUpGame(gamePosition, fen) != 0) {
        sendText("tellusererror Illegal position\n");
        return;
    }
    ttClear();
    endThinking();
    // Until a variant is chosen there is no game to play, only a board.
    if (!session.variantAwaited) {
        gameModes.gameInProgress = 1;
        session.gameEndAnnounced = 0;
    }
    if (gameModes.analyzeMode) {
        mainSearch().searches = 0;
        takeSideToMoveAfresh();
    }
}

// The FEN is the rest of the line, blanks included.
void setboardCommand(const CommandWords& words) {
    const char* fen = words.line;
    while (*fen == ' ' || *fen == '\t') ++fen;
    fen += strlen("setboard");
    setUpFromFen(fen);
}

void playotherCommand(const CommandWords&) {
    if (!gameModes.gameInProgress) return;
    gameModes.forceMode = 0;
    if (gameModes.analyzeMode) stopSearchUnlessSitting();
    gameModes.analyzeMode = 0;
    gamePosition.setEngineColour(gamePosition.opponent());
    giveClocksTheirColours();
    gamePosition.markTurnStart();
}

// Not asked for, so moves come bare; an interface that sends the word anyway is understood.
void usermoveCommand(const CommandWords& words) {
    CommandWords move;
    const char* rest = words.line;
    while (*rest == ' ' || *rest == '\t') ++rest;
    rest += strlen("usermove");
    while (*rest == ' ' || *rest == '\t') ++rest;
    splitCommandWords(rest, move);
    moveCommand(move);
}
