#include "io/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

FILE* logFile = nullptr;

namespace {

bool logAtLineStart = true;
bool noticesToLogOnly = false;
void (*outputPrelude)() = nullptr;

}  // namespace

void openLog(const char* name) {
    if (logFile) fclose(logFile);
    logFile = fopen(name, "w");
    logAtLineStart = true;
}

void setOutputPrelude(void (*prelude)()) { outputPrelude = prelude; }

void sendText(const char* text) {
    if (outputPrelude) {
        void (*prelude)() = outputPrelude;
        outputPrelude = nullptr;
        prelude();
    }
    const char* rest = text;
    size_t left = strlen(text);
    while (left > 0) {
        ssize_t written = write(1, rest, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            perror("output()");
            exit(1);
        }
        rest += written;
        left -= static_cast<size_t>(written);
    }
    if (!logFile) return;
    if (logAtLineStart) {
        fprintf(logFile, "> %s", text);
        logAtLineStart = false;
    } else {
        fputs(text, logFile);
    }
    if (strchr(text, '\n')) logAtLineStart = true;
    fflush(logFile);
}

void setNoticesToLogOnly(bool on) { noticesToLogOnly = on; }

void sendNotice(const char* text) {
    if (!noticesToLogOnly) {
        fputs(text, stderr);
        return;
    }
    if (!logFile) return;
    fprintf(logFile, "%s%s", logAtLineStart ? "! " : "\n! ", text);
    logAtLineStart = true;
    fflush(logFile);
}

