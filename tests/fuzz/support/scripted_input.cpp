#include "fuzz/support/scripted_input.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "io/clock.h"
#include "search/game_modes.h"

uint32_t pollCounter = 0;

namespace {

// A loop that waits for ever shows long before this; a sound input never gets near it.
constexpr int MOVE_NOW_LIMIT = 200;

std::deque<std::string> script;
int moveNowAnswers = 0;
int64_t lastLineMs = 0;
InputHooks hooks{};
// A scripted line arrives the moment it is run; -1 while none runs.
int64_t runningArrival = -1;

bool deliverOneLine() {
    std::string line;
    if (!nextScriptLine(line)) return false;
    restartPatience();
    const int64_t outer = runningArrival;
    runningArrival = nowMs();
    executeLine(line.c_str());
    runningArrival = outer;
    return true;
}

void answerMoveNow() {
    if (++moveNowAnswers > MOVE_NOW_LIMIT) {
        std::fprintf(stderr, "the engine waits for input that never comes\n");
        std::abort();
    }
    restartPatience();
    // A finished analysis rightly waits for the next position; an interface with nothing
    // more to say would leave the analysis, not ask it to move.
    executeLine(gameModes.analyzeMode ? "exit" : "?");
}

}  // namespace

void setScript(const std::vector<std::string>& lines) {
    script.assign(lines.begin(), lines.end());
    moveNowAnswers = 0;
    restartPatience();
}

bool nextScriptLine(std::string& line) {
    if (script.empty()) return false;
    line = script.front();
    script.pop_front();
    return true;
}

void restartPatience() { lastLineMs = nowMs(); }

const InputHooks& installedInputHooks() { return hooks; }

void installInputHooks(const InputHooks& installed) { hooks = installed; }

void executeLine(const char* line) {
    if (hooks.executeLine) hooks.executeLine(line);
}

void startInputThread() {
    std::fprintf(stderr, "a fuzz harness must not start the input thread\n");
    std::abort();
}

bool takeLine(char*) { return false; }

void setLongestInputLine(size_t) {}
bool lineWasCut() { return false; }
int64_t runningLineArrivalMs() { return runningArrival; }

bool pollInput() {
    if (hooks.beforePoll) hooks.beforePoll();
    if (deliverOneLine()) return true;
    if (nowMs() - lastLineMs < PATIENCE_MS) return false;
    answerMoveNow();
    return true;
}

// Waits answer at once: an interface that has nothing more to say is not waited for.
void waitForInput() {
    if (hooks.beforePoll) hooks.beforePoll();
    if (!deliverOneLine()) answerMoveNow();
}

void pollInputWhile(bool (*keepWaiting)()) {
    while (keepWaiting()) waitForInput();
}

void shutdownInput() {}

void setQuitAtEndOfInput(bool) {}
