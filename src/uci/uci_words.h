#pragma once
// A UCI line cut into words in its own copy, and the readers of their values.

#include <cstdint>

#include "io/input.h"
#include "position/types.h"

// A position line of the longest game the record keeps, with room for a FEN.
constexpr int MAX_UCI_WORDS = MAX_GAME_PLY + 64;

struct UciWords {
    char text[INPUT_LINE_SIZE];
    const char* word[MAX_UCI_WORDS];  // only the first count are set; at() reads past them
    int count;
    bool dropped;  // the line had more words than are kept

    const char* at(int i) const { return i >= 0 && i < count ? word[i] : ""; }
};

// Words are separated by blanks and tabs; words beyond MAX_UCI_WORDS are dropped.
void splitUciWords(const char* line, UciWords& words);

bool sameWordAnyCase(const char* a, const char* b);
bool sameWord(const char* a, const char* b);

// A decimal integer clamped into low..high; false (value unchanged) when the text is no number.
bool readInteger(const char* text, int64_t low, int64_t high, int64_t& value);

// Joins words first..last-1 with single blanks into out (size bytes, always terminated).
void joinWords(const UciWords& words, int first, int last, char* out, int size);
