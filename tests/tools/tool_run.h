#pragma once
// Runs the program in one of its game-file modes and collects what it leaves behind.

#include <string>
#include <utility>
#include <vector>

struct ToolRun {
    std::string output;  // standard output after the start-up text
    std::string errors;  // standard error
    std::string log;     // the log file
    int status = -1;     // exit status, -1 if the program did not end normally
};

using FileList = std::vector<std::pair<std::string, std::string>>;

// In a fresh directory holding the given files and a start-up personality file that keeps
// every search to one iteration, so that searching many positions stays quick.
ToolRun runTool(const std::vector<std::string>& arguments, const FileList& files = {});

// A game file shipped with the tests.
std::string gamePath(const std::string& name);

std::vector<std::string> splitLines(const std::string& text);
int countOf(const std::string& text, const std::string& part);
