// Searches a fresh copy of the game position; in bughouse it also decides, from the score,
// whether to play, to sit and wait for pieces, or to ask the partner for help.

#include "search/think.h"

#include <cstdio>

#include "driver/console.h"
#include "driver/engine_state.h"
#include "movegen/legality.h"
#include "position/notation.h"
#include "position/position.h"
#include "search/history.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/ttable.h"

namespace {

constexpr int PARTNER_SIT_MOVES_LIMIT = 5;

// Pieces the partner's board is expected to deliver soon, one of each for both sides.
void addExpectedPieces(Position& p) {
    static constexpr PieceType expected[] = {ROOK, KNIGHT, PAWN};
    for (PieceType type : expected)
        for (Colour c = WHITE; c <= BLACK; ++c)
            // A full hand has no key for one more piece.
            if (p.holdingsOf(c, type) < MAX_HAND_COUNT) p.addToHoldings(c, type, true);
}

// The mated engine waits for its partner to change the game; nothing else can help.
void waitUntilSittingEndsOrRestart() {
    pollInputWhile([] { return !engine.searchAgain && engine.sitting; });
}

void announceSitting(Move move, int32_t score) {
    char moveText[MOVE_TEXT_SIZE], text[200];
    moveToText(move, moveText);
    std::snprintf(text, sizeof text,
                  "tellics ptell sitting (%s%s). Tell me \"sitting\" if no stuff comes for me or \"go\" to make one "
                  "move .\n",
                  moveText, score > 20000 ? " with mate" : "");
    sendText(text);
}

// What a bughouse score asks of the partner, and whether to search again.
void adviseAfterSearch(Move move, int32_t score) {
    if (!isLegalMove(gamePosition, move) || (score >= 20001 && score <= 29909)) {
        // The move needs a piece not yet in hand, or a mate is coming that is not yet near.
        if (!engine.sitAnnounced) {
            announceSitting(move, score);
            engine.sitAnnounced = 1;
        }
        waitForInput();
        engine.searchAgain = 1;
        gamePosition.markTurnStart();
    }
    if (score > -20000 && engine.askedPartnerToSit) {
        sendText("tellics ptell go (I am ok)\n");
        engine.askedPartnerToSit = 0;
    }
    if (score <= -29910) {
        if (!engine.sitting) {
            sendText("tellics ptell sitting (I am mated)\ntellics ptell go\n");
            engine.sitting = 1;
            waitUntilSittingEndsOrRestart();
        }
    } else if (score <= -20000 && !engine.partnerSitting) {
        engine.searchAgain = 1;
        gamePosition.markTurnStart();
        sendText("tellics ptell sit (I am in trouble)\n");
        engine.partnerSitting = engine.askedPartnerToSit = 1;
    }
}

// A partner who sits on its own for too long costs the team time on its clock.
void endBughouseThink() {
    if (engine.partnerSitting && !engine.askedPartnerToSit) {
        if (++engine.partnerSitMoves > PARTNER_SIT_MOVES_LIMIT) {
            sendText("tellics ptell go (watch our time)\n");
            engine.partnerSitMoves = 0;
        }
    } else {
        engine.partnerSitMoves = 0;
    }
    if (engine.sitAnnounced) stopSitting();
    if (engine.askedPartnerToSit) engine.partnerSitting = 0;
}

}  // namespace

void think(Move& move) {
    engine.totalSearches += searches;
    engine.totalQuiesces += quiesces;
    engine.pondering = 0;
    searches = quiesces = ttHits = ttWrites = 0;
    if (gamePosition.ply < 3) initialClock = gamePosition.clockOf(BLACK);
    const bool bughouse = engine.crazyhouseMode == 0;
    for (;;) {
        searchPosition = gamePosition;
        // The partner's move counts only if it is told again during this search.
        engine.partnerMove |= NO_MOVE;
        if (bughouse && !engine.partnerSitting && !engine.partnerSaidGo) addExpectedPieces(searchPosition);
        engine.moveNow = engine.searchAgain = engine.stopSearch = engine.partnerSaidGo = 0;
        int32_t score;
        searchRoot(MAX_ITERATIONS, move, score);
        if (bughouse) adviseAfterSearch(move, score);
        if (!engine.searchAgain || isLegalMove(gamePosition, engine.partnerMove) || engine.moveNow) break;
    }
    if (bughouse) endBughouseThink();
    pollInput();
    ageHistory();
}
