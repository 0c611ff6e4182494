/*
 * Turns the state of the main search into xboard or console text, and hands these functions to the
 * search as its report callbacks. printThinking is the centre: it plays the principal variation on
 * searchPosition while writing it, sends a thinking line or, once the search is stopping, the
 * final report, and then takes the moves back. Both reports are made while the position stands at
 * the end of the line, because the mate test and the evaluation breakdown look at it there.
 */
#include "driver/search_output.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "eval/eval_breakdown.h"
#include "io/clock.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/report.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/ttable.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"

namespace {

// Room for SHOWN_MOVES moves with their spaces; the 8 at the end covers the " .." and the
// terminator.
constexpr int VARIATION_SIZE = SHOWN_MOVES * (MOVE_TEXT_SIZE + 5) + 8;
// Nearer mates are over before the room has read the announcement.
constexpr int32_t KIBITZ_BEYOND_MOVES = 5;
// Interfaces read a thinking line's mate as this plus the moves to it, negated when mated.
constexpr int32_t PROTOCOL_MATE = 100000;

// A score as interfaces read a thinking line: centipawns, or a mate counted in moves.
int32_t protocolScore(int32_t score, int linePlies, bool lineEndsInMate) {
    // Ordinary scores pass unchanged.
    if (!isMateScore(score)) return score;
    const int32_t moves = mateMoves(score, linePlies, lineEndsInMate);
    // The sign of the move count picks the side: 3 becomes 100003 and -3 becomes -100003, so a
    // longer mate lies further from zero for both sides.
    return moves > 0 ? PROTOCOL_MATE + moves : -PROTOCOL_MATE + moves;
}

// Whether the variation just made on the search position, all of it, ends in mate.
bool variationEndsInMate(int made) {
    MoveList replies;
    // A line cut off at SHOWN_MOVES has not been played to its end, so it is never judged as mate.
    // Having no legal reply would also fit stalemate; the caller rules that out by asking only for
    // mate scores.
    return made > 0 && made == mainSearch().pvLength[0] && legalMoves(searchPosition, replies.moves) == 0;
}

// Plays the variation on the search position while writing it; returns the moves made.
int writeVariation(char* text) {
    char move[MOVE_TEXT_SIZE];
    int made = 0;
    text[0] = '\0';
    while (made < mainSearch().pvLength[0]) {
        // The moves stay made on return. The caller must unmake exactly as many as the returned
        // count, or the search position is left wrong.
        searchPosition.makeMove(mainSearch().pvMoves[0][made]);
        moveToText(mainSearch().pvMoves[0][made], move);
        strcat(text, move);
        strcat(text, " ");
        if (++made == SHOWN_MOVES) {
            strcat(text, " ..");
            break;
        }
    }
    return made;
}

// Besides choosing the face, this notes in decisivePly when the game was first decided: the ply
// itself above 500, the negated ply at -500 or below. A value already set is kept. The bounds
// belong to the lower band, so 140 is still ":-|" and -140 is already ":-(".
const char* moodOf(int32_t shown) {
    if (shown > 500) {
        if (decisivePly == 0) decisivePly = gamePosition.ply;
        return ":-))";
    }
    if (shown > 140) return ":-)";
    if (shown > -140) return ":-|";
    if (shown > -500) return ":-(";
    if (decisivePly == 0) decisivePly = -gamePosition.ply;
    return ":-((";
}

// The end of a search: announce a mate to the room, or whisper the mood and the line.
void sendFinalReport(int32_t shown, const char* variation) {
    char text[VARIATION_SIZE + 2 * EVAL_BREAKDOWN_SIZE];
    // A won mate sends no mood and no line, and on the console nothing at all. A lost mate does
    // not come in here; it goes on to the saddest face.
    if (shown > MATE_THRESHOLD) {
        // Scores fall as the mate gets longer, so being below mateIn(5) means a mate further away
        // than that.
        if (shown < mateIn(KIBITZ_BEYOND_MOVES) && gameModes.xboardMode) {
            std::snprintf(text, sizeof text, "\ntellics kibitz Mate in %d moves or less ! \n",
                          (MATE_SCORE - shown) / MATE_STEP);
            sendText(text);
        }
        return;
    }
    // Called in console mode too, where the face is not shown, because it also records
    // decisivePly.
    const char* mood = moodOf(shown);
    sendText("\n\n");
    if (gameModes.xboardMode) {
        std::snprintf(text, sizeof text, "tellics whisper %s %2d: ", mood, mainSearch().currentIteration);
        sendText(text);
    }
    sendText(variation);
    // Describes the position at the end of the variation, whose moves are still made here. The
    // text buffer is free again, since its whisper prefix has been sent.
    evalBreakdown(searchPosition, text);
    sendText(text);
    sendText("\n");
}

// The score is already in protocol form and t is in hundredths of a second. Under xboard, lines
// from the first 0.15 seconds are left out; the console shows them.
void sendThinkingLine(int32_t shown, int64_t t, const char* variation, int made) {
    char text[VARIATION_SIZE + 5 * SHOWN_MOVES + 64];
    if (!gameModes.xboardMode) {
        int n = std::snprintf(text, sizeof text, "%3d  %6d  %5" PRId64 " %8" PRId64 " %s", mainSearch().currentIteration, shown, t,
                              int64_t(mainSearch().searches), variation);
        // Padding keeps the columns and overwrites the rest of a longer line ended by "\r".
        for (int missing = made; missing < SHOWN_MOVES; ++missing) n += std::snprintf(text + n, 6, "     ");
        // In analysis, lines under 0.2 seconds end in "\r", so the next one is written over them
        // and the quick early iterations do not scroll the screen.
        std::snprintf(text + n, sizeof text - size_t(n), "%s", gameModes.analyzeMode && t < 20 ? "\r" : "\n");
        sendText(text);
    } else if (t > 15) {
        std::snprintf(text, sizeof text, "%d %d %" PRId64 " %" PRId64 " %s\n", mainSearch().currentIteration, shown, t, int64_t(mainSearch().searches),
                      variation);
        sendText(text);
    }
}

// Writes are set against entries, 250 to 1000 giving 25. There is no upper cap, and a table
// without entries gives 0 instead of a division by zero.
int64_t tablePercent(int64_t writes) { return ttEntries ? writes * 100 / int64_t(ttEntries) : 0; }

// The allotment can grow by doubling beyond any integer; the report saturates.
int64_t wholeMs(double ms) {
    // Converting a double outside the integer's range is undefined, so the test comes before the
    // cast. The bound of 9.0e18 lies a little inside the 64-bit limit of about 9.22e18.
    if (ms >= 9.0e18) return INT64_MAX;
    if (ms <= -9.0e18) return INT64_MIN;
    return int64_t(ms);
}

}  // namespace

void printThinking(int32_t score) {
    // Milliseconds to hundredths of a second, the unit of thinking lines in the xboard protocol.
    const int64_t t = (nowMs() - searchStartMs) / 10;
    // Outside analysis, the first 20 milliseconds report nothing, final report included, and leave
    // the output times as they were.
    if (t < 2 && !gameModes.analyzeMode) return;
    char variation[VARIATION_SIZE];
    const int made = writeVariation(variation);
    // Analysis too reports from the mover's side, as interfaces read it; they flip it themselves.
    if (gamePosition.rules == Rules::CRAZYHOUSE) {
        // The final report gets the raw score, because it compares against the search's own mate
        // bounds; only the thinking line gets the converted one.
        if (searchControl.stopSearch) sendFinalReport(score, variation);
        else sendThinkingLine(protocolScore(score, made, isMateScore(score) && variationEndsInMate(made)), t,
                              variation, made);
    }
    // Undone whether or not something was sent, since the variation was played before the rules
    // were looked at.
    for (int i = 0; i < made; ++i) searchPosition.unmakeMove();
    // The console status line measures its pause from these times, so it stays quiet for a while
    // after a thinking line.
    lastOutputMs = lastStatusMs = nowMs();
}

// The score is printed raw, so a mate shows the search's own number. The time used is a plain
// difference in milliseconds, so searchEndMs must be set before this is called.
void sendSearchSummary(Move move, int32_t score) {
    char text[320];
    char moveText[MOVE_TEXT_SIZE];
    moveToText(move, moveText);
    sendText("\n");
    sendText("Found move: ");
    sendText(moveText);
    std::snprintf(text, sizeof text,
                  " %+d fply: %d  searches: %" PRId64 " quiesces: %" PRId64 " \n            T-hits: %" PRId64
                  " T-full: %" PRId64 " (percent)\n",
                  score, mainSearch().currentIteration - 1, int64_t(mainSearch().searches), int64_t(mainSearch().quiesces), int64_t(mainSearch().ttHits), tablePercent(tableWritesOfAllThreads()));
    sendText(text);
    std::snprintf(text, sizeof text, "Time      : Time Alloc: %" PRId64 " Clock Ticks Used (in Thousands): %" PRId64 "\n",
                  wholeMs(searchControl.timeAllotment), searchEndMs - searchStartMs);
    sendText(text);
    sendText("\n\n");
}

namespace {

void reportAlreadySearched(int32_t iteration, int32_t score, Move move) {
    char text[64], moveText[MOVE_TEXT_SIZE];
    // No search was made, so the time and the number of searches are written as zeros to keep the
    // columns of a thinking line.
    std::snprintf(text, sizeof text, "%3d  %6d      0%8d  ", iteration, protocolScore(score, 0, false), 0);
    sendText(text);
    moveToText(move, moveText);
    sendText(moveText);
    sendText(" <already searched>\n");
}

void reportNoLegalMove() { sendText("  0 -32000       0        0  #-0   \n"); }

// The score is negated to show it from the other side's view. Reduction counts four to an
// iteration: at iteration 7 a reduction of 8 prints as [ 7- 9]. Iterations up to 4 print nothing,
// which spares the output a burst of short ones.
void reportPondering(Move reply, int32_t best, int32_t reduction) {
    char text[160], moveText[MOVE_TEXT_SIZE];
    moveToText(reply, moveText);
    if (mainSearch().currentIteration > 5 && !gameModes.xboardMode) {
        std::snprintf(text, sizeof text, "pondering %s %6d [%2d-%2d]\n", moveText, -best, mainSearch().currentIteration,
                      mainSearch().currentIteration + reduction / 4);
    } else if (mainSearch().currentIteration > 4) {
        const double fill = ttEntries ? double(tableWritesOfAllThreads()) * 50.0 / double(ttEntries) : 0.0;
        std::snprintf(text, sizeof text, "%d %d %" PRId64 " %" PRId64 " pondering %s(hashfill %%%5.2f)\n",
                      mainSearch().currentIteration, protocolScore(-best, 0, false), (nowMs() - lastStatusMs) / 10, int64_t(mainSearch().searches),
                      moveText, fill);
    } else {
        return;
    }
    sendText(text);
}

void reportPonderingEnded() { sendText("\n"); }

void tellPartner(const char* message) {
    char text[TEXT_SIZE + 16];
    std::snprintf(text, sizeof text, "tellics ptell %s\n", message);
    sendText(text);
}

}  // namespace

void installSearchReport() {
    // One assignment replaces the whole set, so no callback of an earlier report remains.
    searchReport = SearchReport{
        .thinking = printThinking,
        .rootLines = nullptr,  // one line over CECP: the best
        .summary = sendSearchSummary,
        .alreadySearched = reportAlreadySearched,
        .noLegalMove = reportNoLegalMove,
        .pondering = reportPondering,
        .ponderingEnded = reportPonderingEnded,
        .tellPartner = tellPartner,
    };
}
