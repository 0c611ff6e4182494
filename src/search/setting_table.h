#pragma once
// Every whole-number setting in one table: its command, range and default, what a change
// leaves stale, and under which names the front ends offer it. Commands, the start-up
// file, the command line, both protocols' options and the tuning tool all read it, so a
// new setting is one row.

#include <cstdint>
#include <span>

// What a change leaves stale, to be made good before the next search.
enum SettingRedo : uint32_t {
    REDO_NOTHING = 0,
    REDO_PIECE_SQUARE = 1,  // the piece-square tables are built from the setting
    REDO_MATERIAL = 2,      // every position sums the setting into its material
    REDO_TABLES = 4,        // stored scores were found under the old value
};

// Where a front end offers a setting besides its command.
enum SettingOffer : uint32_t {
    OFFER_COMMAND_ONLY = 0,
    OFFER_DIALOG = 1,  // an xboard option feature, a spin under the command's name
};

struct SettingRow {
    const char* name;  // the command, and the name in the listing and the xboard dialog
    int32_t* field;
    int32_t lowest;
    int32_t highest;
    int32_t byDefault;
    uint32_t redo;        // SettingRedo flags
    uint32_t offer;       // SettingOffer flags
    const char* uciName;  // the UCI option, or nullptr for none
};

std::span<const SettingRow> settingRows();
// The row whose command is exactly name, or nullptr.
const SettingRow* findSetting(const char* name);

// Stores value, brought into the row's range; returns what the change leaves stale
// (nothing when the value was already held).
uint32_t storeSetting(const SettingRow& row, int32_t value);
// Every row back at its default, and the values no command changes; returns what is stale.
uint32_t storeDefaultSettings();
// Makes good what changes left stale on the tables and the game position; a running
// search keeps its own copy, which only a fresh start brings up to date.
void redoAfterSettings(uint32_t redo);
