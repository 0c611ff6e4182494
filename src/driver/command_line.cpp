#include "driver/command_line.h"

#include <cstdio>
#include <cstring>

#include "driver/commands.h"
#include "io/output.h"

namespace {

// Joins argv[first] (without its dash) and the values after it; returns the
// index of the next argument. A command that does not fit is refused whole:
// running a cut-off value would be worse than not running it.
int runOption(int argc, char* argv[], int first) {
    char line[TEXT_SIZE];
    size_t length = 0;
    bool tooLong = false;
    auto append = [&](const char* text) {
        const size_t n = strlen(text), room = TEXT_SIZE - 1 - length;
        const size_t copied = n < room ? n : room;
        memcpy(line + length, text, copied);
        length += copied;
        tooLong = tooLong || copied < n;
        line[length] = '\0';
    };
    line[0] = '\0';
    append(argv[first] + 1);
    int next = first + 1;
    for (; next < argc && argv[next][0] != '-'; ++next) {
        append(" ");
        append(argv[next]);
    }
    if (tooLong) {
        char message[128];
        snprintf(message, sizeof message, "Command-line option too long, ignored: -%.40s...\n", line);
        sendText(message);
    } else {
        executeCommand(line);
    }
    return next;
}

}  // namespace

void executeCommandLine(int argc, char* argv[]) {
    int i = 1;
    while (i < argc) {
        if (argv[i][0] == '-') i = runOption(argc, argv, i);
        else ++i;  // a value with no option before it
    }
}
