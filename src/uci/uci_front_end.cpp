#include "uci/uci_front_end.h"

#include <cstring>

#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"
#include "uci/uci_commands.h"
#include "uci/uci_info.h"
#include "uci/uci_search.h"
#include "uci/uci_state.h"

namespace {

// A whole game's moves follow "position" on one line.
constexpr size_t LONGEST_UCI_LINE = INPUT_LINE_SIZE - 1;

// The words that begin an engine's UCI answers; the line may end right after one.
bool isUciAnswer(const char* line) {
    static const char* const WORDS[] = {"id", "option", "uciok", "readyok", "bestmove", "info",
                                        "copyprotection", "registration"};
    for (const char* word : WORDS) {
        const size_t n = std::strlen(word);
        if (std::strncmp(line, word, n) == 0 && (line[n] == ' ' || line[n] == '\n' || line[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

void installUciFrontEnd() {
    installInputHooks(InputHooks{executeUciLine, checkSearchLimits});
    // What the engine says beyond its answers (table sizes, learn files) reaches the
    // client as free text.
    keepToAnswers(isUciAnswer, "info string ");
    installUciSearchReport();
    setLongestInputLine(LONGEST_UCI_LINE);
}

void runUci() {
    for (;;) {
        if (uciState.goPending) runGo();
        else if (!runDeferredLine()) {
            pollInput();
            sleepMs(1);
        }
    }
}
