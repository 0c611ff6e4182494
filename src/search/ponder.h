#pragma once
// Thinking on the opponent's time.

// Searches every reply of the opponent, deeper and deeper, until stopped or done.
void ponder();
