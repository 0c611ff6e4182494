#pragma once
// The commands that start, follow and end games on the game position.

#include "driver/command_words.h"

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
