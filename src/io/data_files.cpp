#include "io/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "io/output.h"

namespace {

// A path that does not fit is not tried at all rather than cut into another path. Only a
// regular file counts: a device may never end and a pipe may block the open itself, which
// is why the open does not wait and the check comes before any read.
FILE* openIn(const char* directory, const char* name, const char* mode) {
    char path[TEXT_SIZE];
    int length = snprintf(path, sizeof path, "%s/%s", directory, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) return nullptr;
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return nullptr;
    }
    FILE* file = fdopen(descriptor, mode);
    if (!file) close(descriptor);
    return file;
}

// The running program's directory; false when its own path cannot be read.
bool programDirectory(char* directory, size_t size) {
    const ssize_t length = readlink("/proc/self/exe", directory, size - 1);
    if (length <= 0) return false;
    directory[length] = '\0';
    char* slash = strrchr(directory, '/');
    if (!slash) return false;
    *slash = '\0';
    return true;
}

// Where an install into a prefix and the Debian games layout (/usr/games beside
// /usr/share/games) put the data, beside the program: no built-in path, so an installed
// copy can be moved.
const char* const INSTALLED_DATA_DIRECTORIES[] = {"../share/quorvanel", "../share/games/quorvanel"};

FILE* openInstalled(const char* name, const char* mode) {
    char program[TEXT_SIZE];
    if (!programDirectory(program, sizeof program)) return nullptr;
    for (const char* relative : INSTALLED_DATA_DIRECTORIES) {
        char directory[TEXT_SIZE];
        const int written = snprintf(directory, sizeof directory, "%s/%s", program, relative);
        if (written <= 0 || static_cast<size_t>(written) >= sizeof directory) continue;
        if (FILE* file = openIn(directory, name, mode)) return file;
    }
    return nullptr;
}

}  // namespace

FILE* openDataFile(const char* name, const char* mode) {
    if (const char* dbDirectory = getenv("DB_DIRECTORY")) {
        if (FILE* file = openIn(dbDirectory, name, mode)) return file;
    }
    if (FILE* file = openIn(".", name, mode)) return file;
    if (const char* home = getenv("HOME")) {
        if (FILE* file = openIn(home, name, mode)) return file;
    }
    return openInstalled(name, mode);
}
