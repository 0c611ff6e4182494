#pragma once
// Runs the engine as a child process on pipes, in a fresh temporary directory,
// with timeouts on every wait so that a hang fails a test instead of blocking it.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct EngineProcess {
    pid_t pid = -1;
    int toEngine = -1;    // the child's standard input
    int fromEngine = -1;  // the child's standard output
    std::string directory;
    std::string unread;   // output received but not yet returned as a line
    bool exited = false;
    int status = 0;

    EngineProcess() = default;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    ~EngineProcess();
};

// Creates the temporary directory (with a "home" subdirectory used as HOME, holding
// an empty book) without starting anything, so that files can be placed first.
bool makeEngineDirectory(EngineProcess& engine);

// Starts the program in engine.directory (made here if still empty), its standard
// error going to engineErrors. DB_DIRECTORY is removed from the environment and HOME
// points at the "home" subdirectory; extraEnvironment entries ("NAME=value") are added.
bool startEngine(EngineProcess& engine, const std::vector<std::string>& arguments = {},
                 const std::vector<std::string>& extraEnvironment = {});

bool sendToEngine(EngineProcess& engine, const std::string& text);
void closeEngineInput(EngineProcess& engine);

// One line without its line feed; false on timeout or end of output.
bool readEngineLine(EngineProcess& engine, int timeoutMs, std::string& line);

// Reads until a line beginning with prefix; false if none within the timeout.
bool readLineStartingWith(EngineProcess& engine, const std::string& prefix, int timeoutMs,
                          std::string& line);

// Every remaining output line until the engine closes its output.
bool readAllOutput(EngineProcess& engine, int timeoutMs, std::vector<std::string>& lines);

// Waits for the process to end; false on timeout.
bool waitForEngineExit(EngineProcess& engine, int timeoutMs);

// Kills the process if it still runs, closes the pipes and removes the directory.
void stopEngine(EngineProcess& engine);

// What the program wrote on standard error so far.
std::string engineErrors(const EngineProcess& engine);

std::string readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& text);
