#pragma once
// The commands that start, follow and end games on the game position.

#include "driver/command_words.h"

// "new": a game starts only with "variant" or "reset" (or a set-up).
void newCommand(const CommandWords& words);
void newGameCommand(const CommandWords& words);
void resultCommand(const CommandWords& words);
void resignCommand(const CommandWords& words);
void moveCommand(const CommandWords& words);
void undoCommand(const CommandWords& words);
void removeCommand(const CommandWords& words);
void forceCommand(const CommandWords& words);
void goCommand(const CommandWords& words);
void analyzeCommand(const CommandWords& words);
void exitCommand(const CommandWords& words);
void setboardCommand(const CommandWords& words);
void playotherCommand(const CommandWords& words);
void usermoveCommand(const CommandWords& words);
// The game set up from a FEN, or "tellusererror Illegal position" and the game as it was.
void setUpFromFen(const char* fen);
