#pragma once
// The analysis status line: where the running search stands.

// One status line about the running search.
void printStatus();
