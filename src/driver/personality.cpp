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

// A file may reach itself again through the commands it runs.
constexpr int MAX_PERSONALITY_NESTING = 8;
int personalityNesting = 0;

}  // namespace

void readPersonality(const char* name) {
    if (personalityNesting >= MAX_PERSONALITY_NESTING) return;
    FILE* file = openDataFile(name, "rt");
    if (!file) return;
    ++personalityNesting;
    char line[TEXT_SIZE];
    while (fgets(line, sizeof line, file)) executeLine(line);
    --personalityNesting;
    fclose(file);
}

void registerPersonality(const char* name) {
    char text[TEXT_SIZE + 64];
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
    if (session.personalityCount <= 0) return nullptr;
    srand(static_cast<unsigned>(time(nullptr)));
    const int slot = rand() % session.personalityCount;
    setDefaultSettings();
    readPersonality(session.personalityNames[slot]);
    return session.personalityNames[slot];
}
