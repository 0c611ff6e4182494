/*
 * Turns what the bughouse partner says into engine state and server commands. A message enters
 * through ptellCommand and goes to partnerTell, which tries it as a help request, then as a move,
 * then as a phrase, and its result decides whether an apology is sent. The outcome is kept in the
 * session, partnerOutlook, partnerTalk and sittingState records, which other code reads.
 */
#include "driver/partner.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "driver/partner_phrases.h"
#include "driver/partner_talk.h"
#include "driver/session.h"
#include "eval/eval_settings.h"
#include "io/output.h"
#include "notation/holdings.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/sitting_state.h"

char partnerWebPage[512] = "https://quorvanel.org/";

namespace {

constexpr char BELL = 7;

// Letter case is ignored, so "Help" and "HELP" both match "help".
bool sameWord(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The format may hold one or two %s; with one, b is simply left unused.
void sendFormatted(const char* format, const char* a, const char* b = "") {
    char text[3 * TEXT_SIZE];
    std::snprintf(text, sizeof text, format, a, b);
    sendText(text);
}

}  // namespace

// An empty handle ends the partnership. Clearing the name as well means that the same partner,
// coming back later, is greeted as a new one.
void partnerCommand(const char* handle) {
    if (handle[0] == '\0') {
        session.partnerName[0] = '\0';
        session.partnerPresent = 0;
        sendText("tellics set formula f4 && f2\n");
        return;
    }
    // A repeated handle must not send the introduction and the formula again.
    if (strcmp(handle, session.partnerName) == 0) return;
    // A leading bell character is dropped, so bell plus "bob" is stored as "bob".
    std::snprintf(session.partnerName, TEXT_SIZE, "%s", handle[0] == BELL ? handle + 1 : handle);
    session.partnerPresent = 1;
    partnerHelp("intro");
    sendText("tellics set formula f4 && f1 \n");
    sendText("tellics unseek\n");
}

void setPartnerWebPage(const char* address) {
    if (address[0] != '\0') std::snprintf(partnerWebPage, sizeof partnerWebPage, "%s", address);
}

// Any tell proves that there is a partner, even if no handle was announced. Only a result of -1
// can lead to an apology, and a message starting with "Sorry" or "OK," gets none, since two
// engines could otherwise apologise to each other without end. apologyDue is asked last, only once
// the other tests have passed.
void ptellCommand(const char* message, const char* first, const char* second) {
    session.partnerPresent = 1;
    if (partnerTell(message, first, second) == -1 && !strstr(first, "Sorry") && !strstr(first, "OK,") && apologyDue(first))
        sendFormatted("tellics ptell Sorry , I didn't understand %s %s\n", first, second);
}

// In crazyhouse the hands follow from the moves, so reports are for bughouse only.
void holdingCommand(const char* whiteGroup, const char* blackGroup) {
    if (gamePosition.rules == Rules::CRAZYHOUSE) return;
    char text[2 * TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%s", whiteGroup, blackGroup);
    parseHoldings(text);
}

// Returns 0 when the message was acted on, 1 when it was answered or needs no action, and -1 when
// it was not understood.
int32_t partnerTell(const char* message, const char* first, const char* second) {
    char word[APOLOGY_WORD_SIZE];
    phraseWord(first, word, sizeof word);
    if (sameWord(word, "help")) {
        partnerHelp(second);
        return 1;
    }
    // During a crazyhouse game the message is dropped, and the 1 keeps ptellCommand from
    // apologising for it. Help is still given, because it is tested earlier.
    if (gamePosition.rules == Rules::CRAZYHOUSE && gameModes.gameInProgress) return 1;
    const Move move = textToMove(gamePosition, first);
    if (isMove(move)) {
        takePartnerMove(move);
        return 0;
    }
    switch (readPartnerPhrase(message)) {
    case PartnerPhrase::PARTNER_SITS:
        // Both partners sitting would freeze both boards: the engine gives up its own.
        partnerOutlook.partnerSitting = 1;
        stopSitting();
        return 0;
    case PartnerPhrase::PARTNER_MOVES:
        partnerOutlook.partnerSitting = 0;
        return 0;
    case PartnerPhrase::SIT:
        sitDown();
        return 0;
    case PartnerPhrase::GO:
        partnerOutlook.partnerSaidGo = 1;
        // Sitting must end first: stopSearchUnlessSitting leaves the search of a sitting engine
        // running unless it is only pondering.
        stopSitting();
        stopSearchUnlessSitting();
        return 0;
    case PartnerPhrase::FLAG:
        sendText("tellics flag\n");
        return 0;
    // Takes back both sits, the partner's and the engine's, but lets a running search go on.
    case PartnerPhrase::CANCEL:
        partnerOutlook.partnerSitting = 0;
        stopSitting();
        return 0;
    case PartnerPhrase::ABORT:
        sendText("tellics abort\n");
        return 0;
    case PartnerPhrase::GREETING:
        // Answered once: two engines that greet every greeting would never stop.
        if (!partnerTalk.greetingAnswered) sendText("tellics ptell hi!\n");
        partnerTalk.greetingAnswered = 1;
        return 1;
    case PartnerPhrase::ACKNOWLEDGED:
    case PartnerPhrase::CLOCK_REPORT:
        return 1;
    case PartnerPhrase::UNKNOWN:
        break;
    }
    return -1;
}

// An empty topic, as from a bare "help", gets the list of commands; an unknown one is named in the
// reply.
void partnerHelp(const char* topic) {
    if (sameWord(topic, "intro"))
        sendFormatted("tellics ptell Hi.  Thanks for being my partner.  Tell me \"help\" for the commands I "
                      "understand and please visit %s\n",
                      partnerWebPage);
    else if (sameWord(topic, "sitting") || sameWord(topic, "frozen"))
        sendText("tellics ptell if you tell me that you are sitting I know that no stuff comes for me or my "
                 "opponent. \n");
    else if (sameWord(topic, "sit") || sameWord(topic, "go"))
        sendText("tellics ptell sit means to sit, go means to stop sitting. \n");
    else if (sameWord(topic, "flag"))
        sendText("tellics ptell Use flag to tell me to flag my opponent (I usally have autoflag on, but "
                 "sometimes I forget).\n");
    else if (sameWord(topic, "abort"))
        sendText("tellics ptell Use abort to make me offer or accept an abort request\n");
    else if (topic[0] == '\0')
        sendText("tellics ptell I understand the following commands:  sitting/frozen, sit, go/move, flag and "
                 "abort. Also If you tell me a move then I'll play it. Tell me help <the command> for help on "
                 "that command.\n");
    else
        sendFormatted("tellics ptell Sorry I don't have help on %s\n", topic);
}

// The move is stored before the search is told to finish, and sitting is cleared before the stop
// request, which would otherwise be ignored.
void takePartnerMove(Move move) {
    sittingState.partnerMove = move;
    requestMoveNow();
    stopSitting();
    stopSearchUnlessSitting();
}

void sitDown() {
    sittingState.sitting = 1;
    sendText("tellics ptell sitting\n");
}
