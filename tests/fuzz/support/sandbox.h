#pragma once
// The engine as the fuzz harnesses run it: in-process, with a temporary directory of its own
// (as DB_DIRECTORY and HOME, and as the working directory where a harness asks for it), its
// output discarded unless QV_FUZZ_VERBOSE is set, and every interpreter line passed through a filter that keeps
// each input short and the process alive.
//
// Lines left out, by their first word:
//   quit            ends the process
//   personality     names any file to read later (/dev/zero spins for ever); the personality
//                   harness allows it, since registering files is part of that reader
//   hard            pondering waits for the opponent's move, which an input that has
//                   ended never sends
//   learn           reads and writes the learn file, shared by every input; the learn-file
//                   harness covers it
//   memory, hash    table sizes up to the machine's memory; allocating is not reading
//   setboard        not a command yet; once it is, drop it from this list
// Games start with "sd 1". After every line a depth limit above 3 is brought down to 3
// (a depth limit also lifts the time limit), and without one ("sd 0") the clocks are cut to
// 800 ms, which leaves a move 20 ms; anything still running long meets the scripted
// input's impatience.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "position/position.h"

// Once per process: engine, tables, directory, output, line filter.
void enterSandbox(bool allowPersonalityLines = false);
const std::string& sandboxDirectory();
// Writes a file into the sandbox directory.
void writeSandboxFile(const std::string& name, const uint8_t* data, size_t size);
// Copies the shipped book into the sandbox directory.
void installShippedBook();

// The sandbox directory as the working directory while it lives. Only around the calls
// that need it: libFuzzer reads its corpus and writes crash inputs relative to where it
// was started.
struct InSandboxDirectory {
    InSandboxDirectory();
    ~InSandboxDirectory();
    InSandboxDirectory(const InSandboxDirectory&) = delete;
    InSandboxDirectory& operator=(const InSandboxDirectory&) = delete;
    int previous;
};

// Every process-wide record as it was after enterSandbox, tables cleared, and a new game in
// the given variant, as "variant crazyhouse" or "variant bughouse" starts one.
void startSandboxGame(Rules rules);

// Input lines as the input thread hands them on: cut at the first NUL-free 511 bytes,
// without NUL bytes and without the carriage return of a CRLF ending.
std::vector<std::string> inputLines(const uint8_t* data, size_t size);

// Each line through the filter and the interpreter, then one pass of the main loop (the
// engine's move when it is its turn); the game position is checked after every step, and
// the lines not yet run may arrive during a search.
void playScript(const std::vector<std::string>& lines);

// Aborts with the disagreements and what came last when the game position is inconsistent.
void requireConsistentGame(const char* after);
// Aborts with faults, when there are any, and what they came after.
void requireNoFaults(const std::string& faults, const char* after);
// The consistency check for a position off the game: material is compared in bughouse only,
// since a crazyhouse capture counts once although it also fills a hand.
std::string positionFaults(const Position& p);
