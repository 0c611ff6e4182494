#pragma once
// Brings every subsystem up in order; shared by all modes of the program.

void startUp();
