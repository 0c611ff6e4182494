// Perft: the legal move tree counted with the same generators and legality test the engine
// plays with; at the last ply the legal list is counted instead of being played.

#include "tools/perft.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/game.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/holdings.h"
#include "notation/notation.h"

namespace {

// One list per remaining depth, so the recursion allocates nothing.
Move perftLists[MAX_PERFT_DEPTH + 1][MOVE_LIST_SIZE];

// Room in the position's per-ply arrays for the line and the tree below it.
constexpr int PLY_RESERVE = MAX_PERFT_DEPTH + 2;

// Needs a depth from 1 to MAX_PERFT_DEPTH, because depth picks the move list. Each level works in
// its own list, so the calls below cannot overwrite the moves this level is still stepping
// through.
uint64_t perftBelow(Position& p, int depth) {
    Move* list = perftLists[depth];
    generateCandidates(p, list, false);
    // Filters in place: the legal moves replace the candidates in the same list, and only the
    // first n entries count afterwards.
    const int n = keepLegal(p, list, list);
    // Saves playing the last ply. With 20 moves for each side at the start, depth 2 plays 20 moves
    // and adds 20 for each, giving 400.
    if (depth == 1) return uint64_t(n);
    uint64_t nodes = 0;
    for (int i = 0; i < n; ++i) {
        p.makeMove(list[i]);
        nodes += perftBelow(p, depth - 1);
        // The position must be back as it was before the next move of this list is played, since
        // the list was generated for it.
        p.unmakeMove();
    }
    return nodes;
}

// The format must hold exactly one %s. Words come from the command line, so an overlong one is cut
// to fit the buffer.
void sendLine(const char* format, const char* word) {
    char text[1024];
    snprintf(text, sizeof text, format, word);
    sendText(text);
}

// Text and count sit together so that sorting moves them as one.
struct RootCount {
    char text[MOVE_TEXT_SIZE];
    uint64_t nodes;
};

// Orders by character code, so upper-case letters come before lower-case ones.
int byText(const void* a, const void* b) {
    return strcmp(static_cast<const RootCount*>(a)->text, static_cast<const RootCount*>(b)->text);
}

} // namespace

// Catches depth 0, which perftBelow cannot handle; a root move at depth 1 therefore counts 1.
uint64_t perft(Position& p, int depth) { return depth <= 0 ? 1 : perftBelow(p, depth); }

// The first character must be a digit because strtoull itself would accept leading spaces and
// signs, and would turn -1 into a huge number. Text such as 12x fails on the leftover character.
// The value may already be overwritten when the result is false.
bool parseCount(const char* text, uint64_t limit, uint64_t& value) {
    if (*text < '0' || *text > '9') return false;
    char* end;
    value = strtoull(text, &end, 10);
    return *end == '\0' && value <= limit;
}

void startPerftGame(bool bughouse) {
    startNewGame(gamePosition);
    if (bughouse) gamePosition.useBughouseRules();
    else gamePosition.useCrazyhouseRules();
}

// The tree below the line must still fit the position's per-ply arrays.
bool playLineMove(const char* text) {
    // The parsed move is not trusted yet: the legality test below decides, and nothing is played
    // when it fails.
    const Move m = textToMove(gamePosition, text);
    if (gamePosition.ply + PLY_RESERVE >= MAX_PLY || !isLegalMove(gamePosition, m)) return false;
    gamePosition.makeMove(m);
    return true;
}

int runPerft(int argc, char* argv[]) {
    static const char* const usage =
        "Usage: quorvanel perft DEPTH [-bughouse] [-holding \"[..] [..]\"] [MOVE ...]\n";
    uint64_t depth;
    if (argc < 3 || !parseCount(argv[2], MAX_PERFT_DEPTH, depth)) {
        sendText(usage);
        return 1;
    }
    bool bughouse = false;
    const char* holdingText = nullptr;
    int i = 3;
    // Options must come before the moves, as the first word without a leading dash ends this loop.
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (strcmp(argv[i], "-bughouse") == 0) {
            bughouse = true;
        } else if (strcmp(argv[i], "-holding") == 0 && i + 1 < argc) {
            holdingText = argv[++i];
        } else {
            sendText(usage);
            return 1;
        }
    }
    // Checked after all options are read, so the two may come in either order.
    if (holdingText && !bughouse) {
        sendText("-holding needs -bughouse: in crazyhouse the hands follow from the moves\n");
        return 1;
    }
    startPerftGame(bughouse);
    for (; i < argc; ++i)
        if (!playLineMove(argv[i])) {
            sendLine("Illegal move in line: %s\n", argv[i]);
            return 1;
        }
    // Applied after the moves, so the given hands are those at the root of the count, whatever the
    // line captured or dropped.
    if (holdingText && !parseHoldings(holdingText, gamePosition)) {
        sendLine("Bad holdings: %s\n", holdingText);
        return 1;
    }

    // The tree is walked on a copy, leaving the game position at the end of the line.
    copyPosition(searchPosition, gamePosition);
    static MoveList roots;
    static RootCount counts[MOVE_LIST_SIZE];
    // Depth 0 lists no root moves and starts the total at 1, in agreement with perft. At greater
    // depths a position without legal moves gives 0.
    const int n = depth == 0 ? 0 : legalMoves(searchPosition, roots.moves);
    uint64_t total = depth == 0 ? 1 : 0;
    for (int k = 0; k < n; ++k) {
        moveToText(roots.moves[k], counts[k].text);
        searchPosition.makeMove(roots.moves[k]);
        counts[k].nodes = perft(searchPosition, int(depth) - 1);
        searchPosition.unmakeMove();
        total += counts[k].nodes;
    }
    qsort(counts, size_t(n), sizeof counts[0], byText);
    char text[64];
    for (int k = 0; k < n; ++k) {
        snprintf(text, sizeof text, "%s: %llu\n", counts[k].text, static_cast<unsigned long long>(counts[k].nodes));
        sendText(text);
    }
    snprintf(text, sizeof text, "\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
    sendText(text);
    return 0;
}
