/*
 * Strips the search's own printing from captured output in one pass, keeping the other lines in
 * order. Blank lines ahead of a report have already been copied when the report is recognised, so
 * they are popped from the end of the result; those behind a summary are skipped by moving the
 * index on.
 */
#include "support/search_report.h"

#include <sstream>

namespace {

// Searching backwards from position 0 can only match at the start.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool isInteger(const std::string& word) {
    // A lone sign fails: "-" gives at = 1, equal to its size. An empty word fails the same way
    // with 0.
    size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (at >= word.size()) return false;
    for (; at < word.size(); ++at)
        if (word[at] < '0' || word[at] > '9') return false;
    return true;
}

// The last line of a report at the end of a search: the variation with the evaluation terms.
bool isFinalReport(const std::string& line) {
    return startsWith(line, "tellics whisper ") || startsWith(line, "tellics kibitz Mate in ") ||
           line.find("(M: ") != std::string::npos || (!line.empty() && line.back() == '#');
}

// The limit keeps blank lines that belong to earlier output.
void dropTrailingBlanks(std::vector<std::string>& out, int most) {
    for (; most > 0 && !out.empty() && out.back().empty(); --most) out.pop_back();
}

}  // namespace

bool isThinkingLine(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    // Words after the fourth are not looked at, so the moves may take any form.
    for (int i = 0; i < 4; ++i)
        if (!(in >> word) || !isInteger(word)) return false;
    return true;
}

std::vector<std::string> withoutSearchReports(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (startsWith(line, "Found move: ")) {
            dropTrailingBlanks(out, 1);
            // The summary's two further lines and its two closing blanks.
            size_t end = i + 1;
            if (end < lines.size() && startsWith(lines[end], "            T-hits: ")) ++end;
            if (end < lines.size() && startsWith(lines[end], "Time      : Time Alloc: ")) ++end;
            for (int blank = 0; blank < 2 && end < lines.size() && lines[end].empty(); ++blank) ++end;
            // The loop's own increment then lands on the first line after the summary.
            i = end - 1;
        } else if (isFinalReport(line)) {
            // A kibitz report takes one blank line with it, the other final reports up to two.
            dropTrailingBlanks(out, startsWith(line, "tellics kibitz ") ? 1 : 2);
        } else if (!isThinkingLine(line)) {
            out.push_back(line);
        }
    }
    return out;
}
