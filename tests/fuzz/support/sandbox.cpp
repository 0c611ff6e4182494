/*
 * Sets the engine up once per process and then runs each input as a fresh, checked game.
 * enterSandbox takes a snapshot as its last step and startSandboxGame restores it, so enterSandbox
 * must come first. playScript queues the lines and sends each to executeLine, which calls
 * filteredLine through the installed hooks; that drops excluded lines, passes the rest to the
 * engine's own handler, caps the depth or the clocks and checks the game. A fault found on the way
 * is printed to stderr and aborts the process.
 */
#include "fuzz/support/sandbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "driver/commands.h"
#include "driver/main_loop.h"
#include "driver/session.h"
#include "fuzz/support/scripted_input.h"
#include "io/output.h"
#include "search/game_modes.h"
#include "search/search_params.h"
#include "search/table_memory.h"
#include "search/ttable.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"

namespace {

constexpr size_t MAX_INPUT_LINE = 511;
constexpr int32_t DEEPEST_ALLOWED = 3;
// A clock this short gives a move 20 ms in crazyhouse and 5 ms in bughouse.
constexpr int32_t LONGEST_CLOCK_MS = 800;

std::string directory;
bool personalityLinesAllowed = false;
InputHooks engineHooks{};
std::unique_ptr<StateSnapshot> startRecords;

void removeDirectory() {
    std::error_code ignored;
    if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
}

// Under $TMPDIR when set: a crash skips the clean-up, and the tests keep such leftovers in
// the build tree.
void makeDirectory() {
    const char* tmp = getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(name.data())) {
        perror("mkdtemp");
        std::abort();
    }
    directory = name;
    std::atexit(removeDirectory);
    setenv("DB_DIRECTORY", directory.c_str(), 1);
    setenv("HOME", directory.c_str(), 1);
}

// Only descriptor 1 is redirected: fault reports go to stderr and stay visible.
void discardOutput() {
    if (getenv("QV_FUZZ_VERBOSE")) return;
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0) std::abort();
    close(null);
}

std::string firstWord(const char* line) {
    const char* start = line + strspn(line, " \t\r\n");
    return std::string(start, strcspn(start, " \t\r\n"));
}

bool leftOut(const char* line) {
    static const char* const excluded[] = {"quit", "hard", "learn", "memory", "hash", "setboard"};
    const std::string word = firstWord(line);
    if (word == "personality") return !personalityLinesAllowed;
    for (const char* e : excluded)
        if (word == e) return true;
    return false;
}

// A depth limit of 40 becomes 3 and the clocks stay as they are; a limit of 0 cuts a clock above
// 800 ms to 800 and leaves a shorter one alone. Run after each line passed on, since that line may
// have changed these settings.
void keepInputShort() {
    session.ponderAllowed = 0;
    int32_t& depth = searchParams.searchDepthLimit;
    if (depth > DEEPEST_ALLOWED) depth = DEEPEST_ALLOWED;
    if (depth != 0) return;
    for (Colour c : {WHITE, BLACK})
        gamePosition.setClock(c, std::min(gamePosition.clockOf(c), LONGEST_CLOCK_MS));
}

void filteredLine(const char* line) {
    if (leftOut(line)) return;
    engineHooks.executeLine(line);
    keepInputShort();
    requireConsistentGame(line);
}

}  // namespace

void enterSandbox(bool allowPersonalityLines) {
    if (startRecords) return;
    personalityLinesAllowed = allowPersonalityLines;
    makeDirectory();
    discardOutput();
    initEngineForTests();
    if (allocateTables(MIN_TABLE_BYTES) != 0) std::abort();
    // A copy, because installInputHooks overwrites the record this call refers to: through a
    // reference filteredLine would call itself without end.
    engineHooks = installedInputHooks();
    installInputHooks(InputHooks{filteredLine, engineHooks.beforePoll});
    session.ponderAllowed = 0;
    startRecords = std::make_unique<StateSnapshot>(takeSnapshot());
}

const std::string& sandboxDirectory() { return directory; }

void writeSandboxFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen((directory + "/" + name).c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void installShippedBook() {
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/data/noon.txt", directory + "/noon.txt",
                               std::filesystem::copy_options::overwrite_existing);
}

InSandboxDirectory::InSandboxDirectory() : previous(open(".", O_RDONLY | O_DIRECTORY)) {
    if (previous < 0 || chdir(directory.c_str()) != 0) std::abort();
}

InSandboxDirectory::~InSandboxDirectory() {
    if (fchdir(previous) != 0) std::abort();
    close(previous);
}

// The commands go straight to executeCommand, past the filter, so keepInputShort and the check are
// called here by hand. The script is emptied first so that no line left from the last input can
// arrive while they run.
void startSandboxGame(Rules rules) {
    restoreSnapshot(*startRecords);
    setNoticesToLogOnly(false);
    setScript({});
    executeCommand(rules == Rules::BUGHOUSE ? "variant bughouse" : "variant crazyhouse");
    executeCommand("sd 1");
    keepInputShort();
    requireConsistentGame("the new game");
}

std::vector<std::string> inputLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    bool cut = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n') {
            // A line of 600 bytes keeps its first 511. If the last byte kept is a carriage return
            // it stays, being text from inside the line and not part of the ending.
            if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            cut = false;
        } else if (c == '\0') {
        } else if (line.size() < MAX_INPUT_LINE) {
            line += c;
        } else {
            cut = true;
        }
    }
    // Like the input thread, which drops an unfinished last line, but fuzzed text is seldom
    // finished: it is taken.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void playScript(const std::vector<std::string>& lines) {
    setScript(lines);
    for (std::string line; nextScriptLine(line);) {
        restartPatience();
        executeLine(line.c_str());
        restartPatience();
        mainLoopPass();
        requireConsistentGame("the main loop's pass");
    }
}

void requireConsistentGame(const char* after) {
    // Piece values are settings that may change during the game, so the running material
    // sum is not compared; everything else is.
    CheckOptions options;
    options.material = false;
    requireNoFaults(checkConsistency(gamePosition, options), after);
}

void requireNoFaults(const std::string& faults, const char* after) {
    if (faults.empty()) return;
    std::fprintf(stderr, "fault after \"%s\":\n%s", after, faults.c_str());
    std::abort();
}

std::string positionFaults(const Position& p) {
    CheckOptions options;
    options.material = p.rules == Rules::BUGHOUSE;
    return checkConsistency(p, options);
}
