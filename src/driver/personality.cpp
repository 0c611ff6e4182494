#include "driver/personality.h"

#include <cstdlib>

#include "driver/commands.h"
#include "driver/engine_state.h"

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

}  // namespace

FILE* openDataFile(const char* name, const char* mode) {
    if (const char* dbDirectory = getenv("DB_DIRECTORY")) {
        if (FILE* file = openIn(dbDirectory, name, mode)) return file;
    }
    if (FILE* file = openIn(".", name, mode)) return file;
    if (const char* home = getenv("HOME")) return openIn(home, name, mode);
    return nullptr;
}

void readPersonality(const char* name) {
    if (personalityNesting >= MAX_PERSONALITY_NESTING) return;
    FILE* file = openDataFile(name, "r");
    if (!file) return;
    ++personalityNesting;
    char line[TEXT_SIZE];
    while (fgets(line, sizeof line, file)) executeCommand(line);
    --personalityNesting;
    fclose(file);
}
