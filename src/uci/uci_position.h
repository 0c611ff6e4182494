#pragma once
// "position startpos|fen FEN [moves M...]" on the game position.

#include "uci/uci_words.h"

// Stands for a position line the reader had to cut: refused whole.
constexpr const char* CUT_POSITION_LINE = "position \x1A";

void positionCommand(const UciWords& words);
// Sets the last position up again, after a setting that the position's sums depend on
// or a new variant; the initial array when none was given yet.
void replayPosition();
