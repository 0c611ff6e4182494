// Runs a file of reference perft cases: id, variant, moves, holdings, depth, nodes, divide1,
// tab-separated after one header line. Prints only the failures and a summary line.

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/clock.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/holdings.h"
#include "notation/notation.h"
#include "tools/perft.h"

namespace {

constexpr int FIELD_COUNT = 7;
constexpr size_t LINE_SIZE = 1 << 16;

struct PerftCase {
    char* fields[FIELD_COUNT];  // pointers into the line buffer
    bool bughouse;
    int depth;
    uint64_t nodes;
};

struct SuiteTotals {
    int passed, failed;
    uint64_t nodes;
    int64_t ms;
};

char lineBuffer[LINE_SIZE];
char report[LINE_SIZE * 2];

void sendReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void sendReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(report, sizeof report, format, args);
    va_end(args);
    sendText(report);
}

// Splits the line at tabs in place; false unless it has exactly the expected fields.
bool splitFields(char* line, char** fields) {
    int n = 0;
    fields[n++] = line;
    for (char* c = line; *c; ++c)
        if (*c == '\t') {
            if (n == FIELD_COUNT) return false;
            *c = '\0';
            fields[n++] = c + 1;
        }
    return n == FIELD_COUNT;
}

// The reason a case line cannot be run, or null when it is well formed.
const char* readCase(char* line, PerftCase& c) {
    if (!splitFields(line, c.fields)) return "expected 7 tab-separated fields";
    const char* variant = c.fields[1];
    c.bughouse = strcmp(variant, "bughouse") == 0;
    if (!c.bughouse && strcmp(variant, "crazyhouse") != 0) return "unknown variant";
    if (!c.bughouse && strcmp(c.fields[3], "-") != 0) return "crazyhouse holdings must be -";
    uint64_t depth;
    if (!parseCount(c.fields[4], MAX_PERFT_DEPTH, depth)) return "bad depth";
    c.depth = int(depth);
    if (!parseCount(c.fields[5], UINT64_MAX, c.nodes)) return "bad node count";
    return nullptr;
}

// Plays the case's moves and sets its hands; the text of the first bad move, else null.
const char* setUpCase(PerftCase& c, bool& badHoldings) {
    startPerftGame(c.bughouse);
    badHoldings = false;
    for (char* word = strtok(c.fields[2], " "); word; word = strtok(nullptr, " "))
        if (!playLineMove(word)) return word;
    if (c.bughouse && !parseHoldings(c.fields[3], gamePosition)) badHoldings = true;
    return nullptr;
}

bool contains(const Move* list, int n, Move m) {
    for (int i = 0; i < n; ++i)
        if (list[i] == m) return true;
    return false;
}

// A text that grows by words and silently stops at its capacity.
struct WordList {
    char text[LINE_SIZE];
    size_t length;
    void add(const char* word) {
        const int n = snprintf(text + length, sizeof text - length, " %s", word);
        length = n < 0 ? length : std::min(sizeof text - 1, length + size_t(n));
    }
};

// Compares the legal moves with the reference list; on a difference `out` gets
// " missing: ... extra: ..." (missing: reference moves that are not legal here).
bool compareRootMoves(char* divide, char* out, size_t room) {
    static MoveList ours, theirs;
    static WordList missing, extra;
    missing.length = extra.length = 0;
    missing.text[0] = extra.text[0] = '\0';
    const int n = legalMoves(gamePosition, ours.moves);
    int m = 0;
    for (char* word = strtok(divide, " "); word; word = strtok(nullptr, " ")) {
        const Move move = textToMove(gamePosition, word);
        if (m < MOVE_LIST_SIZE && contains(ours.moves, n, move)) theirs.moves[m++] = move;
        else missing.add(word);
    }
    char text[MOVE_TEXT_SIZE];
    for (int i = 0; i < n; ++i)
        if (!contains(theirs.moves, m, ours.moves[i])) {
            moveToText(ours.moves[i], text);
            extra.add(text);
        }
    snprintf(out, room, " missing:%s extra:%s", missing.text, extra.text);
    return missing.length == 0 && extra.length == 0;
}

void runCase(PerftCase& c, int lineNumber, SuiteTotals& totals) {
    bool badHoldings;
    if (const char* bad = setUpCase(c, badHoldings)) {
        sendReport("FAIL %s (line %d): illegal move %s\n", c.fields[0], lineNumber, bad);
        totals.failed++;
        return;
    }
    if (badHoldings) {
        sendReport("FAIL %s (line %d): bad holdings %s\n", c.fields[0], lineNumber, c.fields[3]);
        totals.failed++;
        return;
    }
    static char differences[LINE_SIZE];
    const bool sameRoots = compareRootMoves(c.fields[6], differences, sizeof differences);

    copyPosition(searchPosition, gamePosition);
    const int64_t start = nowMs();
    const uint64_t found = perft(searchPosition, c.depth);
    totals.ms += nowMs() - start;
    totals.nodes += found;

    if (found == c.nodes && sameRoots) {
        totals.passed++;
        return;
    }
    totals.failed++;
    sendReport("FAIL %s: expected %" PRIu64 ", found %" PRIu64 "%s\n", c.fields[0], c.nodes, found,
               sameRoots ? "" : differences);
}

} // namespace

int runPerftSuite(int argc, char* argv[]) {
    uint64_t maxDepth = MAX_PERFT_DEPTH;
    if (argc < 3 || (argc > 3 && !parseCount(argv[3], MAX_PERFT_DEPTH, maxDepth))) {
        sendText("Usage: quorvanel perftsuite FILE [MAXDEPTH]\n");
        return 1;
    }
    FILE* file = fopen(argv[2], "r");
    if (!file) {
        sendReport("Cannot open perft file %.400s\n", argv[2]);
        return 1;
    }
    SuiteTotals totals = {};
    for (int lineNumber = 1; fgets(lineBuffer, sizeof lineBuffer, file); ++lineNumber) {
        size_t length = strlen(lineBuffer);
        const bool whole = length > 0 && lineBuffer[length - 1] == '\n';
        if (!whole && !feof(file)) {
            // Too long to hold: report it and skip the rest of the line.
            for (int ch = 0; ch != '\n' && ch != EOF;) ch = fgetc(file);
            sendReport("FAIL line %d: malformed case (line too long)\n", lineNumber);
            totals.failed++;
            continue;
        }
        while (length > 0 && (lineBuffer[length - 1] == '\n' || lineBuffer[length - 1] == '\r'))
            lineBuffer[--length] = '\0';
        if (length == 0 || (lineNumber == 1 && strncmp(lineBuffer, "id\t", 3) == 0)) continue;
        PerftCase c;
        if (const char* reason = readCase(lineBuffer, c)) {
            sendReport("FAIL line %d: malformed case (%s)\n", lineNumber, reason);
            totals.failed++;
            continue;
        }
        if (uint64_t(c.depth) > maxDepth) continue;
        runCase(c, lineNumber, totals);
    }
    fclose(file);
    const uint64_t rate = uint64_t(double(totals.nodes) * 1000.0 / double(totals.ms > 0 ? totals.ms : 1));
    sendReport("perft: %d passed, %d failed, %" PRIu64 " nodes in %" PRId64 " ms (%" PRIu64 " nodes/s)\n",
               totals.passed, totals.failed, totals.nodes, totals.ms, rate);
    return totals.failed == 0 && totals.passed > 0 ? 0 : 1;
}
