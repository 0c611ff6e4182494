#pragma once
// The clocks and time controls the interface names: "time", "otim", "level" and "st".

#include "driver/command_words.h"

// "time" is the engine's clock and "otim" the opponent's, whatever colours they play; both
// stay with their owner until the engine's colour is known.
void timeCommand(const CommandWords& words);
void otimCommand(const CommandWords& words);
// "level MPS BASE INC": moves per session (0 for the whole game), BASE in minutes or
// minutes:seconds, INC in seconds. "st T": T seconds a move.
void levelCommand(const CommandWords& words);
void stCommand(const CommandWords& words);
// Files the engine's and the opponent's clock under their colours, as the engine's colour
// now stands.
void giveClocksTheirColours();
// A new game starts on its own clocks, until the interface names them.
void forgetReportedClocks();
