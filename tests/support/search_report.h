#pragma once
// Recognises what the search prints around a move, so that protocol scripts can compare
// the rest of the output exactly.

#include <string>
#include <vector>

// "3  -12  5  1234 e2e4 e7e5" in either column form: four integers first.
bool isThinkingLine(const std::string& line);

// The lines without the search summaries, the thinking lines and the end-of-search
// reports (whisper, kibitz or console variation), each with the blank lines it brings.
std::vector<std::string> withoutSearchReports(const std::vector<std::string>& lines);
