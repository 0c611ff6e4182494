/*
 * Turns a move or a result code into one line for sendText, and tells the time control when a move
 * has gone out.
 */
#include "driver/announce.h"

#include <cstdio>

#include "io/output.h"
#include "notation/notation.h"
#include "search/time_control.h"

void giveMove(Move move) {
    char moveText[MOVE_TEXT_SIZE];
    char text[64];
    moveToText(move, moveText);
    // An empty text means the move has no notation, so its two squares are shown in hexadecimal
    // instead.
    if (moveText[0] == '\0')
        std::snprintf(text, sizeof text, "Illegal move: %02X to %02X in giveMove()\n", moveFrom(move), moveTo(move));
    else
        std::snprintf(text, sizeof text, "move %s\n", moveText);
    sendText(text);
    noteMoveSent();
}

void announceResult(int32_t code) {
    static const char* const LINES[4] = {"1-0 {White Mates}\n", "0-1 {Black Mates}\n", "0-1 {White Resigns}\n",
                                         "1-0 {Black Resigns}\n"};
    // The range test also guards the index into LINES; any other code sends nothing.
    if (code >= WHITE_MATES && code <= BLACK_RESIGNS) sendText(LINES[code]);
}
