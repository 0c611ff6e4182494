#include "uci/uci_position.h"

#include <cstdio>

#include "io/output.h"
#include "movegen/game_move.h"
#include "notation/fen.h"
#include "notation/notation.h"
#include "position/position.h"
#include "uci/uci_state.h"

namespace {

// The last "position" line, so that the position can be set up again.
char lastPosition[INPUT_LINE_SIZE] = "position startpos";

void refuse(const char* what, const char* text) {
    char line[TEXT_SIZE];
    std::snprintf(line, sizeof line, "info string %s%.400s\n", what, text);
    sendText(line);
}

// The initial array under the chosen rules; the key tells a FEN of it from others.
uint64_t setUpInitialArray() {
    gamePosition.rules = uciState.rules;
    gamePosition.resetToStart();
    return gamePosition.hashKey;
}

// Returns the index of the first word after the position, or -1 when it cannot be set up
// (the initial array is left in its place).
int setUpPosition(const UciWords& words) {
    const uint64_t initialKey = setUpInitialArray();
    uciState.fromStartPosition = 1;
    if (sameWord(words.at(1), "startpos")) return 2;
    if (!sameWord(words.at(1), "fen")) {
        refuse("position needs startpos or fen: ", words.at(1));
        return -1;
    }
    int end = 2;
    while (end < words.count && !sameWord(words.word[end], "moves")) ++end;
    char fen[INPUT_LINE_SIZE];
    joinWords(words, 2, end, fen, sizeof fen);
    if (readFen(gamePosition, fen, uciState.rules) != 0) {
        refuse("malformed FEN: ", fen);
        return -1;
    }
    // Clients write the initial array as a FEN too; the book knows it only as a start.
    if (gamePosition.hashKey == initialKey && gamePosition.sideToMove == WHITE) setUpInitialArray();
    else uciState.fromStartPosition = 0;
    return end;
}

// Past a limit the position sent cannot be held: none is set up, and no move is answered
// until the next position.
void refuseWhole(const char* why) {
    char line[TEXT_SIZE];
    std::snprintf(line, sizeof line, "info string %s: the position is not set, no move is answered for it\n", why);
    sendText(line);
    setUpInitialArray();
    uciState.fromStartPosition = 1;
    uciState.positionRefused = 1;
}

}  // namespace

void positionCommand(const UciWords& words) {
    uciState.positionRefused = 0;
    char why[TEXT_SIZE] = "";
    if (sameWord(words.at(1), "\x1A"))
        std::snprintf(why, sizeof why, "the line is too long, at most %zu characters", INPUT_LINE_SIZE - 1);
    else if (words.dropped)
        std::snprintf(why, sizeof why, "the line has too many words, at most %d", MAX_UCI_WORDS);
    if (why[0]) {
        std::snprintf(lastPosition, sizeof lastPosition, "position startpos");
        refuseWhole(why);
        return;
    }
    joinWords(words, 0, words.count, lastPosition, sizeof lastPosition);
    const int next = setUpPosition(words);
    if (next < 0) return;
    if (next < words.count && !sameWord(words.word[next], "moves")) refuse("ignored after the position: ", words.word[next]);
    if (!sameWord(words.at(next), "moves")) return;
    for (int i = next + 1; i < words.count; ++i) {
        if (gamePosition.ply >= MAX_GAME_PLY) {
            std::snprintf(why, sizeof why, "the game is too long, at most %d plies", MAX_GAME_PLY - 1);
            std::snprintf(lastPosition, sizeof lastPosition, "position startpos");
            refuseWhole(why);
            return;
        }
        const Move move = textToMove(gamePosition, words.word[i]);
        if (!isMove(move) || makeGameMove(gamePosition, move) != 0) {
            refuse("illegal move, the position stops before it: ", words.word[i]);
            return;
        }
    }
}

void replayPosition() {
    // Still no position to answer for.
    if (uciState.positionRefused) return;
    UciWords words;
    splitUciWords(lastPosition, words);
    positionCommand(words);
}
