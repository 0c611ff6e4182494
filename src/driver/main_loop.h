#pragma once
// The outermost control loop: decides each pass whether to play, wait or just read input.

[[noreturn]] void mainLoop();

// One pass without its idle step: at most one action.
void mainLoopPass();

// Sends the four end-of-game server commands once per game.
void announceGameEnd();
