#pragma once
// The UCI command interpreter: one input line at a time, also from inside a search.

// Commands that would change what a running search stands on wait in a queue until
// the search has sent its bestmove; the rest act at once.
void executeUciLine(const char* line);
// Runs the oldest waiting command; false when none waits or a search must run first.
bool runDeferredLine();
