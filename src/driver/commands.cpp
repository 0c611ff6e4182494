/*
 * Interprets one line from the interface: it is split into words, the first word is looked up in
 * COMMANDS, and the function of the matching row runs. A line that matches no row goes to
 * moveCommand as a possible move. While the board is being edited, lines go to the editor instead,
 * with "quit" as the exception. Commands pass through runAfterHeldPongs on their way to dispatch,
 * but a "ping" outside editing is handled directly. The small functions at the top adapt the split
 * words to handlers that take plain strings.
 */
#include "driver/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/board_edit.h"
#include "driver/clock_commands.h"
#include "driver/command_words.h"
#include "eval/eval_terms_report.h"
#include "driver/game.h"
#include "driver/game_commands.h"
#include "driver/memory_commands.h"
#include "driver/option_features.h"
#include "driver/partner.h"
#include "driver/personality.h"
#include "driver/ping.h"
#include "driver/session.h"
#include "driver/settings.h"
#include "driver/status_line.h"
#include "io/input.h"
#include "io/output.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/search_control.h"

namespace {

void doNothing(const CommandWords&) {}

void pingRow(const CommandWords& words) { pingCommand(words.word[1]); }
void editRow(const CommandWords&) { editCommand(); }

void xboardCommand(const CommandWords&) {
    gameModes.xboardMode = 1;
    setNoticesToLogOnly(true);
}

void protoverCommand(const CommandWords&) { sendFeatures(); }

void hardCommand(const CommandWords&) { session.ponderAllowed = 1; }
void easyCommand(const CommandWords&) { session.ponderAllowed = 0; }
void partnerRow(const CommandWords& words) { partnerCommand(words.word[1]); }
void webPageRow(const CommandWords& words) { setPartnerWebPage(words.word[1]); }

void moveNowCommand(const CommandWords&) {
    stopSitting();
    stopSearchUnlessSitting();
    requestMoveNow();
}

void personalityCommand(const CommandWords& words) { registerPersonality(words.word[1]); }

void tellicsCommand(const CommandWords& words) {
    // The fixed text, line feed and terminator take 12 bytes and a word at most TEXT_SIZE - 1, so
    // the 16 extra bytes suffice. Only the first word after the command is passed on.
    char text[TEXT_SIZE + 16];
    std::snprintf(text, sizeof text, "\ntellics %s\n", words.word[1]);
    sendText(text);
}

void ratingCommand(const CommandWords& words) {
    // The difference is taken in 64 bits, because two extreme ratings could overflow 32. "rating
    // 2000 1800" gives 200.
    gameModes.ratingDifference = saturateToInt32(int64_t(readNumber(words.word[1])) - readNumber(words.word[2]));
}

// No reply; a missing number reads as 0, one out of the setting's range as its nearest end.
void settingCommand(const CommandWords& words) { changeSetting(words.word[0], readNumber(words.word[1])); }
void settingsCommand(const CommandWords&) { listSettings(); }
void evalTermsCommand(const CommandWords&) { printEvalTerms(gamePosition); }

// The colour named is the side to move, and the engine gets the other one. The clocks are filed
// again after that, because they belong to engine and opponent and have to follow the new colours.
void whiteCommand(const CommandWords&) {
    gamePosition.setSideToMove(WHITE);
    gamePosition.setEngineColour(BLACK);
    giveClocksTheirColours();
    markGameChanged();
}
void blackCommand(const CommandWords&) {
    gamePosition.setSideToMove(BLACK);
    gamePosition.setEngineColour(WHITE);
    giveClocksTheirColours();
    markGameChanged();
}

[[noreturn]] void quitCommand(const CommandWords&) {
    // Has to come before std::exit, which does not return.
    if (gameModes.learningOn) saveLearnFile();
    shutdownInput();
    std::exit(0);
}

void holdingRow(const CommandWords& words) { holdingCommand(words.word[1], words.word[2]); }

void statusCommand(const CommandWords&) {
    if (gameModes.analyzeMode && gameModes.gameInProgress) printStatus();
}

// The message is the line after the command word.
void ptellRow(const CommandWords& words) {
    // Steps over leading blanks and then over the command word, so "ptell hi all" leaves " hi all"
    // with its blank. The words are passed as well, for a handler that looks at single ones.
    const char* message = words.line + std::strspn(words.line, " \t");
    message += std::strcspn(message, " \t");
    ptellCommand(message, words.word[1], words.word[2]);
}

using CommandRun = void (*)(const CommandWords&);

struct Command {
    const char* keywords;  // blank-separated alternatives
    CommandRun run;
};

// Tried in order; the first match wins. Setting keywords stand in their own row.
constexpr const char* SETTINGS_ROW = "\x01settings";
// matches knows both special rows by the address of these constants and not by their text, so a
// row must use the constant itself. The leading control byte keeps the text apart from ordinary
// keywords.
constexpr const char* RESULT_ROW = "\x01result";

// Keywords are compared as whole words, so "set" does not catch "settings" and the order of most
// rows is free. It matters for SETTINGS_ROW, which accepts whatever settingField knows: a setting
// that shares its name with an earlier row would not be reached. A row may list alternatives, as
// "variant" and "reset" both start a new game. A new command needs a row here, or its line is
// tried as a move.
const Command COMMANDS[] = {
    {"", doNothing},
    // Sent by version-2 interfaces in normal play; answering them as moves would
    // read as refusing the last move.
    {"beep random bogus draw zchall name set iset accepted post computer "
     "nopost rejected hint bk ics pause resume "
     // Sent by today's interfaces: tablebases, node rates, moves
     // left out of the search, and the board editor's piece moves in bughouse.
     "egtpath nps exclude include lift put hover",
     doNothing},
    {"ping", pingRow},
    {"xboard", xboardCommand},
    {"protover", protoverCommand},
    {"option", optionCommand},
    {"settings", settingsCommand},
    {"evalterms", evalTermsCommand},
    {"learn", learnCommand},
    {"memory", memoryCommand},
    {"analyze", analyzeCommand},
    {"exit", exitCommand},
    {"hard", hardCommand},
    {"easy", easyCommand},
    {RESULT_ROW, resultCommand},
    {"new", newCommand},
    {"accept", doNothing},
    {"variant reset", newGameCommand},
    {"partner", partnerRow},
    {"webpage", webPageRow},
    {"?", moveNowCommand},
    {"resign", resignCommand},
    {"personality", personalityCommand},
    {"hash", hashCommand},
    {"tellics", tellicsCommand},
    {"rating", ratingCommand},
    {SETTINGS_ROW, settingCommand},
    {"time", timeCommand},
    {"otim", otimCommand},
    {"level", levelCommand},
    {"st", stCommand},
    {"white", whiteCommand},
    {"black", blackCommand},
    {"go", goCommand},
    {"quit", quitCommand},
    {"undo", undoCommand},
    {"remove", removeCommand},
    {"force", forceCommand},
    {"holding", holdingRow},
    {".", statusCommand},
    {"ptell", ptellRow},
    {"setboard", setboardCommand},
    {"edit", editRow},
    {"playother", playotherCommand},
    {"usermove", usermoveCommand},
};

// Looks for word as a complete entry of the blank-separated list. An empty word matches only an
// empty list, which is how a blank line finds the first row.
bool listHas(const char* keywords, const char* word) {
    if (word[0] == '\0') return keywords[0] == '\0';
    const size_t length = strlen(word);
    for (const char* k = keywords; *k;) {
        const char* end = strchr(k, ' ');
        const size_t n = end ? size_t(end - k) : strlen(k);
        // Comparing the lengths first keeps a prefix from matching: "pos" is not taken for "post".
        if (n == length && strncmp(k, word, n) == 0) return true;
        if (!end) break;
        k = end + 1;
    }
    return false;
}

bool matches(const Command& command, const char* word) {
    // Only the first six characters count, so a result written without a blank, such as
    // "result1-0", still matches.
    if (command.keywords == RESULT_ROW) return strncmp(word, "result", 6) == 0;
    // "sd" is a setting command like the others.
    if (command.keywords == SETTINGS_ROW) return settingField(word) != nullptr;
    return listHas(command.keywords, word);
}

}  // namespace

namespace {

// The context is the CommandWords that executeCommand filled, passed untyped because
// runAfterHeldPongs takes a plain function and a pointer.
void dispatch(const void* context) {
    const CommandWords& words = *static_cast<const CommandWords*>(context);
    // While the board is edited every line belongs to the editor, except the end of all.
    if (boardEdit.active && strcmp(words.word[0], "quit") != 0) {
        // The editor sees the first word only; the rest of the line is ignored.
        editLine(words.word[0]);
        return;
    }
    for (const Command& command : COMMANDS) {
        if (matches(command, words.word[0])) {
            command.run(words);
            return;
        }
    }
    moveCommand(words);
}

}  // namespace

void executeCommand(const char* line) {
    CommandWords words;
    splitCommandWords(line, words);
    // During editing a "ping" takes the other branch and reaches the editor like any other line,
    // so pingRow does not run for it.
    if (strcmp(words.word[0], "ping") == 0 && !boardEdit.active) pingRow(words);
    else runAfterHeldPongs(dispatch, &words);
}
