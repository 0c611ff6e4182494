#include "io/input.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "io/clock.h"
#include "io/output.h"

uint32_t pollCounter = 0;

namespace {

// The ring holds two of the longest lines; the thread keeps lines up to that length and
// takeLine cuts them to what the front end allows, so that raising the limit after a
// line has been read never races with the thread.
constexpr size_t QUEUE_SIZE = 2 * INPUT_LINE_SIZE;
constexpr size_t MAX_STORED_LINE = INPUT_LINE_SIZE - 1;
constexpr size_t DEFAULT_LONGEST_LINE = 511;
constexpr int READ_POLL_MS = 20;
// Ends a line the thread had to cut; never stored otherwise, since the thread drops it.
constexpr char CUT_MARK = '\x1A';

// Lines are stored circularly, each followed by a NUL; usedBytes tells a full
// ring from an empty one. All four are guarded by inputLock.
char inputQueue[QUEUE_SIZE];
size_t readPos = 0;
size_t writePos = 0;
size_t usedBytes = 0;
std::mutex inputLock;

// When each waiting line arrived, in the order of the ring; guarded by inputLock. More
// lines than slots waiting share dates, which only makes the older ones look newer.
constexpr size_t ARRIVAL_SLOTS = 64;
int64_t arrivalMs[ARRIVAL_SLOTS];
size_t arrivalsWritten = 0;
size_t arrivalsRead = 0;
// The arrival of the line being run by pollInput; -1 while no such line runs.
int64_t runningLineArrival = -1;

// Complete lines waiting; -1 tells the input thread to end.
std::atomic<int> pendingLines{0};
std::atomic<bool> inputThreadRunning{false};
std::atomic<bool> quitAtEndOfInput{false};
bool inputThreadStarted = false;
size_t longestLine = DEFAULT_LONGEST_LINE;
bool takenLineCut = false;
// The thread's line being read: too big for its small stack.
char threadLine[INPUT_LINE_SIZE];

InputHooks hooks{};

// Counts a stored line, unless shutdown has already claimed the counter.
void countStoredLine() {
    int seen = pendingLines.load();
    while (seen != -1 && !pendingLines.compare_exchange_weak(seen, seen + 1)) {
    }
}

// Waits while the ring lacks room, so a burst never overwrites unread lines.
// Returns false when shutdown is ordered first.
bool queueLine(const char* text, size_t length) {
    for (;;) {
        if (pendingLines.load() == -1) return false;
        {
            std::lock_guard<std::mutex> hold(inputLock);
            if (QUEUE_SIZE - usedBytes >= length + 1) {
                for (size_t i = 0; i <= length; ++i) {
                    inputQueue[writePos] = i < length ? text[i] : '\0';
                    writePos = (writePos + 1) % QUEUE_SIZE;
                }
                usedBytes += length + 1;
                arrivalMs[arrivalsWritten++ % ARRIVAL_SLOTS] = nowMs();
                countStoredLine();
                return true;
            }
        }
        sleepMs(1);
    }
}

void* inputThreadMain(void*) {
    char* const line = threadLine;
    size_t length = 0;
    bool cut = false;
    bool endOfInput = false;
    while (pendingLines.load() != -1) {
        // A bounded wait before each read keeps shutdown within reach.
        pollfd waiting{0, POLLIN, 0};
        int ready = poll(&waiting, 1, READ_POLL_MS);
        if (ready < 0 && errno != EINTR) {
            endOfInput = true;
            break;
        }
        if (ready <= 0) continue;
        char byte;
        ssize_t got = read(0, &byte, 1);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            endOfInput = true;
            break;
        }
        if (got == 0) {
            endOfInput = true;
            break;
        }
        if (byte == '\n') {
            if (!cut && length > 0 && line[length - 1] == '\r') --length;
            if (cut) line[length - 1] = CUT_MARK;
            if (!queueLine(line, length)) break;
            length = 0;
            cut = false;
        } else if (byte == '\0' || byte == CUT_MARK) {
            // A NUL inside a line would split it in the ring; the mark is the thread's own.
        } else if (length < MAX_STORED_LINE) {
            line[length++] = byte;
        } else {
            cut = true;
        }
    }
    // An unfinished last line is dropped; the interface has gone.
    if (endOfInput && quitAtEndOfInput.load()) queueLine("quit", 4);
    inputThreadRunning.store(false);
    return nullptr;
}

}  // namespace

void setQuitAtEndOfInput(bool on) { quitAtEndOfInput.store(on); }

void startInputThread() {
    {
        std::lock_guard<std::mutex> hold(inputLock);
        readPos = writePos = usedBytes = 0;
        arrivalsWritten = arrivalsRead = 0;
    }
    pendingLines.store(0);
    inputThreadRunning.store(true);
    inputThreadStarted = true;
    // Detached, so that test modes may exit without shutdownInput; a small stack, because
    // the thread holds one line and creating it must not fail where the tables fit.
    pthread_attr_t attributes;
    pthread_t thread;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    const int failed = pthread_create(&thread, &attributes, inputThreadMain, nullptr);
    pthread_attr_destroy(&attributes);
    if (failed) {
        fputs("Not enough memory!\n", stderr);
        exit(1);
    }
}

namespace {

bool takeDatedLine(char* buffer, int64_t& arrival) {
    if (pendingLines.load() <= 0) return false;
    {
        std::lock_guard<std::mutex> hold(inputLock);
        size_t n = 0, kept = 0;
        char c;
        takenLineCut = false;
        do {
            c = inputQueue[readPos];
            readPos = (readPos + 1) % QUEUE_SIZE;
            ++n;
            if (c == CUT_MARK) takenLineCut = true;
            else if (c != '\0' && kept < longestLine) buffer[kept++] = c;
            else if (c != '\0') takenLineCut = true;
        } while (c != '\0');
        buffer[kept] = '\0';
        usedBytes -= n;
        if (usedBytes == 0) readPos = writePos = 0;
        arrival = arrivalsRead < arrivalsWritten ? arrivalMs[arrivalsRead++ % ARRIVAL_SLOTS] : nowMs();
        pendingLines.fetch_sub(1);
    }
    // Flushed at once, so that the log of a run that dies still shows what it was told last.
    if (logFile) {
        fprintf(logFile, "< %s\n", buffer);
        fflush(logFile);
    }
    return true;
}

}  // namespace

bool takeLine(char* buffer) {
    int64_t arrival;
    return takeDatedLine(buffer, arrival);
}

int64_t runningLineArrivalMs() { return runningLineArrival; }

void installInputHooks(const InputHooks& installed) { hooks = installed; }
const InputHooks& installedInputHooks() { return hooks; }

void setLongestInputLine(size_t characters) {
    longestLine = characters < MAX_STORED_LINE ? characters : MAX_STORED_LINE;
}

void executeLine(const char* line) {
    if (hooks.executeLine) hooks.executeLine(line);
}

bool lineWasCut() { return takenLineCut; }

bool pollInput() {
    if (hooks.beforePoll) hooks.beforePoll();
    if (!inputThreadStarted) startInputThread();
    char line[INPUT_LINE_SIZE];
    bool handled = false;
    int64_t arrival;
    // A search started by a line polls too: the line it runs inside keeps its own date.
    const int64_t outer = runningLineArrival;
    while (takeDatedLine(line, arrival)) {
        runningLineArrival = arrival;
        executeLine(line);
        runningLineArrival = outer;
        takenLineCut = false;
        handled = true;
    }
    return handled;
}

void waitForInput() {
    while (!pollInput()) sleepMs(1);
}

void pollInputWhile(bool (*keepWaiting)()) {
    while (keepWaiting()) {
        pollInput();
        sleepMs(1);
    }
}

void shutdownInput() {
    pendingLines.store(-1);
    for (int waited = 0; waited < 1000 && inputThreadRunning.load(); ++waited) sleepMs(1);
}

