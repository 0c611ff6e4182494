/*
 * Edits a scratch board line by line and then sets up the game from it by way of a FEN text.
 * editCommand copies the pieces of the game position into boardEdit, editLine changes that copy,
 * and "." writes it out for setUpFromFen. Until then the game position stays as it was. Its hands
 * and side to move are not copied but read when the FEN is written.
 */
#include "driver/board_edit.h"

#include <cstdio>

#include "driver/game_commands.h"
#include "notation/fen.h"
#include "notation/notation.h"
#include "position/position.h"

BoardEdit boardEdit{};

namespace {

// Accepts exactly a file letter and a rank digit: "e4" gives file 4, rank 3, while "e9" and "e44"
// give -1. The tests run left to right, so a text that is too short fails at its terminator before
// anything behind it is read.
int squareOf(const char* text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8' || text[2] != '\0') return -1;
    return makeSquare(text[0] - 'a', text[1] - '1');
}

void clearSquare(int s) {
    boardEdit.colourAt[s] = -1;
    boardEdit.typeAt[s] = EMPTY;
    boardEdit.promoted &= ~(Bitboard(1) << s);
}

// "Pe4", also "Q~e4" for a promoted piece and "P@e4"; "xe4" empties the square.
void placeLine(const char* word) {
    if (word[0] == 'x') {
        const int s = squareOf(word + 1);
        if (s >= 0) clearSquare(s);
        return;
    }
    const PieceType type = charToPiece(word[0]);
    const char* rest = word + 1;
    const bool marked = *rest == '~';
    if (marked) ++rest;
    if (*rest == '@') ++rest;
    const int s = squareOf(rest);
    // An unknown piece letter or a bad square leaves the board unchanged.
    if (type == EMPTY || s < 0) return;
    // Clearing first drops an old promotion mark: "Ne4" after "Q~e4" leaves a plain knight.
    clearSquare(s);
    boardEdit.colourAt[s] = int8_t(boardEdit.colour);
    boardEdit.typeAt[s] = type;
    if (marked) boardEdit.promoted |= Bitboard(1) << s;
}

// Castling is allowed where king and rook stand at home, as interfaces assume; the FEN
// reader drops the rest.
void writeEditedFen(char* text) {
    // Ranks run from the eighth down and files from a to h, as FEN wants them. A run of empty
    // squares is counted and written before the next piece or at the end of the rank, so a lone
    // white king on e1 gives "4K3".
    char* out = text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int s = makeSquare(file, rank);
            if (boardEdit.colourAt[s] < 0) {
                ++empty;
                continue;
            }
            if (empty) *out++ = char('0' + empty), empty = 0;
            const char letter = pieceToChar(boardEdit.typeAt[s]);
            *out++ = boardEdit.colourAt[s] == BLACK ? char(letter | 0x20) : letter;
            if ((boardEdit.promoted >> s) & 1) *out++ = '~';
        }
        if (empty) *out++ = char('0' + empty);
        if (rank) *out++ = '/';
    }
    *out++ = '[';
    // The hands come from the game position unless "#" was given. The cap at MAX_HAND_COUNT for
    // each piece type bounds the length of the text.
    for (Colour c = WHITE; c <= BLACK && !boardEdit.handsCleared; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t)
            for (int n = 0; n < gamePosition.holdings[c][t] && n < MAX_HAND_COUNT; ++n)
                *out++ = c == WHITE ? pieceToChar(t) : char(pieceToChar(t) | 0x20);
    // The tail takes 10 characters and a terminator, within the 16 allowed.
    std::snprintf(out, 16, "] %c KQkq -", gamePosition.sideToMove == WHITE ? 'w' : 'b');
}

}  // namespace

void editCommand() {
    boardEdit.active = 1;
    boardEdit.colour = WHITE;
    boardEdit.handsCleared = 0;
    boardEdit.promoted = gamePosition.promoted;
    for (int s = 0; s < 64; ++s) {
        const bool black = (gamePosition.occupiedBy[BLACK] >> s) & 1;
        boardEdit.typeAt[s] = gamePosition.board[s];
        boardEdit.colourAt[s] = int8_t(gamePosition.board[s] == EMPTY ? -1 : black ? BLACK : WHITE);
    }
}

void editLine(const char* word) {
    if (word[0] == '.' && word[1] == '\0') {
        // Editing ends before the set-up, so the next line is read as a command again whatever
        // becomes of the FEN.
        boardEdit.active = 0;
        char fen[FEN_TEXT_SIZE];
        writeEditedFen(fen);
        setUpFromFen(fen);
    } else if (word[0] == '#' && word[1] == '\0') {
        for (int s = 0; s < 64; ++s) clearSquare(s);
        // This stays set until the next "edit", even if pieces are placed after the "#".
        boardEdit.handsCleared = 1;
    } else if (word[0] == 'c' && word[1] == '\0') {
        boardEdit.colour = opposite(boardEdit.colour);
    } else {
        placeLine(word);
    }
}
