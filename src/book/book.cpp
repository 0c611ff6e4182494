#include "book/book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "io/data_files.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"

std::vector<std::string> bookLines;
int32_t bookLoaded = 0;

namespace {

constexpr int32_t LAST_KEYED_PLY = 16;
constexpr size_t PIECE_SIZE = 512;
constexpr size_t MOVE_WORD_LENGTH = 6;

}  // namespace

std::string bookKey(const Position& p) {
    if (p.ply > LAST_KEYED_PLY) return "out of book";
    std::string key = p.sideToMove == WHITE ? "W" : "B";
    char text[MOVE_TEXT_SIZE];
    for (int32_t i = 1; i < p.ply; ++i) {
        moveToText(p.moves[i], text);
        key += ' ';
        key += text;
    }
    return key;
}

void loadBook() {
    bookLines.clear();
    FILE* file = openDataFile("noon.txt", "r");
    if (!file) {
        sendNotice("bookfile 'noon.txt' not found\n");
        return;
    }
    char piece[PIECE_SIZE];
    while (fgets(piece, sizeof piece, file)) {
        piece[strcspn(piece, "#;\r\n")] = '\0';
        if (piece[0] != '\0') bookLines.emplace_back(piece);
    }
    fclose(file);
    // std::string compares as unsigned bytes, the order of a plain string comparison.
    std::sort(bookLines.begin(), bookLines.end());
}

int32_t bookMove(Move& move, Position& position) {
    move = NO_MOVE;
    const std::string key = bookKey(position);
    if (!bookLoaded) {
        bookLoaded = 1;
        loadBook();
    }
    const auto line = std::find_if(bookLines.begin(), bookLines.end(),
                                   [&](const std::string& l) { return l.compare(0, key.size(), key) == 0; });
    if (line == bookLines.end() || line->size() <= key.size() + 1) return 0;
    std::string word = line->substr(key.size() + 1, MOVE_WORD_LENGTH);
    // A blank ends a 4-character move or a 5-character promotion there.
    for (size_t i = 4; i < word.size(); ++i) {
        if (word[i] == ' ') {
            word.resize(i);
            break;
        }
    }
    // Book moves are written as moves are keyed, in at most 5 characters; the reader
    // would take a longer word such as h7g8Qx for its first five.
    if (word.size() < MOVE_WORD_LENGTH) move = textToMove(position, word.c_str());
    // A word that is no legal move here would be refused by the game and asked for again.
    if (isMove(move) && isLegalMove(position, move)) return 1;
    move |= NO_MOVE;
    return 0;
}
