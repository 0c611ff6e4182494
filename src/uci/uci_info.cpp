#include "uci/uci_info.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "io/clock.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/report.h"
#include "search/scores.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"
#include "uci/uci_state.h"

namespace {

constexpr int SAMPLED_ENTRIES = 500;  // of each side's table
constexpr int LINE_SIZE = SEARCH_PLIES * (MOVE_TEXT_SIZE + 1) + 256;

// Writes the legal head of the line as text, made on the search position and taken back;
// returns how many moves it holds, and whether the position after them is mate.
int writeLine(const Move* line, int length, char* text, bool& endsInMate) {
    Position& p = searchPosition;
    int made = 0;
    text[0] = '\0';
    for (; made < length && made < SEARCH_PLIES && isLegalMove(p, line[made]); ++made) {
        char move[MOVE_TEXT_SIZE];
        uciMoveText(line[made], move);
        std::strcat(text, " ");
        std::strcat(text, move);
        p.makeMove(line[made]);
    }
    MoveList replies;
    endsInMate = made > 0 && legalMoves(p, replies.moves) == 0;
    for (int i = 0; i < made; ++i) p.unmakeMove();
    return made;
}

// multipv 0 for a search that reports one line only.
void sendInfo(int32_t depth, int32_t score, const Move* line, int length, int multipv = 0) {
    char moves[LINE_SIZE], text[LINE_SIZE + 256], scoreText[32];
    bool endsInMate = false;
    const int shown = writeLine(line, length, moves, endsInMate);
    if (isMateScore(score))
        std::snprintf(scoreText, sizeof scoreText, "mate %d", mateMoves(score, shown, endsInMate));
    else
        std::snprintf(scoreText, sizeof scoreText, "cp %d", score);
    const int64_t ms = std::max<int64_t>(nowMs() - searchStartMs, 0);
    const int64_t nodes = nodesOfAllThreads();
    const int64_t nps = ms > 0 ? nodes * 1000 / ms : 0;
    char lineNumber[24] = "";
    if (multipv > 0) std::snprintf(lineNumber, sizeof lineNumber, " multipv %d", multipv);
    std::snprintf(text, sizeof text,
                  "info%s depth %d seldepth %d score %s nodes %" PRId64 " nps %" PRId64 " time %" PRId64
                  " hashfull %d%s%s\n",
                  lineNumber, depth, std::max(mainSearch().selectiveDepth, depth), scoreText, nodes, nps, ms, hashPerMille(),
                  shown > 0 ? " pv" : "", moves);
    sendText(text);
}

// Iteration i searches i - 1 plies below the root; the first, captures only, counts as 1.
int32_t depthOfIteration(int32_t iteration) { return std::max(iteration - 1, 1); }

bool severalLines() { return searchParams.multipv > 1; }

// At its end the root repeats its best line, found at the depth last reported. With several
// lines asked for, each finished iteration reports them all instead of each new best.
void reportThinking(int32_t score) {
    if (severalLines() && !rootSettled) return;
    if (!rootSettled) uciState.infoDepth = depthOfIteration(mainSearch().currentIteration);
    sendInfo(uciState.infoDepth, score, mainSearch().pvMoves[0], mainSearch().pvLength[0], severalLines() ? 1 : 0);
}

void reportRootLines(int32_t count) {
    uciState.infoDepth = depthOfIteration(mainSearch().currentIteration);
    for (int k = 0; k < count; ++k)
        sendInfo(uciState.infoDepth, mainSearch().rootLines[k].score, mainSearch().rootLines[k].moves, mainSearch().rootLines[k].length, k + 1);
}

void reportAlreadySearched(int32_t iteration, int32_t score, Move move) {
    sendInfo(depthOfIteration(iteration), score, &move, 1);
}

}  // namespace

void uciMoveText(Move move, char* text) {
    moveToText(move, text);
    if (text[0] && text[1] != '@' && text[4] >= 'A' && text[4] <= 'Z') text[4] = char(text[4] - 'A' + 'a');
}

int32_t hashPerMille() {
    if (ttEntries < uint64_t(SAMPLED_ENTRIES)) return 0;
    int32_t current = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < SAMPLED_ENTRIES; ++i) {
            const TTEntry e = ttEntryAt(c, uint64_t(i));
            if ((e.keyCheck | e.keyCheckHigh) != 0 && entryAge(e) == ttAge) ++current;
        }
    return current * 1000 / (2 * SAMPLED_ENTRIES);
}

void sendBookMoveInfo(Move move) {
    char text[64], moveText[MOVE_TEXT_SIZE];
    uciMoveText(move, moveText);
    std::snprintf(text, sizeof text, "info depth 0 score cp 0 pv %s\n", moveText);
    sendText(text);
    sendText("info string book move\n");
}

void installUciSearchReport() {
    searchReport = SearchReport{};
    searchReport.thinking = reportThinking;
    searchReport.alreadySearched = reportAlreadySearched;
    searchReport.rootLines = reportRootLines;
}
