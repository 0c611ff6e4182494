#pragma once
// The search a "go" asked for, on the game position, ended by one "bestmove" line.

#include "uci/uci_state.h"

// Whether the book may answer the request, before any search: only under a clock or a move
// time, and never in analysis, to a limit of depth, nodes or mate, or to chosen moves.
bool bookAnswers(const GoRequest& go);

// Runs the pending request: the book or a search, a wait for "stop" or "ponderhit" where
// the request says so, then the answer, always a legal move or "(none)".
void runGo();

// The checks at every input poll of a search: the clock, a move time that the rule's own
// doublings must not stretch, and a node count, whose next check is brought forward so
// that the search ends close to it.
void checkSearchLimits();
