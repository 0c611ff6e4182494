#include "driver/commands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/console.h"
#include "driver/engine_state.h"
#include "driver/settings.h"

namespace {

constexpr int MAX_WORDS = 5;

// A command line cut into words; missing words are empty.
struct CommandWords {
    char word[MAX_WORDS][TEXT_SIZE];
    const char* line;
};

void splitWords(const char* line, CommandWords& words) {
    words.line = line;
    for (auto& w : words.word) w[0] = '\0';
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    for (int i = 0; i < MAX_WORDS; ++i) {
        while (*p && isspace(*p)) ++p;
        if (!*p) break;
        int n = 0;
        for (; *p && !isspace(*p); ++p)
            if (n < TEXT_SIZE - 1) words.word[i][n++] = static_cast<char>(*p);
        words.word[i][n] = '\0';
    }
}

void sendIllegalMove(const char* line) {
    char text[TEXT_SIZE + 32];
    int length = static_cast<int>(strlen(line));
    if (length > 0 && line[length - 1] == '\n') --length;
    snprintf(text, sizeof text, "Illegal move: %.*s\n", length, line);
    sendText(text);
}

void doNothing(const CommandWords&) {}

// No range check and no reply; a missing number reads as 0, as atoi reads it.
void settingCommand(const CommandWords& words) { *settingField(words.word[0]) = std::atoi(words.word[1]); }

void quitCommand(const CommandWords&) {
    shutdownInput();
    std::exit(0);
}

// Anything that is no keyword is read as a move; with no game to play it in,
// every such line is refused.
void moveCommand(const CommandWords& words) { sendIllegalMove(words.line); }

struct Command {
    const char* keyword;
    void (*run)(const CommandWords&);
};

// Tried in order; the first match wins.
const Command COMMANDS[] = {
    {"", doNothing},
    {"quit", quitCommand},
};

}  // namespace

void executeCommand(const char* line) {
    CommandWords words;
    splitWords(line, words);
    for (const Command& command : COMMANDS) {
        if (strcmp(words.word[0], command.keyword) == 0) {
            command.run(words);
            return;
        }
    }
    // No setting keyword collides with a table keyword, so their place in the order is free.
    if (settingField(words.word[0])) {
        settingCommand(words);
        return;
    }
    moveCommand(words);
}
