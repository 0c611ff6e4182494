#include "driver/option_features.h"

#include <cstdio>
#include <cstring>

#include "driver/memory_commands.h"
#include "driver/session.h"
#include "driver/settings.h"
#include "io/output.h"
#include "search/game_modes.h"
#include "search/setting_table.h"

namespace {

// The table size needs no option of its own: xboard's own dialog sends "memory".
constexpr const char* OWN_BOOK = "Own book";
constexpr const char* LEARNING = "Learning";

void sendOption(const char* format, const char* name, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, format, name, a, b, c);
    sendText(text);
}

void setLearning(int32_t on) {
    if (on) learnCommand(CommandWords{});
    else gameModes.learningOn = 0;
}

}  // namespace

void sendFeatures() {
    sendText("feature ping=1 setboard=1 draw=0 sigint=0 analyze=1 memory=1 smp=1 myname=\"Quorvanel\" "
             "variants=\"crazyhouse,bughouse\"\n");
    sendOption("feature option=\"%s -check %d\"\n", OWN_BOOK, !session.ownBookOff);
    sendOption("feature option=\"%s -check %d\"\n", LEARNING, gameModes.learningOn != 0);
    for (const SettingRow& row : settingRows())
        if (row.offer & OFFER_DIALOG)
            sendOption("feature option=\"%s -spin %d %d %d\"\n", row.name, *row.field, row.lowest, row.highest);
    sendText("feature done=1\n");
}

// "option NAME=VALUE": names may hold blanks, so the name runs to the "=". Every setting
// is accepted, announced or not; an unknown name is ignored, as "option" always was.
void optionCommand(const CommandWords& words) {
    const char* text = words.line + std::strspn(words.line, " \t");
    text += std::strcspn(text, " \t");
    text += std::strspn(text, " \t");
    const char* equals = std::strchr(text, '=');
    if (!equals) return;
    char name[TEXT_SIZE];
    std::snprintf(name, sizeof name, "%.*s", int(equals - text), text);
    const int32_t value = readNumber(equals + 1);
    if (std::strcmp(name, OWN_BOOK) == 0) session.ownBookOff = value == 0;
    else if (std::strcmp(name, LEARNING) == 0) setLearning(value != 0);
    else changeSetting(name, value);
}
