#pragma once
// Turns program arguments into interpreter lines: "-hash 32" becomes "hash 32".

void executeCommandLine(int argc, char* argv[]);
