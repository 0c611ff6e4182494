#pragma once
// The options the front end offers: table size, pondering, variant, book, learning and
// the twelve tuning settings, each under the name of its xboard command.

#include "uci/uci_words.h"

// Brings every tuning setting into its option's range, once, when the front end starts.
void clampTuningSettings();
// One "option" line per option, defaults as the engine now stands.
void sendOptions();
void setOptionCommand(const UciWords& words);
