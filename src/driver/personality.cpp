#include "driver/personality.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

#include "driver/commands.h"
#include "driver/console.h"
#include "driver/engine_state.h"
#include "driver/settings.h"

namespace {

// A file may reach itself again through the commands it runs.
constexpr int MAX_PERSONALITY_NESTING = 8;
int personalityNesting = 0;

// A path that does not fit is not tried at all rather than cut into another path.
FILE* openIn(const char* directory, const char* name, const char* mode) {
    char path[TEXT_SIZE];
    int length = snprintf(path, sizeof path, "%s/%s", directory, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) return nullptr;
    return fopen(path, mode);
}

// ../share/quorvanel beside the running program, so an installed copy needs no
// built-in path; empty when the program's own path cannot be read.
bool installedDataDirectory(char* directory, size_t size) {
    char program[TEXT_SIZE];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return false;
    program[length] = '\0';
    char* slash = strrchr(program, '/');
    if (!slash) return false;
    *slash = '\0';
    const int written = snprintf(directory, size, "%s/../share/quorvanel", program);
    return written > 0 && static_cast<size_t>(written) < size;
}

}  // namespace

FILE* openDataFile(const char* name, const char* mode) {
    if (const char* dbDirectory = getenv("DB_DIRECTORY")) {
        if (FILE* file = openIn(dbDirectory, name, mode)) return file;
    }
    if (FILE* file = openIn(".", name, mode)) return file;
    if (const char* home = getenv("HOME")) {
        if (FILE* file = openIn(home, name, mode)) return file;
    }
    char installed[TEXT_SIZE];
    if (installedDataDirectory(installed, sizeof installed)) return openIn(installed, name, mode);
    return nullptr;
}

void readPersonality(const char* name) {
    if (personalityNesting >= MAX_PERSONALITY_NESTING) return;
    FILE* file = openDataFile(name, "rt");
    if (!file) return;
    ++personalityNesting;
    char line[TEXT_SIZE];
    while (fgets(line, sizeof line, file)) executeCommand(line);
    --personalityNesting;
    fclose(file);
}

void registerPersonality(const char* name) {
    char text[TEXT_SIZE + 64];
    if (engine.personalityCount >= MAX_PERSONALITIES) {
        std::snprintf(text, sizeof text, "Too many personalities, %s not registered\n", name);
        sendText(text);
        return;
    }
    sendText("found personality\n");
    char* slot = engine.personalityNames[engine.personalityCount++];
    std::snprintf(slot, TEXT_SIZE, "%s", name);
}

const char* chooseGamePersonality() {
    if (engine.personalityCount <= 0) return nullptr;
    srand(static_cast<unsigned>(time(nullptr)));
    const int slot = rand() % engine.personalityCount;
    setDefaultSettings();
    readPersonality(engine.personalityNames[slot]);
    return engine.personalityNames[slot];
}
