/*
 * Works out how many bytes the process may use, as the least of its cgroup limits and the memory
 * the machine has available. memoryBudget finds the process's cgroup in /proc/self/cgroup, reads
 * the limit at each level up to the mount, then compares the result with /proc/meminfo. Files are
 * opened through openSystemFile, which puts systemFiles.root in front, so a test must set the root
 * before it calls memoryBudget. A source that cannot be read counts as NO_MEMORY_LIMIT, the
 * largest value, and so drops out of the comparison.
 */
#include "io/memory_budget.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

SystemFiles systemFiles{};

namespace {

constexpr int PATH_SIZE = 2 * TEXT_SIZE;
// v1 reports "no limit" as the largest page-aligned 63-bit number, or near it.
constexpr uint64_t V1_UNLIMITED = uint64_t(1) << 62;

FILE* openSystemFile(const char* path) {
    char full[PATH_SIZE];
    const int length = std::snprintf(full, sizeof full, "%s%s", systemFiles.root, path);
    // A path that does not fit gives no file at all, since a cut one could name a different file.
    if (length < 0 || length >= int(sizeof full)) return nullptr;
    return std::fopen(full, "r");
}

// The number a file holds; none for "max", garbage or a missing file.
bool readLimit(const char* path, uint64_t& value) {
    FILE* file = openSystemFile(path);
    if (!file) return false;
    char text[64] = "";
    const bool got = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    char* end = nullptr;
    // strtoull would accept a minus sign and turn "-1" into a huge number, so the text must start
    // with a digit; this also turns away "max".
    if (!got || text[0] < '0' || text[0] > '9') return false;
    value = std::strtoull(text, &end, 10);
    return end != text && (*end == '\0' || *end == '\n');
}

// The cgroup path of a line of /proc/self/cgroup: "0::/path" for v2, "4:memory:/path" (the
// controllers may be a list) for v1's memory controller.
bool cgroupPath(bool v2, char* path) {
    FILE* file = openSystemFile("/proc/self/cgroup");
    if (!file) return false;
    char line[PATH_SIZE];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\n")] = '\0';
        char* first = std::strchr(line, ':');
        char* second = first ? std::strchr(first + 1, ':') : nullptr;
        if (!second) continue;
        *first = *second = '\0';
        const char* controllers = first + 1;
        bool memory = false;
        if (v2) {
            memory = std::strcmp(line, "0") == 0 && controllers[0] == '\0';
        } else {
            char list[PATH_SIZE];
            // Commas at both ends make the search match whole names only: "cpu,memory" becomes
            // ",cpu,memory," and is found.
            std::snprintf(list, sizeof list, ",%s,", controllers);
            memory = std::strstr(list, ",memory,") != nullptr;
        }
        if (memory && std::strlen(second + 1) < TEXT_SIZE) {
            std::snprintf(path, TEXT_SIZE, "%s", second + 1);
            found = true;
        }
    }
    std::fclose(file);
    return found;
}

// The least limit from the process's own cgroup up to the root of the hierarchy.
uint64_t cgroupLimit(const char* mount, const char* fileName, uint64_t unlimitedFrom, bool v2) {
    char path[TEXT_SIZE] = "";
    if (!cgroupPath(v2, path)) path[0] = '\0';
    uint64_t least = NO_MEMORY_LIMIT;
    // For the path "/a/b" the passes read the file in /a/b, then in /a, then in the mount itself,
    // where no slash is left and the loop ends. An empty path reads the mount alone.
    for (;;) {
        char file[PATH_SIZE];
        std::snprintf(file, sizeof file, "%s%s/%s", mount, path, fileName);
        uint64_t value;
        if (readLimit(file, value) && value < unlimitedFrom && value < least) least = value;
        char* slash = std::strrchr(path, '/');
        if (!slash) break;
        *slash = '\0';
    }
    return least;
}

uint64_t availableOnMachine() {
    FILE* file = openSystemFile("/proc/meminfo");
    if (!file) return NO_MEMORY_LIMIT;
    char line[256];
    uint64_t kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file))
        found = std::sscanf(line, "MemAvailable: %" SCNu64 " kB", &kilobytes) == 1;
    std::fclose(file);
    // The bound keeps the multiplication from overflowing; 2048 kB becomes 2097152 bytes.
    return found && kilobytes < NO_MEMORY_LIMIT / 1024 ? kilobytes * 1024 : NO_MEMORY_LIMIT;
}

}  // namespace

uint64_t memoryBudget() {
    uint64_t limit = cgroupLimit("/sys/fs/cgroup", "memory.max", NO_MEMORY_LIMIT, true);
    if (limit == NO_MEMORY_LIMIT)
        limit = cgroupLimit("/sys/fs/cgroup/memory", "memory.limit_in_bytes", V1_UNLIMITED, false);
    const uint64_t available = availableOnMachine();
    return limit < available ? limit : available;
}
