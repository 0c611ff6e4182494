#pragma once
// Thinking on the opponent's time, and the analysis status line.

// Searches every reply of the opponent, deeper and deeper, until stopped or done.
void ponder();
// One status line about the running search.
void printStatus();
