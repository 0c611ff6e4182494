#pragma once
// The options the front end offers: table size, threads, pondering, analysis, variant,
// book, learning, and the settings of the setting table that carry a UCI name.

#include "uci/uci_words.h"

// One "option" line per option, defaults as the engine now stands.
void sendOptions();
void setOptionCommand(const UciWords& words);
