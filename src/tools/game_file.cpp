// Files come from anywhere, so words of any length are read a character at a time and cut
// at the token's end instead of ever writing past it.

#include "tools/game_file.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "driver/game.h"
#include "io/output.h"
#include "notation/notation.h"
#include "position/position.h"

namespace {

// Appends what fits and keeps the text terminated.
void append(char* token, int& length, char c) {
    if (length < TOKEN_SIZE - 1) token[length++] = c;
    token[length] = '\0';
}

// The first character after white space, or EOF.
int skipSpace(FILE* file) {
    int c;
    do c = getc(file);
    while (c != EOF && isspace(c));
    return c;
}

// Appends the next white-space-delimited word (as much as fits) and returns its real last
// character, or EOF when there is no word left.
int appendWord(FILE* file, char* token, int& length) {
    int c = skipSpace(file), last = EOF;
    for (; c != EOF && !isspace(c); c = getc(file)) {
        append(token, length, char(c));
        last = c;
    }
    return last;
}

bool isResult(const char* token) {
    return strcmp(token, "1-0") == 0 || strcmp(token, "0-1") == 0 || strcmp(token, "1/2-1/2") == 0;
}

// A move number of the board: a number (read as "%i" reads it, with any base prefix)
// followed at once by its letter, in either case. strtol, because a number too large for
// sscanf's int would be undefined behaviour there.
bool isMoveNumberOf(const char* token, char board) {
    char* end;
    strtol(token, &end, 0);
    return end != token && *end != '\0' &&
           toupper(static_cast<unsigned char>(*end)) == toupper(static_cast<unsigned char>(board));
}

int32_t gameOver(char* text, int32_t status) {
    strcpy(text, "OVER");
    return status;
}

}  // namespace

void readToken(FILE* file, char* token) {
    int length = 0;
    token[0] = '\0';
    const int first = skipSpace(file);
    if (first == EOF) return;
    append(token, length, char(first));
    if (first != '[' && first != '{') {
        appendWord(file, token, length);
        return;
    }
    const int closing = first == '[' ? ']' : '}';
    for (;;) {
        const int last = appendWord(file, token, length);
        if (last == EOF) {
            fprintf(stderr, "Error parsing BGPN file, unterminated %c\n", first);
            token[0] = '\0';
            return;
        }
        append(token, length, ' ');
        if (last == closing) return;
    }
}

int32_t readNextMove(FILE* file, char board, char* text) {
    for (;;) {
        readToken(file, text);
        if (isResult(text)) return gameOver(text, 0);
        if (feof(file) || text[0] == '\0') return gameOver(text, -1);
        if (text[0] == '[' || text[0] == '{' || !isMoveNumberOf(text, board)) continue;
        readToken(file, text);
        // A move number with no move after it: the file has given out.
        if (text[0] == '\0') return gameOver(text, -1);
        return 0;
    }
}

void sendMoveNumber() {
    char text[32];
    snprintf(text, sizeof text, "%d.", gamePosition.ply / 2 + 1);
    sendText(text);
}

Move playFileMove(const char* text) {
    const Move move = textToMove(gamePosition, text);
    if (isMove(move) && playGameMove(gamePosition, move, 0) == 0) return move;
    sendText("Illegal move in file: ");
    sendText(text);
    sendText("\n");
    return NO_MOVE;
}
