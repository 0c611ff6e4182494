#include "uci/uci_front_end.h"

#include "io/clock.h"
#include "io/input.h"
#include "uci/uci_commands.h"
#include "uci/uci_info.h"
#include "uci/uci_search.h"
#include "uci/uci_state.h"

namespace {

// A whole game's moves follow "position" on one line.
constexpr size_t LONGEST_UCI_LINE = INPUT_LINE_SIZE - 1;

}  // namespace

void installUciFrontEnd() {
    installInputHooks(InputHooks{executeUciLine, checkSearchLimits});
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
