#include "uci/uci_front_end.h"

#include <algorithm>

#include "io/clock.h"
#include "io/input.h"
#include "position/position.h"
#include "search/search_control.h"
#include "search/search_limits.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "uci/uci_commands.h"
#include "uci/uci_info.h"
#include "uci/uci_options.h"
#include "uci/uci_search.h"
#include "uci/uci_state.h"

namespace {

// A whole game's moves follow "position" on one line.
constexpr size_t LONGEST_UCI_LINE = INPUT_LINE_SIZE - 1;
// pollFromSearch looks at the input once per this many calls.
constexpr int64_t POLL_INTERVAL = 20002;

// The clock, a move time that the rule's own doublings must not stretch, and a node
// count, whose next check is brought forward so that the search ends close to it.
void beforePoll() {
    if (!uciState.searching) return;
    if (turnTimeUsedUp(gamePosition)) stopSearchUnlessSitting();
    if (searchLimits.moveTimeMs > 0 && !searchLimits.untimed &&
        double(nowMs()) - gamePosition.turnStartTime >= searchLimits.moveTimeMs)
        stopSearchUnlessSitting();
    if (searchLimits.nodeLimit > 0) {
        const int64_t left = searchLimits.nodeLimit - (searches + quiesces);
        if (left <= 0) stopSearchUnlessSitting();
        else pollCounter = uint32_t(POLL_INTERVAL - std::min(left, POLL_INTERVAL));
    }
}

}  // namespace

void installUciFrontEnd() {
    installInputHooks(InputHooks{executeUciLine, beforePoll});
    installUciSearchReport();
    setLongestInputLine(LONGEST_UCI_LINE);
    clampTuningSettings();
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
