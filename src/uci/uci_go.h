#pragma once
// "go": what the client asks of the next search, read into the front end's state.

#include "uci/uci_words.h"

void goCommand(const UciWords& words);
