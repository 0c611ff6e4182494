#pragma once
// A conversation with the program over its pipes: start it, read what it says until
// something in particular, and end it, for protocol tests of whole games and searches.

#include <functional>
#include <string>
#include <vector>

#include "support/process.h"

using Lines = std::vector<std::string>;

constexpr int REPLY_TIMEOUT_MS = 10000;

// A wait of ms on an idle machine and a release build, stretched for what slows the program
// down: a sanitizer build, and more runnable work than the machine has cores.
int room(int ms);
extern const std::string TABLES_16;

// A bughouse game in which black's king is boxed in on h8, white to move and played by
// the engine: a knight dropped on f7 would mate, but white has none.
extern const std::string BOXED_KING;

bool startsWith(const std::string& text, const std::string& prefix);

// Starts the program with an empty first line, which keeps the xboard interpreter and lets
// the banner out, and reads past the banner, up to the blank line after the tables.
bool start(EngineProcess& engine, const std::vector<std::string>& arguments = {});

// Reads until a line satisfies done; every line read is kept in seen. The timeout gets the
// room of a slow build or a busy machine.
bool readUntil(EngineProcess& engine, const std::function<bool(const std::string&)>& done, Lines& seen,
               int timeoutMs = REPLY_TIMEOUT_MS);

// Everything the engine says within ms milliseconds.
Lines quietFor(EngineProcess& engine, int ms);

std::function<bool(const std::string&)> lineStarting(const std::string& prefix);

std::vector<std::string> words(const std::string& line);

// Sends "quit" and expects a clean exit with nothing on standard error.
void quit(EngineProcess& engine);

// Starts the boxed-king game and waits until the engine tells its partner it sits.
void startSittingForAKnight(EngineProcess& engine, Lines& seen);
