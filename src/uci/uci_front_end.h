#pragma once
// The UCI front end, the search core's second client, chosen when the first line is "uci".

// Connects the lower layers to this front end: input lines, the checks before every poll,
// and the search's reports as "info" lines.
void installUciFrontEnd();

// Handles input and runs the searches asked for, until "quit".
[[noreturn]] void runUci();

