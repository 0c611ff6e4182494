#pragma once
// "test FILE [MOVE COLOUR]": replays a game file and lets the engine think on its positions.

// 0 when done, 1 after a usage or open failure.
int runTestMode(int argc, char* argv[]);
