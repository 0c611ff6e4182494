/*
 * Runs the program in a directory of its own with its input closed, and gathers its output,
 * errors, log and exit status. The start-up text is learned once, from a run that prints only its
 * usage, and is then expected at the front of each tool run and cut off. Failures are reported to
 * the test framework instead of being returned, so a caller may get a partly filled result.
 */
#include "tools/tool_run.h"

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// Limits each wait for more output and the wait for the exit, not the run as a whole.
constexpr int RUN_TIMEOUT_MS = 60000;

// Everything until the program closes its output; readAllOutput would lose whether the
// text ends in a line feed.
bool readRawOutput(EngineProcess& engine, std::string& text) {
    for (;;) {
        pollfd waiting{engine.fromEngine, POLLIN, 0};
        const int ready = poll(&waiting, 1, RUN_TIMEOUT_MS);
        if (ready < 0 && errno == EINTR) continue;
        // Zero means the time ran out. What was read so far stays in text for the failure message.
        if (ready <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(engine.fromEngine, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Reading 0 bytes is the end of the output and the only success.
        if (got <= 0) return got == 0;
        text.append(buffer, size_t(got));
    }
}

ToolRun runRaw(const std::vector<std::string>& arguments, const FileList& files) {
    ToolRun run;
    EngineProcess engine;
    if (!makeEngineDirectory(engine)) {
        ADD_FAILURE() << "no directory";
        return run;
    }
    EXPECT_TRUE(writeWholeFile(engine.directory + "/qv-4kR9.ini", "sd 2\n"));
    for (const auto& [name, text] : files) EXPECT_TRUE(writeWholeFile(engine.directory + "/" + name, text));
    if (!startEngine(engine, arguments)) {
        ADD_FAILURE() << "not started";
        return run;
    }
    closeEngineInput(engine);
    // Output is drained before waiting for the exit, since a program blocked on a full pipe would
    // never end.
    EXPECT_TRUE(readRawOutput(engine, run.output)) << "no end of output; so far:\n" << run.output;
    EXPECT_TRUE(waitForEngineExit(engine, RUN_TIMEOUT_MS));
    // A program killed by a signal keeps the status -1.
    if (engine.exited && WIFEXITED(engine.status)) run.status = WEXITSTATUS(engine.status);
    run.errors = engineErrors(engine);
    run.log = readWholeFile(engine.directory + "/qv-4kR9.txt");
    return run;
}

const std::string SPEED_USAGE = "Usage:\nquorvanel speedtest <input file>";

// The banner and the table report, the same on every run; learned from a usage reply.
const std::string& startupText() {
    // Built on first use and kept, so the extra run happens once per test process.
    static const std::string text = [] {
        const ToolRun run = runRaw({"speedtest"}, {});
        const size_t at = run.output.rfind(SPEED_USAGE);
        EXPECT_TRUE(at != std::string::npos && at + SPEED_USAGE.size() == run.output.size()) << run.output;
        return at == std::string::npos ? std::string() : run.output.substr(0, at);
    }();
    return text;
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& arguments, const FileList& files) {
    const std::string& start = startupText();
    ToolRun run = runRaw(arguments, files);
    // An empty start would match any output, so it has to be caught separately.
    EXPECT_FALSE(start.empty());
    EXPECT_EQ(run.output.compare(0, start.size(), start), 0) << run.output;
    // On a mismatch the output stays whole, so the caller's comparison shows it all.
    if (run.output.compare(0, start.size(), start) == 0) run.output.erase(0, start.size());
    return run;
}

std::string gamePath(const std::string& name) { return std::string(QV_GAMES_DIR) + "/" + name; }

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    // Empty lines are kept and a final line feed adds none: "a\n\nb" gives "a", "", "b", and "a\n"
    // gives just "a".
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    // Matches do not overlap: "aa" occurs once in "aaa". The part must not be empty, or the search
    // would not advance.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}
