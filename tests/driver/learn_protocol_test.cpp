// What one run of the engine learns reaches its learn file, whatever commands follow the
// lesson before "quit".

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/engine_session.h"

namespace {

const std::string GAME =
    "learn\nvariant crazyhouse\nforce\ne2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\nresult 1-0 {x}\n";

// The learn file after the game, the given lines and "quit".
std::string learnFileAfter(const std::string& lines) {
    EngineProcess engine;
    if (!start(engine) || !sendToEngine(engine, GAME + lines + "quit\n") || !waitForEngineExit(engine, REPLY_TIMEOUT_MS))
        return "<no clean run>";
    return readWholeFile(engine.directory + "/qv-4kR9.bin");
}

}  // namespace

// xboard sends "memory" before every game: the tables it resizes must not take the
// lessons with them, nor must a second "learn" read the old file over them.
TEST(LearnProtocol, TableCommandsAfterALessonKeepIt) {
    const std::string lesson = learnFileAfter("");
    ASSERT_EQ(lesson.size(), 4194304u);
    ASSERT_NE(lesson, std::string(lesson.size(), '\0')) << "the game taught something";
    for (const char* lines : {"memory 64\n", "hash 16\n", "hash 32\nmemory 22\n", "learn\n"}) {
        SCOPED_TRACE(lines);
        EXPECT_TRUE(learnFileAfter(lines) == lesson);
    }
}

namespace {

// Runs the engine on the given input in the directory with files limited to a megabyte,
// so that the kernel kills it while it writes its 4 MB learn file, as an impatient
// interface or a full disk quota would; its exit status.
int runWithSmallFileLimit(const std::string& directory, const std::string& input) {
    if (!writeWholeFile(directory + "/input.txt", input)) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit files{1 << 20, 1 << 20}, cores{0, 0};
        const int in = open((directory + "/input.txt").c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (chdir(directory.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &files) != 0 ||
            setrlimit(RLIMIT_CORE, &cores) != 0 || in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
            _exit(126);
        setenv("HOME", directory.c_str(), 1);
        unsetenv("DB_DIRECTORY");
        execl(QV_BINARY, QV_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child ? status : -1;
}

std::set<std::string> filesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
}

}  // namespace

// A save killed half-way leaves nothing behind: neither a part of the new file nor a
// temporary one, and a learn file already there stays as it was.
TEST(LearnProtocol, ASaveKilledHalfWayLeavesNothingBehind) {
    for (const bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "replacing a learn file" : "creating the learn file");
        EngineProcess engine;  // only for its directory
        ASSERT_TRUE(makeEngineDirectory(engine));
        const std::string old(4194304, '\x11');
        if (fileThere) {
            ASSERT_TRUE(writeWholeFile(engine.directory + "/qv-4kR9.bin", old));
        }
        // Creating the file happens at "learn", replacing it at "quit".
        const int status = runWithSmallFileLimit(engine.directory, "learn\nquit\n");
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
        std::set<std::string> expected = {"home", "input.txt", "qv-4kR9.txt"};
        if (fileThere) expected.insert("qv-4kR9.bin");
        EXPECT_EQ(filesIn(engine.directory), expected);
        if (fileThere) {
            EXPECT_TRUE(readWholeFile(engine.directory + "/qv-4kR9.bin") == old);
        }
    }
}

// A save killed between naming its file and putting it in place leaves the file under the
// learn file's name and the saving process's number; the next start removes it once that
// process is gone, and nothing else.
TEST(LearnProtocol, ASaveLeftBehindByAProcessThatIsGoneIsRemovedAtStart) {
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string goneNumber = std::to_string(gone), living = std::to_string(getpid());

    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    const std::string old(4194304, '\x11');
    ASSERT_TRUE(writeWholeFile(engine.directory + "/qv-4kR9.bin", old));
    const std::set<std::string> stale = {"qv-4kR9.bin." + goneNumber};
    const std::set<std::string> kept = {"qv-4kR9.bin." + living, "qv-4kR9.bin.x" + goneNumber,
                                        "qv-4kR9.bin." + goneNumber + "x", "qv-4kR9.bin.",
                                        "qv-4kR9.binx." + goneNumber, "other.bin." + goneNumber};
    for (const std::string& name : stale) ASSERT_TRUE(writeWholeFile(engine.directory + "/" + name, "part"));
    for (const std::string& name : kept) ASSERT_TRUE(writeWholeFile(engine.directory + "/" + name, "part"));

    ASSERT_TRUE(startEngine(engine));
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    ASSERT_TRUE(waitForEngineExit(engine, REPLY_TIMEOUT_MS));
    const std::set<std::string> files = filesIn(engine.directory);
    for (const std::string& name : stale) EXPECT_EQ(files.count(name), 0u) << name;
    for (const std::string& name : kept) EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_TRUE(readWholeFile(engine.directory + "/qv-4kR9.bin") == old);
}
