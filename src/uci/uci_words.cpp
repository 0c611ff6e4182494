/*
 * Cuts a line into words inside the struct's own copy of it, then compares, reads and joins those
 * words. Each word is a pointer into that copy, ended by a terminator written over the blank after
 * it, so the words last only as long as the struct and a plain copy of the struct would still
 * point into the first one.
 */
#include "uci/uci_words.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

void splitUciWords(const char* line, UciWords& words) {
    const size_t length = strnlen(line, sizeof words.text - 1);
    std::memcpy(words.text, line, length);
    words.text[length] = '\0';
    words.count = 0;
    words.dropped = false;
    for (char* c = words.text; *c;) {
        while (isBlank(*c)) *c++ = '\0';
        // Blanks at the end of the line lead here, so they add no empty word.
        if (!*c) break;
        if (words.count < MAX_UCI_WORDS) words.word[words.count++] = c;
        else words.dropped = true;
        while (*c && !isBlank(*c)) ++c;
    }
}

bool sameWordAnyCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    // At least one text has ended, so this holds only when both have: "go" does not equal "gone".
    return *a == *b;
}

bool sameWord(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool readInteger(const char* text, int64_t low, int64_t high, int64_t& value) {
    char* end = nullptr;
    const long long read = std::strtoll(text, &end, 10);
    // Refuses text without digits and text with a tail, such as "12x".
    if (end == text || *end != '\0') return false;
    // Out of the type's range strtoll saturates, which the clamp then handles.
    value = read < low ? low : read > high ? high : read;
    return true;
}

void joinWords(const UciWords& words, int first, int last, char* out, int size) {
    int n = 0;
    out[0] = '\0';
    for (int i = first; i < last && i < words.count; ++i) {
        const int length = int(std::strlen(words.word[i]));
        // Counts the separating blank and keeps a byte for the terminator: with size 6, "ab" and
        // "cd" fit, but "ab" and "cde" give 2 + 1 + 3 = 6 and stop before the second word.
        if (n + (n > 0) + length >= size) break;
        if (n > 0) out[n++] = ' ';
        std::memcpy(out + n, words.word[i], size_t(length));
        n += length;
        out[n] = '\0';
    }
}
