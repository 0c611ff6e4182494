// Searches a fresh copy of the game position; in bughouse it also decides, from the score,
// whether to play, to sit and wait for pieces, or to ask the partner for help.

#include "search/think.h"

#include <cstdio>

#include "eval/eval_settings.h"
#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/report.h"
#include "search/root.h"
#include "search/scores.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/search_thread.h"
#include "search/sitting_clock.h"
#include "search/sitting_state.h"
#include "search/time_control.h"
#include "search/ttable.h"

namespace {

constexpr int PARTNER_SIT_MOVES_LIMIT = 5;

// Pieces the partner's board is expected to deliver soon, one of each for both sides.
void addExpectedPieces(Position& p) {
    static constexpr PieceType expected[] = {ROOK, KNIGHT, PAWN};
    for (PieceType type : expected)
        for (Colour c = WHITE; c <= BLACK; ++c)
            // A full hand expects no more.
            if (p.holdingsOf(c, type) < MAX_HAND_COUNT) p.addToHoldings(c, type, true);
}

// The mated engine waits for its partner to change the game; nothing else can help. The
// clock check at every poll may end the sitting too.
void waitUntilSittingEndsOrRestart() {
    pollInputWhile([] { return !searchControl.searchAgain && sittingState.sitting; });
}

// Waiting for a piece ends with the next input, or when the clock no longer allows it.
void waitForInputWhileTheClockAllows() {
    while (!pollInput() && !clockEndsSitting(false)) sleepMs(1);
}

void tellPartner(const char* message) {
    if (searchReport.tellPartner) searchReport.tellPartner(message);
}

void announceSitting(Move move, int32_t score) {
    char moveText[MOVE_TEXT_SIZE], text[200];
    moveToText(move, moveText);
    std::snprintf(text, sizeof text,
                  "sitting (%s%s). Tell me \"sitting\" if no stuff comes for me or \"go\" to make one move .",
                  moveText, score > MATE_THRESHOLD ? " with mate" : "");
    tellPartner(text);
}

void announceOnce(Move move, int32_t score) {
    if (!sittingState.sitAnnounced) announceSitting(move, score);
    sittingState.sitAnnounced = 1;
}

// Waiting for pieces from the other board, while the clock allows it; then a search
// without them finds a move on the board.
void sitForPieces(Move move, int32_t score, uint32_t identity) {
    if (!clockEndsSitting(false)) {
        announceOnce(move, score);
        waitForInputWhileTheClockAllows();
        // What arrived may have been another game, which this score says nothing about.
        if (gameModes.gameIdentity != identity) return;
    }
    if (clockEndsSitting(false)) {
        // Told that the engine sits, the partner may be sitting too.
        if (sittingState.sitAnnounced) tellPartner(NO_TIME_TO_SIT);
        sittingState.sitAnnounced = 0;
    }
    searchControl.searchAgain = 1;
    gamePosition.markTurnStart();
}

// What a bughouse score asks of the partner, and whether to search again.
// withExpectedPieces: the search counted on pieces from the other board.
void adviseAfterSearch(Move move, int32_t score, bool withExpectedPieces, uint32_t identity) {
    const bool legal = isLegalMove(gamePosition, move);
    if (!legal && !withExpectedPieces) {
        // No move at all: only a piece from the other board can help, whatever the clock.
        announceOnce(move, score);
        waitForInput();
        if (gameModes.gameIdentity != identity) return;
        searchControl.searchAgain = 1;
        gamePosition.markTurnStart();
    } else if (withExpectedPieces && (!legal || (score > MATE_THRESHOLD && score < mateIn(IMMINENT_MATE_MOVES)))) {
        // The move needs a piece not yet in hand, or a mate is coming that is not yet near.
        // Without expected pieces such a mate is on the board already: no reason to wait.
        sitForPieces(move, score, identity);
        if (gameModes.gameIdentity != identity) return;
    }
    if (score > -MATE_THRESHOLD && sittingState.askedPartnerToSit) {
        tellPartner("go (I am ok)");
        sittingState.askedPartnerToSit = 0;
    }
    if (score <= -mateIn(IMMINENT_MATE_MOVES)) {
        // With less time than the opponent even a mated engine only loses on the clock.
        if (!sittingState.sitting && !clockEndsSitting(true)) {
            tellPartner("sitting (I am mated)");
            tellPartner("go");
            sittingState.sitting = sittingState.sittingMated = 1;
            waitUntilSittingEndsOrRestart();
        }
    } else if (score <= -MATE_THRESHOLD && !partnerOutlook.partnerSitting) {
        searchControl.searchAgain = 1;
        gamePosition.markTurnStart();
        tellPartner("sit (I am in trouble)");
        partnerOutlook.partnerSitting = sittingState.askedPartnerToSit = 1;
    }
}

// A partner who sits on its own for too long costs the team time on its clock.
void endBughouseThink() {
    if (partnerOutlook.partnerSitting && !sittingState.askedPartnerToSit) {
        if (++sittingState.partnerSitMoves > PARTNER_SIT_MOVES_LIMIT) {
            tellPartner("go (watch our time)");
            sittingState.partnerSitMoves = 0;
        }
    } else {
        sittingState.partnerSitMoves = 0;
    }
    if (sittingState.sitAnnounced) stopSitting();
    if (sittingState.askedPartnerToSit) partnerOutlook.partnerSitting = 0;
}

}  // namespace

void beginSearchCounts() {
    SearchThread& t = mainSearch();
    searchControl.totalSearches += t.searches;
    searchControl.totalQuiesces += t.quiesces;
    searchControl.pondering = 0;
    t.searches = t.quiesces = t.ttHits = t.ttWrites = 0;
}

void think(Move& move) {
    beginSearchCounts();
    if (gamePosition.ply < 3) initialClock = gamePosition.clockOf(BLACK);
    const bool bughouse = gamePosition.rules == Rules::BUGHOUSE;
    // The clocks the interface gave hold at the turn's start, which later searches restart.
    sittingState.onTurn = 1;
    sittingState.turnBegan = gamePosition.turnStartTime;
    // A new game or a take-back during the search leaves its answer to no position of the
    // game: it is neither advised on nor searched again, and the main loop does not play it.
    const uint32_t identity = gameModes.gameIdentity;
    const auto sameGame = [identity] { return gameModes.gameIdentity == identity; };
    for (;;) {
        copyPosition(searchPosition, gamePosition);
        // The partner's move counts only if it is told again during this search.
        sittingState.partnerMove |= NO_MOVE;
        // Pieces that the clock leaves no time to wait for are not expected either.
        const bool withExpectedPieces = bughouse && !partnerOutlook.partnerSitting && !partnerOutlook.partnerSaidGo &&
                                        !clockEndsSitting(false);
        if (withExpectedPieces) addExpectedPieces(searchPosition);
        searchControl.moveNow = searchControl.searchAgain = searchControl.stopSearch = partnerOutlook.partnerSaidGo = 0;
        int32_t score;
        searchRoot(MAX_ITERATIONS, move, score);
        if (!sameGame()) break;
        if (bughouse) adviseAfterSearch(move, score, withExpectedPieces, identity);
        if (!sameGame()) break;
        if (!searchControl.searchAgain || isLegalMove(gamePosition, sittingState.partnerMove) || searchControl.moveNow) break;
    }
    sittingState.onTurn = 0;
    if (bughouse && sameGame()) endBughouseThink();
    pollInput();
    ageHistory();
}
