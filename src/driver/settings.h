#pragma once
// The settings as the xboard front end changes them: by their commands, from the start-up
// and personality files and the command line, and by xboard's option dialog.

#include <cstdint>

void setDefaultSettings();

// The setting a command keyword names ("qvalue", "checkext", "sd", ...), or none.
int32_t* settingField(const char* keyword);

// Stores a value given to a setting's command, clamped to the setting's range, and makes
// good what it leaves stale; false when the keyword names no setting.
bool changeSetting(const char* keyword, int32_t value);

// "setting NAME VALUE MIN MAX DEFAULT" for every setting, then "setting end".
void listSettings();
