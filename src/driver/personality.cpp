/*
 * Runs text files line by line through the command interpreter and keeps, in the session, the
 * names a new game may draw from. For a game, chooseGamePersonality picks a name and
 * applyGamePersonality resets the settings and runs that file, with a flag raised for the
 * duration.
 */
#include "driver/personality.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/session.h"
#include "driver/settings.h"
#include "io/data_files.h"
#include "io/input.h"
#include "io/output.h"

namespace {

// A personality is a few dozen settings; far more lines are a mistake that must not hold
// up the game.
constexpr int MAX_PERSONALITY_LINES = 1000;
bool gamePersonalityRunning = false;

}  // namespace

void readPersonality(const char* name) {
    FILE* file = openDataFile(name, "rt");
    if (!file) return;
    char line[TEXT_SIZE];
    int lines = 0;
    while (fgets(line, sizeof line, file)) {
        // The thousandth line still runs; the message comes only when a further one is read. A
        // line too long for the buffer arrives in pieces that count and run separately.
        if (lines++ == MAX_PERSONALITY_LINES) {
            char text[TEXT_SIZE + 64];
            std::snprintf(text, sizeof text, "Personality file %s: only its first %d lines are read\n", name,
                          MAX_PERSONALITY_LINES);
            sendText(text);
            break;
        }
        executeLine(line);
    }
    fclose(file);
}

void registerPersonality(const char* name) {
    char text[TEXT_SIZE + 64];
    // Duplicates are not looked for: a name registered twice takes two slots and is drawn twice as
    // often.
    if (session.personalityCount >= MAX_PERSONALITIES) {
        std::snprintf(text, sizeof text, "Too many personalities, %s not registered\n", name);
        sendText(text);
        return;
    }
    sendText("found personality\n");
    char* slot = session.personalityNames[session.personalityCount++];
    std::snprintf(slot, TEXT_SIZE, "%s", name);
}

const char* chooseGamePersonality() {
    // Also keeps the remainder below from dividing by zero.
    if (session.personalityCount <= 0) return nullptr;
    srand(static_cast<unsigned>(time(nullptr)));
    return session.personalityNames[rand() % session.personalityCount];
}

void applyGamePersonality(const char* name) {
    // Defaults come first so that settings the file leaves out do not carry over from the previous
    // game.
    setDefaultSettings();
    gamePersonalityRunning = true;
    readPersonality(name);
    gamePersonalityRunning = false;
}

bool readingGamePersonality() { return gamePersonalityRunning; }
