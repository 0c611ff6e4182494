// Replays board A of a game file on the game position and searches every position after a
// played move, or only the one chosen by move number and colour.

#include "tools/test_mode.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/search_control.h"
#include "search/think.h"
#include "search/ttable.h"
#include "tools/game_file.h"

namespace {

// Which position to search: move number 0 means every one.
struct Target {
    int32_t moveNumber;
    Colour colour;
};

Target readTarget(int argc, char* argv[]) {
    if (argc != 5) return {0, WHITE};
    const long number = strtol(argv[3], nullptr, 10);
    // A number beyond int32 can match no move anyway; clamped, it stays out of reach.
    const int32_t clamped = number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : int32_t(number);
    return {clamped, strcmp(argv[4], "BLACK") == 0 ? BLACK : WHITE};
}

// Numbered the way the move numbers are printed: the position before that colour's move.
bool isTarget(const Target& target) {
    const Position& p = gamePosition;
    return target.moveNumber == 0 || (target.moveNumber == (p.ply - 1) / 2 + 1 && p.sideToMove == target.colour);
}

// Mate ends the game, and so does stalemate: with no legal move the search would wait for
// input that never comes.
bool gameHasEnded() {
    MoveList legal;
    return isMate(gamePosition) || legalMoves(gamePosition, legal.moves) == 0;
}

void thinkOnPosition() {
    ttClear();
    sendText("\n\n");
    Move move = NO_MOVE;
    think(move);
    char moveText[MOVE_TEXT_SIZE];
    moveToText(move, moveText);
    sendText("Quorvanel suggests:");
    sendText(moveText);
    sendText("\n\n");
}

// The totals lag one search behind: think adds a search's counts when the next one starts.
void sendSummary() {
    const int64_t nodes = searchControl.totalSearches + searchControl.totalQuiesces;
    char text[256];
    snprintf(text, sizeof text,
             "\n\n Searches overall: %" PRId64 "\nQSearches overall: %" PRId64 "\nClockTicks       : %" PRId64
             "\nmNPS             : %" PRId64 "\n\n",
             searchControl.totalSearches, searchControl.totalQuiesces, searchControl.totalClockTicks, nodes / (searchControl.totalClockTicks + 1));
    sendText(text);
}

// Plays the file's moves until the game or the file ends.
void replay(FILE* file, const Target& target) {
    char text[TOKEN_SIZE];
    for (;;) {
        if (gamePosition.sideToMove == WHITE) sendMoveNumber();
        if (readNextMove(file, 'A', text) == -1) {
            sendText("  EOF \n\n");
            return;
        }
        const bool over = strcmp(text, "OVER") == 0;
        if (!over && !isMove(playFileMove(text))) return;
        if (over || gameHasEnded()) {
            sendSummary();
            return;
        }
        sendText(text);
        sendText(" ");
        gamePosition.setEngineColour(gamePosition.sideToMove);
        if (isTarget(target)) thinkOnPosition();
    }
}

}  // namespace

int runTestMode(int argc, char* argv[]) {
    if (argc < 3 || argc > 5) {
        sendText("Usage:\n");
        sendText("quorvanel test <input file> <positionNr*> <Color*>  * = optional");
        return 1;
    }
    FILE* file = fopen(argv[2], "rt");
    if (!file) {
        char text[TOKEN_SIZE + 64];
        snprintf(text, sizeof text, "failed to open file %s for test\n", argv[2]);
        sendText(text);
        return 1;
    }
    replay(file, readTarget(argc, argv));
    fclose(file);
    return 0;
}
