/*
 * Turns the interface's clock and time-control words into milliseconds for the game position and
 * searchLimits. Clocks are first kept by owner, engine or opponent, in reported;
 * giveClocksTheirColours then files them under colours and has to run again whenever the engine's
 * colour changes. "level" and "st" replace each other: each one clears the fields the other had
 * set.
 */
#include "driver/clock_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "position/position.h"
#include "search/search_limits.h"

namespace {

struct ReportedClocks {
    int32_t engineMs, opponentMs;
    int32_t engineGiven, opponentGiven;
};
// The given flags tell a clock reported as 0 from one that was never reported.
ReportedClocks reported{};

// Centiseconds from the interface; saturated rather than wrapped into a negative clock.
int32_t clockMs(const char* centiseconds) { return saturateToInt32(int64_t(readNumber(centiseconds)) * 10); }

// Seconds, fractions allowed, as milliseconds; what is not a number reads as 0.
int32_t secondsMs(const char* text) {
    const double seconds = std::strtod(text, nullptr);
    // Written as a negated test so that NaN is turned away together with zero and negative values.
    if (!(seconds > 0)) return 0;
    // The cap keeps the double within the range of int64_t, since converting an infinite or huge
    // value would be undefined. "0.5" gives 500.
    return saturateToInt32(int64_t(std::min(std::round(seconds * 1000.0), 4.0e12)));
}

// "5" is five minutes and "0:30" half a minute.
int32_t baseMs(const char* text) {
    const char* colon = std::strchr(text, ':');
    const int64_t minutes = std::max(readNumber(text), 0);
    const int64_t seconds = colon ? std::max(readNumber(colon + 1), 0) : 0;
    // The sum is made in 64 bits, so even the largest minute count does not overflow before it is
    // saturated. "1:30" gives 60000 + 30000 = 90000.
    return saturateToInt32(minutes * 60000 + seconds * 1000);
}

}  // namespace

void giveClocksTheirColours() {
    Position& p = gamePosition;
    // A clock not yet reported leaves the position's own value alone.
    if (reported.engineGiven) p.setClock(p.engineColour, reported.engineMs);
    if (reported.opponentGiven) p.setClock(opposite(p.engineColour), reported.opponentMs);
}

void forgetReportedClocks() { reported = ReportedClocks{}; }

void timeCommand(const CommandWords& words) {
    reported.engineMs = clockMs(words.word[1]);
    reported.engineGiven = 1;
    giveClocksTheirColours();
}

void otimCommand(const CommandWords& words) {
    reported.opponentMs = clockMs(words.word[1]);
    reported.opponentGiven = 1;
    giveClocksTheirColours();
}

void levelCommand(const CommandWords& words) {
    SearchLimits& limits = searchLimits;
    limits.moveTimeMs = 0;
    limits.movesPerSession = std::max(readNumber(words.word[1]), 0);
    limits.incrementMs = secondsMs(words.word[3]);
    limits.timeControlSet = 1;
    // Until "time" and "otim" come, both clocks start full.
    reported.engineMs = reported.opponentMs = baseMs(words.word[2]);
    reported.engineGiven = reported.opponentGiven = 1;
    giveClocksTheirColours();
}

void stCommand(const CommandWords& words) {
    SearchLimits& limits = searchLimits;
    limits.moveTimeMs = secondsMs(words.word[1]);
    limits.movesPerSession = limits.incrementMs = 0;
    // "st 0" or an unreadable number leaves no time control set.
    limits.timeControlSet = limits.moveTimeMs > 0;
}
