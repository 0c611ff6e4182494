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

// ../share/quorvanel beside the running program, so an installed copy needs no
// built-in path; empty when the program's own path cannot be read.
bool installedDataDirectory(char* directory, size_t size) {
    char program[TEXT_SIZE];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return false;
    program[length] = '\0';
    char* slash = strrchr(program, '/');
    if (!slash) return false;
    *slash = '\0';
    const int written = snprintf(directory, size, "%s/../share/quorvanel", program);
    return written > 0 && static_cast<size_t>(written) < size;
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
    char installed[TEXT_SIZE];
    if (installedDataDirectory(installed, sizeof installed)) return openIn(installed, name, mode);
    return nullptr;
}
