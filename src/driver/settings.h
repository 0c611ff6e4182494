#pragma once
// Built-in values of the tuning settings, and the commands named after them.

#include <cstdint>

void setDefaultSettings();

// The setting a command keyword names ("qvalue", "checkext", "sd", ...), or none.
int32_t* settingField(const char* keyword);
