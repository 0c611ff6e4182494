#pragma once
// "position startpos|fen FEN [moves M...]" on the game position.

#include "uci/uci_words.h"

void positionCommand(const UciWords& words);
// Sets the last position up again, after a setting that the position's sums depend on
// or a new variant; the initial array when none was given yet.
void replayPosition();
