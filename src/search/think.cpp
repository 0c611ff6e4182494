// Searches a fresh copy of the game position; in bughouse it also decides, from the score,
// whether to play, to sit and wait for pieces, or to ask the partner for help.

#include "search/think.h"

#include <cstdio>

#include "eval/eval_settings.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/history.h"
#include "search/report.h"
#include "search/root.h"
#include "search/search_control.h"
#include "search/search_state.h"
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

// The mated engine waits for its partner to change the game; nothing else can help.
void waitUntilSittingEndsOrRestart() {
    pollInputWhile([] { return !searchControl.searchAgain && sittingState.sitting; });
}

void tellPartner(const char* message) {
    if (searchReport.tellPartner) searchReport.tellPartner(message);
}

void announceSitting(Move move, int32_t score) {
    char moveText[MOVE_TEXT_SIZE], text[200];
    moveToText(move, moveText);
    std::snprintf(text, sizeof text,
                  "sitting (%s%s). Tell me \"sitting\" if no stuff comes for me or \"go\" to make one move .",
                  moveText, score > 20000 ? " with mate" : "");
    tellPartner(text);
}

// What a bughouse score asks of the partner, and whether to search again.
void adviseAfterSearch(Move move, int32_t score, uint32_t identity) {
    if (!isLegalMove(gamePosition, move) || (score >= 20001 && score <= 29909)) {
        // The move needs a piece not yet in hand, or a mate is coming that is not yet near.
        if (!sittingState.sitAnnounced) {
            announceSitting(move, score);
            sittingState.sitAnnounced = 1;
        }
        waitForInput();
        // What arrived may have been another game, which this score says nothing about.
        if (gameModes.gameIdentity != identity) return;
        searchControl.searchAgain = 1;
        gamePosition.markTurnStart();
    }
    if (score > -20000 && sittingState.askedPartnerToSit) {
        tellPartner("go (I am ok)");
        sittingState.askedPartnerToSit = 0;
    }
    if (score <= -29910) {
        if (!sittingState.sitting) {
            tellPartner("sitting (I am mated)");
            tellPartner("go");
            sittingState.sitting = 1;
            waitUntilSittingEndsOrRestart();
        }
    } else if (score <= -20000 && !partnerOutlook.partnerSitting) {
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
    searchControl.totalSearches += searches;
    searchControl.totalQuiesces += quiesces;
    searchControl.pondering = 0;
    searches = quiesces = ttHits = ttWrites = 0;
}

void think(Move& move) {
    beginSearchCounts();
    if (gamePosition.ply < 3) initialClock = gamePosition.clockOf(BLACK);
    const bool bughouse = gamePosition.rules == Rules::BUGHOUSE;
    // A new game or a take-back during the search leaves its answer to no position of the
    // game: it is neither advised on nor searched again, and the main loop does not play it.
    const uint32_t identity = gameModes.gameIdentity;
    const auto sameGame = [identity] { return gameModes.gameIdentity == identity; };
    for (;;) {
        searchPosition = gamePosition;
        // The partner's move counts only if it is told again during this search.
        sittingState.partnerMove |= NO_MOVE;
        if (bughouse && !partnerOutlook.partnerSitting && !partnerOutlook.partnerSaidGo) addExpectedPieces(searchPosition);
        searchControl.moveNow = searchControl.searchAgain = searchControl.stopSearch = partnerOutlook.partnerSaidGo = 0;
        int32_t score;
        searchRoot(MAX_ITERATIONS, move, score);
        if (!sameGame()) break;
        if (bughouse) adviseAfterSearch(move, score, identity);
        if (!sameGame()) break;
        if (!searchControl.searchAgain || isLegalMove(gamePosition, sittingState.partnerMove) || searchControl.moveNow) break;
    }
    if (bughouse && sameGame()) endBughouseThink();
    pollInput();
    ageHistory();
}
