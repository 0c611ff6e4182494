/*
 * Cuts a command line into words, reads numbers without overflow, and sends replies that quote the
 * line.
 */
#include "driver/command_words.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/output.h"


// Words after the fifth are dropped, and an overlong word is cut while its remaining characters
// are skipped. words.line points into the caller's text, which has to outlive words.
void splitCommandWords(const char* line, CommandWords& words) {
    words.line = line;
    for (auto& w : words.word) w[0] = '\0';
    // isspace is undefined for negative values, which a plain char may hold.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    for (int i = 0; i < MAX_COMMAND_WORDS; ++i) {
        while (*p && isspace(*p)) ++p;
        if (!*p) break;
        int n = 0;
        for (; *p && !isspace(*p); ++p)
            if (n < TEXT_SIZE - 1) words.word[i][n++] = static_cast<char>(*p);
        words.word[i][n] = '\0';
    }
}

int32_t saturateToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// "5000000000" gives 2147483647 and "abc" gives 0; strtoll itself stops at the ends of its own
// range.
int32_t readNumber(const char* text) { return saturateToInt32(std::strtoll(text, nullptr, 10)); }

void sendQuotingLine(const char* prefix, const char* line) {
    char text[TEXT_SIZE + 64];
    int length = static_cast<int>(strlen(line));
    if (length > 0 && line[length - 1] == '\n') --length;
    // The quoted part is limited so that 64 bytes remain for the prefix, the line feed and the
    // terminator.
    if (length > TEXT_SIZE - 1) length = TEXT_SIZE - 1;
    std::snprintf(text, sizeof text, "%s%.*s\n", prefix, length, line);
    sendText(text);
}
