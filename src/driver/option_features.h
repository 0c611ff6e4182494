#pragma once
// What xboard's engine dialog may change: announced as option features after the other
// features, and set again by "option NAME=VALUE".

#include "driver/command_words.h"

// The feature line, the option features, then "feature done=1".
void sendFeatures();
void optionCommand(const CommandWords& words);
