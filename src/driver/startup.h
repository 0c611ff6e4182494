#pragma once
// Brings every subsystem up in order; shared by all modes of the program.

void startUp();

// Connects the lower layers to this front end: input lines to the interpreter, the checks
// before every input poll, and the xboard and console formats of the search's reports.
void installFrontEnd();
