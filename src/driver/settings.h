#pragma once
// Built-in values of the tuning settings, and the commands named after them.

#include <cstdint>

void setDefaultSettings();

// The setting a command keyword names ("qvalue", "checkext", "sd", ...), or none.
int32_t* settingField(const char* keyword);

// Stores a value given to a setting's command, clamped to the setting's range; false when
// the keyword names no setting.
bool changeSetting(const char* keyword, int32_t value);
