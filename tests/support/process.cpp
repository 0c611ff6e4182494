/*
 * Runs the engine as a child process joined by two pipes, inside a private directory that also
 * serves as its home. startEngine makes the directory if needed and forks; text then goes out
 * through sendToEngine, and replies gather in engine.unread until the readers cut whole lines from
 * it. Because the readers share that buffer, a line taken by one is gone for the others. Timed
 * calls turn their timeout into a deadline on the steady clock, so retries do not extend it.
 * stopEngine kills, reaps, closes and deletes, and the destructor calls it.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

int64_t millisecondsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads whatever is available within the time left; false on timeout or end of output.
bool receiveMore(EngineProcess& engine, int64_t deadline) {
    for (;;) {
        int64_t left = deadline - millisecondsNow();
        if (left < 0) return false;
        pollfd waiting{engine.fromEngine, POLLIN, 0};
        int ready = poll(&waiting, 1, static_cast<int>(left));
        // A signal can interrupt the wait. The loop then works out the time left again, so
        // interruptions do not add to it.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[4096];
        ssize_t got = read(engine.fromEngine, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes mean that the writing ends of the pipe are closed, so no more output can
        // come.
        if (got <= 0) return false;
        engine.unread.append(buffer, static_cast<size_t>(got));
        return true;
    }
}

}  // namespace

EngineProcess::~EngineProcess() { stopEngine(*this); }

bool makeEngineDirectory(EngineProcess& engine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return false;
    engine.directory = name.data();
    std::error_code error;
    std::filesystem::create_directory(engine.directory + "/home", error);
    // An empty book keeps the engine searching from the first move and its errors quiet;
    // a test that wants a book puts one where the engine looks first.
    return !error && writeWholeFile(engine.directory + "/home/noon.txt", "");
}

// True means the child was forked, not that the program runs. If execve fails, the caller sees the
// output end and an exit status of 127.
bool startEngine(EngineProcess& engine, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnvironment) {
    // A test may call makeEngineDirectory first and put files there; that directory is then kept.
    if (engine.directory.empty() && !makeEngineDirectory(engine)) return false;

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        // The tester's own home and data directory must not leak into the run. A test that wants
        // DB_DIRECTORY passes it in extraEnvironment.
        if (startsWith(*entry, "HOME=") || startsWith(*entry, "DB_DIRECTORY=")) continue;
        environment.push_back(*entry);
    }
    environment.push_back("HOME=" + engine.directory + "/home");
    for (const std::string& entry : extraEnvironment) environment.push_back(entry);

    std::vector<char*> argv{const_cast<char*>(QV_BINARY)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // These pointers lead into the strings of environment, so nothing may be added to it from here
    // on: growth would move the strings. The arrays are built before the fork because a child of a
    // threaded program should do little more than system calls until it executes.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int input[2], output[2];
    // Close-on-exec keeps the raw pipe ends out of the engine. Otherwise it would hold the writing
    // end of its own input and would not see that input end. The copies made by dup2 lack the
    // flag, so descriptors 0 and 1 survive.
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    std::string errorsPath = engine.directory + "/stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // Relative paths used by the engine now fall inside the private directory.
        if (chdir(engine.directory.c_str()) != 0) _exit(126);
        int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors >= 0) dup2(errors, 2);
        dup2(input[0], 0);
        dup2(output[1], 1);
        execve(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and stream buffers inherited from the test program, which
        // must not run twice.
        _exit(127);
    }
    close(input[0]);
    // If the parent kept this writing end open, reading would not report the end of output after
    // the engine exits.
    close(output[1]);
    // Tested after the two closes above, so a failed fork leaves just the parent's ends to close.
    if (pid < 0) {
        close(input[1]);
        close(output[0]);
        return false;
    }
    engine.pid = pid;
    engine.toEngine = input[1];
    engine.fromEngine = output[0];
    engine.exited = false;
    return true;
}

bool sendToEngine(EngineProcess& engine, const std::string& text) {
    // A vanished engine must fail the test, not kill it with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    // A pipe may take part of the text at a time, so the loop goes on from the first unwritten
    // byte.
    while (done < text.size()) {
        ssize_t written = write(engine.toEngine, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

void closeEngineInput(EngineProcess& engine) {
    if (engine.toEngine >= 0) close(engine.toEngine);
    // The -1 marks it closed, so a second call, such as the one from stopEngine, does nothing.
    engine.toEngine = -1;
}

bool readEngineLine(EngineProcess& engine, int timeoutMs, std::string& line) {
    int64_t deadline = millisecondsNow() + timeoutMs;
    for (;;) {
        // The buffer is searched before the clock is consulted, so a line already received is
        // returned even with a timeout of 0. With "ab\ncd" buffered the caller gets "ab" and "cd"
        // waits for its line end; after a timeout the partial text is likewise kept.
        size_t end = engine.unread.find('\n');
        if (end != std::string::npos) {
            line = engine.unread.substr(0, end);
            engine.unread.erase(0, end + 1);
            return true;
        }
        if (!receiveMore(engine, deadline)) return false;
    }
}

bool readLineStartingWith(EngineProcess& engine, const std::string& prefix, int timeoutMs,
                          std::string& line) {
    int64_t deadline = millisecondsNow() + timeoutMs;
    for (;;) {
        int left = static_cast<int>(deadline - millisecondsNow());
        // One deadline covers the whole search, so each line gets what the earlier ones left.
        // Lines that do not match are dropped, and on failure line may hold the last of them.
        if (left < 0 || !readEngineLine(engine, left, line)) return false;
        if (startsWith(line, prefix)) return true;
    }
}

// True means the end of output was reached in time. On false, lines still holds what was complete
// by then.
bool readAllOutput(EngineProcess& engine, int timeoutMs, std::vector<std::string>& lines) {
    int64_t deadline = millisecondsNow() + timeoutMs;
    for (;;) {
        for (;;) {
            size_t end = engine.unread.find('\n');
            if (end == std::string::npos) break;
            lines.push_back(engine.unread.substr(0, end));
            engine.unread.erase(0, end + 1);
        }
        pollfd waiting{engine.fromEngine, POLLIN, 0};
        int left = static_cast<int>(deadline - millisecondsNow());
        if (left < 0) return false;
        int ready = poll(&waiting, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[4096];
        ssize_t got = read(engine.fromEngine, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            // Last words without a line end are still handed over as a line.
            if (!engine.unread.empty()) lines.push_back(engine.unread);
            engine.unread.clear();
            return true;
        }
        engine.unread.append(buffer, static_cast<size_t>(got));
    }
}

bool waitForEngineExit(EngineProcess& engine, int timeoutMs) {
    // A child can be reaped once, so the remembered result answers later calls.
    if (engine.exited) return true;
    if (engine.pid < 0) return false;
    int64_t deadline = millisecondsNow() + timeoutMs;
    for (;;) {
        // WNOHANG returns at once while the engine runs, which lets the loop check its deadline
        // between sleeps of 1 ms.
        pid_t done = waitpid(engine.pid, &engine.status, WNOHANG);
        if (done == engine.pid) {
            engine.exited = true;
            return true;
        }
        if (done < 0 && errno != EINTR) return false;
        if (millisecondsNow() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void stopEngine(EngineProcess& engine) {
    // Once the child is reaped its number may be given to another process, so an exited engine
    // must not be signalled.
    if (engine.pid > 0 && !engine.exited) {
        kill(engine.pid, SIGKILL);
        // Waiting here leaves no zombie, and it ensures the engine has stopped writing before its
        // directory is removed.
        waitpid(engine.pid, &engine.status, 0);
        engine.exited = true;
    }
    closeEngineInput(engine);
    if (engine.fromEngine >= 0) close(engine.fromEngine);
    engine.fromEngine = -1;
    if (!engine.directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(engine.directory, ignored);
        // Each step leaves a mark that it is done, so stopping twice is harmless, as when the
        // destructor follows an explicit stop.
        engine.directory.clear();
    }
}

std::string engineErrors(const EngineProcess& engine) {
    // The file lives in the private directory, so it must be read before stopEngine. The text is
    // complete once the engine has exited.
    return readWholeFile(engine.directory + "/stderr.txt");
}

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, the same as an empty file.
    text << file.rdbuf();
    return text.str();
}

bool writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}
