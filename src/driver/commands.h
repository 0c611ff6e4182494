#pragma once
// The command interpreter: one line from the interface, the command line or a personality file.

void executeCommand(const char* line);
