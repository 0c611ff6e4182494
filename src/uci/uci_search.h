#pragma once
// The search a "go" asked for, on the game position, ended by one "bestmove" line.

// Runs the pending request: the book or a search, a wait for "stop" or "ponderhit" where
// the request says so, then the answer, always a legal move or "(none)".
void runGo();
