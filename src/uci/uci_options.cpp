/*
 * Lists the engine's options for "uci" and applies "setoption". A request passes from
 * setOptionCommand, which splits it into name and value, to setOption, which picks the action by
 * name. The values live in uciState, gameModes and the rows of the setting table, and sendOptions
 * reads most of its defaults from there. Changes arrive through a command that waits for the
 * search, so tables are not reallocated under a running one.
 */
#include "uci/uci_options.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "io/output.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/search_params.h"
#include "search/setting_table.h"
#include "search/table_memory.h"
#include "search/ttable.h"
#include "uci/uci_position.h"
#include "uci/uci_state.h"

namespace {

constexpr int64_t MEGABYTE = 1048576;
constexpr int64_t MIN_HASH_MB = int64_t(MIN_TABLE_BYTES) / MEGABYTE;
constexpr int64_t MAX_HASH_MB = 4096;

// The format must take the name first and then up to three 64-bit numbers; the parameter types
// widen a row's values to what PRId64 expects.
void sendLine(const char* format, const char* name, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, format, name, a, b, c);
    sendText(text);
}

void sendInfoString(const char* what, const char* name) {
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, "info string %s %.400s\n", what, name);
    sendText(text);
}

// Doubled because ttEntries counts the table of one side and there are two. If an entry took 16
// bytes, 1048576 entries would give 32.
int64_t hashMegabytes() { return int64_t(ttEntries) * 2 * int64_t(sizeof(TTEntry)) / MEGABYTE; }

// The engine must never be left without tables: a refused size gives way to the minimum.
void setHash(int64_t megabytes) {
    // The product needs 64 bits: the largest size, 4096 MB, is 4294967296 bytes, one more than 32
    // bits can hold.
    if (allocateTables(uint64_t(megabytes * MEGABYTE)) != 0) allocateTables(MIN_TABLE_BYTES);
}

// Each "true" loads the learn file, even when learning was already on. Switching off only clears
// the flag, and quitCommand then skips saving.
void setLearning(bool on) {
    gameModes.learningOn = on;
    if (!on) return;
    loadLearnFile();
    sendText("info string learning is on\n");
}

// "true" or "false"; anything else leaves the option as it is.
bool readCheck(const char* value, int32_t& field) {
    if (sameWordAnyCase(value, "true")) field = 1;
    else if (sameWordAnyCase(value, "false")) field = 0;
    else return false;
    return true;
}

// Only records the choice; the caller replays the position, and newGameCommand copies the rules
// into the next game.
bool setVariant(const char* value) {
    if (sameWordAnyCase(value, "crazyhouse")) uciState.rules = Rules::CRAZYHOUSE;
    else if (sameWordAnyCase(value, "bughouse")) uciState.rules = Rules::BUGHOUSE;
    else return false;
    return true;
}

// A setting takes the same range as its command; outside it, the nearest end.
bool setSetting(const SettingRow& row, const char* value) {
    int64_t v;
    if (!readInteger(value, row.lowest, row.highest, v)) return false;
    // The cast relies on the row's bounds lying within int32_t. What storeSetting returns tells
    // redoAfterSettings what the change calls for.
    redoAfterSettings(storeSetting(row, int32_t(v)));
    return true;
}

// Rows without a uciName are not offered to UCI clients, so their names count as unknown here.
const SettingRow* uciSetting(const char* name) {
    for (const SettingRow& row : settingRows())
        if (row.uciName && sameWordAnyCase(name, row.uciName)) return &row;
    return nullptr;
}

// Listed where clients look for it, beside the table size, instead of among the settings.
bool isThreadsRow(const SettingRow& row) { return row.field == &searchParams.cores; }

// False means a bad value only. An unknown name is reported here and returns true, so that the
// caller does not add a second message.
bool setOption(const char* name, const char* value) {
    int32_t flag = 0;
    if (sameWordAnyCase(name, "Hash")) {
        int64_t megabytes;
        if (!readInteger(value, MIN_HASH_MB, MAX_HASH_MB, megabytes)) return false;
        setHash(megabytes);
        return true;
    }
    if (sameWordAnyCase(name, "Clear Hash")) {
        ttClear();
        return true;
    }
    if (sameWordAnyCase(name, "Ponder")) return readCheck(value, uciState.ponderOption);
    if (sameWordAnyCase(name, "UCI_AnalyseMode")) return readCheck(value, uciState.analyseMode);
    if (sameWordAnyCase(name, "OwnBook")) return readCheck(value, uciState.ownBook);
    if (sameWordAnyCase(name, "Learning")) {
        // Read into a local flag, since setLearning has more to do than store the value.
        if (!readCheck(value, flag)) return false;
        setLearning(flag);
        return true;
    }
    if (sameWordAnyCase(name, "UCI_Variant")) {
        // A bad value leaves before the replay, so the position is touched only when a variant was
        // recognised.
        if (!setVariant(value)) return false;
        replayPosition();
        return true;
    }
    // The table comes last, so a name handled above wins over a row of the same name.
    if (const SettingRow* row = uciSetting(name)) return setSetting(*row, value);
    sendInfoString("unknown option", name);
    return true;
}

}  // namespace

void sendOptions() {
    // The tables' real size may lie outside the range offered, and a default must fall between min
    // and max.
    sendLine("option name %s type spin default %" PRId64 " min %" PRId64 " max %" PRId64 "\n", "Hash",
             std::clamp(hashMegabytes(), MIN_HASH_MB, MAX_HASH_MB), MIN_HASH_MB, MAX_HASH_MB);
    sendText("option name Clear Hash type button\n");
    for (const SettingRow& row : settingRows())
        if (isThreadsRow(row))
            sendLine("option name %s type spin default %" PRId64 " min %" PRId64 " max %" PRId64 "\n", row.uciName,
                     *row.field, row.lowest, row.highest);
    sendText("option name Ponder type check default false\n");
    sendText(uciState.analyseMode ? "option name UCI_AnalyseMode type check default true\n"
                                  : "option name UCI_AnalyseMode type check default false\n");
    sendText(gameModes.learningOn ? "option name Learning type check default true\n"
                                  : "option name Learning type check default false\n");
    sendText(uciState.ownBook ? "option name OwnBook type check default true\n"
                              : "option name OwnBook type check default false\n");
    sendText("option name UCI_Variant type combo default crazyhouse var crazyhouse var bughouse\n");
    // The threads row was sent above and would otherwise appear twice.
    for (const SettingRow& row : settingRows())
        if (row.uciName && !isThreadsRow(row))
            sendLine("option name %s type spin default %" PRId64 " min %" PRId64 " max %" PRId64 "\n", row.uciName,
                     *row.field, row.lowest, row.highest);
}

// In "setoption name Hash value 64" valueAt is 3, so the name is word 2 and the value word 4.
// Without "value", as in "setoption name Clear Hash", valueAt stays at the word count: the name
// takes all the rest and the value comes out empty.
void setOptionCommand(const UciWords& words) {
    // setoption name NAME... [value VALUE...]; names of several words are joined back.
    int valueAt = words.count;
    // The search stops at the first "value", so a later one belongs to the value's own text.
    for (int i = 2; i < words.count; ++i)
        if (sameWord(words.word[i], "value")) {
            valueAt = i;
            break;
        }
    char name[TEXT_SIZE], value[TEXT_SIZE];
    joinWords(words, 2, valueAt, name, sizeof name);
    joinWords(words, valueAt + 1, words.count, value, sizeof value);
    if (!sameWord(words.at(1), "name") || name[0] == '\0') {
        sendText("info string setoption needs: setoption name NAME value VALUE\n");
        return;
    }
    if (!setOption(name, value)) sendInfoString("bad value for option", name);
}
