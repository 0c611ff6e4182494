#pragma once
// The clocks of a "go" handed to the search's time rule, the way the xboard front end
// hands it "time" and "otim".

#include "uci/uci_state.h"

// Whether the request gives the side to move a clock to keep.
bool hasClock(const GoRequest& go);
// Sets both clocks of the game position and the game length that the rule reads.
void feedClocks(const GoRequest& go);
