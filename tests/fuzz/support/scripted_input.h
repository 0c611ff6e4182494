#pragma once
// The fuzz harnesses link this in place of src/io/input.cpp: there is no input thread, and
// the lines come from the harness's input. A poll hands over at most one line still waiting
// in the script, as if the interface had typed it during the search. With the script used
// up, the interface is an impatient one: a wait, or a search running longer than
// PATIENCE_MS, gets "?" (move now), or "exit" in analysis, so that nothing lasts for ever.
// Too many such answers within one input is a hang, and aborts.

#include <string>
#include <vector>

#include "io/input.h"

constexpr int PATIENCE_MS = 250;

// Lines still to come, replacing any that are left.
void setScript(const std::vector<std::string>& lines);
// Takes the next line of the script; false when it is used up.
bool nextScriptLine(std::string& line);
// Starts the patience again, as at a line from the interface.
void restartPatience();
