#include "uci/uci_go.h"

#include <cstdint>
#include <cstdio>

#include "io/input.h"
#include "io/output.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/search_limits.h"
#include "uci/uci_state.h"

namespace {

// Clocks are kept in 32-bit milliseconds, so longer times are cut to what fits.
constexpr int64_t MAX_MS = INT32_MAX;
constexpr int64_t MAX_PLIES = 1000;

bool isGoKeyword(const char* word) {
    static const char* const KEYWORDS[] = {"searchmoves", "ponder", "wtime", "btime", "winc",     "binc",
                                           "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};
    for (const char* k : KEYWORDS)
        if (sameWord(word, k)) return true;
    return false;
}

// Reads the move words after "searchmoves"; returns the index of the first other word.
int readSearchMoves(const UciWords& words, int i) {
    SearchLimits& limits = searchLimits;
    for (; i < words.count && !isGoKeyword(words.word[i]); ++i) {
        const Move move = textToMove(gamePosition, words.word[i]);
        if (!isMove(move)) break;
        if (limits.searchMoveCount < MOVE_LIST_SIZE) limits.searchMoves[limits.searchMoveCount++] = move;
    }
    return i;
}

// The value after a keyword, clamped; a missing or unreadable one is reported and skipped.
bool readValue(const UciWords& words, int i, int64_t max, int64_t& value) {
    if (readInteger(words.at(i + 1), 0, max, value)) return true;
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, "info string go %s needs a number\n", words.at(i));
    sendText(text);
    return false;
}

}  // namespace

void goCommand(const UciWords& words) {
    GoRequest g{};
    g.time[WHITE] = g.time[BLACK] = g.moveTime = -1;
    g.arrivalMs = runningLineArrivalMs();
    searchLimits.searchMoveCount = 0;
    int64_t mateMoves = 0;
    // Zero or below for a depth, node or mate limit: the least search, not an endless one.
    bool leastSearch = false;
    for (int i = 1; i < words.count; ++i) {
        const char* k = words.word[i];
        int64_t v = 0;
        if (sameWord(k, "infinite")) g.infinite = 1;
        else if (sameWord(k, "ponder")) g.ponder = 1;
        else if (sameWord(k, "searchmoves")) i = readSearchMoves(words, i + 1) - 1;
        else if (sameWord(k, "wtime") || sameWord(k, "btime")) {
            if (readValue(words, i++, MAX_MS, v)) g.time[sameWord(k, "wtime") ? WHITE : BLACK] = v;
        } else if (sameWord(k, "winc") || sameWord(k, "binc")) {
            if (readValue(words, i++, MAX_MS, v)) g.increment[sameWord(k, "winc") ? WHITE : BLACK] = v;
        } else if (sameWord(k, "movestogo")) {
            if (readValue(words, i++, MAX_PLIES, v)) g.movesToGo = int32_t(v);
        } else if (sameWord(k, "depth")) {
            if (readValue(words, i++, MAX_PLIES, v)) {
                g.depth = int32_t(v);
                leastSearch |= v <= 0;
            }
        } else if (sameWord(k, "mate")) {
            if (readValue(words, i++, MAX_PLIES, v)) {
                mateMoves = v;
                leastSearch |= v <= 0;
            }
        } else if (sameWord(k, "nodes")) {
            if (readValue(words, i++, INT64_MAX, v)) {
                g.nodes = v;
                leastSearch |= v <= 0;
            }
        } else if (sameWord(k, "movetime")) {
            if (readValue(words, i++, MAX_MS, v)) g.moveTime = v;
        } else {
            char text[TEXT_SIZE];
            std::snprintf(text, sizeof text, "info string go ignores %.400s\n", k);
            sendText(text);
        }
    }
    // A mate in N moves lies within 2N - 1 plies.
    if (mateMoves > 0 && g.depth == 0) g.depth = int32_t(2 * mateMoves - 1);
    if (leastSearch && g.depth == 0) g.depth = 1;
    uciState.go = g;
    uciState.stopRequested = 0;
    uciState.goPending = 1;
}
