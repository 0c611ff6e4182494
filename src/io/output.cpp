/*
 * Sends text to standard output and copies it to the log, if one is open. sendText first runs a
 * pending prelude, then passes the text through the answer filter when one is set, and
 * writeToConsole either writes it or adds it to the held text. The log gets the text as the caller
 * gave it, unfiltered and without waiting for a release. The state is plain globals with no lock,
 * so calls must not overlap between threads.
 */
#include "io/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

FILE* logFile = nullptr;

namespace {

bool logAtLineStart = true;
bool noticesToLogOnly = false;
bool holding = false;
std::string held;
bool (*answerTest)(const char* line) = nullptr;
const char* notePrefix = "";
bool consoleAtLineStart = true;
void (*outputPrelude)() = nullptr;

// write may take only part of the text, so the loop goes on from where it stopped. An interrupted
// call is repeated; any other error ends the program.
void writeOut(const char* rest, size_t left) {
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
}

void writeToConsole(const char* text, size_t length) {
    if (holding) held.append(text, length);
    else writeOut(text, length);
}

// The test gets a pointer into the whole text, not a copy of one line, so it must stop at the
// newline itself. An empty line fails, which sends the text to the rewriting path that drops it.
bool allAnswers(const char* text) {
    for (const char* line = text; *line;) {
        const char* end = strchr(line, '\n');
        if (line == end || !answerTest(line)) return false;
        if (!end) break;
        line = end + 1;
    }
    return true;
}

// Lines that are no answers become notes; the texts are short and never come from the
// search, which sends answers only.
void writeAnswersOnly(const char* text) {
    // Text that continues an unfinished line goes out unchanged, because a prefix would land in
    // the middle of that line.
    if (!consoleAtLineStart || allAnswers(text)) {
        writeToConsole(text, strlen(text));
    } else {
        std::string out;
        for (const char* line = text; *line;) {
            const char* end = strchr(line, '\n');
            const size_t length = end ? size_t(end - line) : strlen(line);
            if (length > 0) {
                if (!answerTest(line)) out += notePrefix;
                out.append(line, length);
                if (end) out += '\n';
            }
            if (!end) break;
            line = end + 1;
        }
        writeToConsole(out.data(), out.size());
    }
    const size_t length = strlen(text);
    if (length > 0) consoleAtLineStart = text[length - 1] == '\n';
}

}  // namespace

void holdOutput() { holding = true; }

void releaseHeldOutput(bool show) {
    if (!holding) return;
    holding = false;
    if (show) writeOut(held.data(), held.size());
    held.clear();
    held.shrink_to_fit();
}

void keepToAnswers(bool (*isAnswer)(const char* line), const char* prefix) {
    answerTest = isAnswer;
    notePrefix = prefix;
}

void openLog(const char* name) {
    if (logFile) fclose(logFile);
    logFile = fopen(name, "w");
    logAtLineStart = true;
}

void setOutputPrelude(void (*prelude)()) { outputPrelude = prelude; }

void sendText(const char* text) {
    if (outputPrelude) {
        void (*prelude)() = outputPrelude;
        // Cleared before the call, so that a prelude which itself calls sendText does not start
        // itself again.
        outputPrelude = nullptr;
        prelude();
    }
    if (answerTest) writeAnswersOnly(text);
    else writeToConsole(text, strlen(text));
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
    // An unfinished output line is broken off first, so that the "! " mark starts a line. The next
    // output is then marked as a new line, so a notice should end with a newline.
    fprintf(logFile, "%s%s", logAtLineStart ? "! " : "\n! ", text);
    logAtLineStart = true;
    fflush(logFile);
}

