#pragma once
// A command line cut into words, and the number reader the commands share.

#include <cstdint>

#include "io/output.h"


constexpr int MAX_COMMAND_WORDS = 5;

struct CommandWords {
    char word[MAX_COMMAND_WORDS][TEXT_SIZE];  // missing words are empty
    const char* line;                         // the whole line, for replies that quote it
};

void splitCommandWords(const char* line, CommandWords& words);

// Reads a decimal integer as atoi does, but saturates instead of overflowing.
int32_t readNumber(const char* text);
int32_t saturateToInt32(int64_t value);

// The whole line without its trailing line feed, after a prefix: "Illegal move: %s\n" and the like.
void sendQuotingLine(const char* prefix, const char* line);
