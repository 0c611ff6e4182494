/*
 * Points descriptor 1 at a pipe and later reads the pipe back. Calls come in pairs and cannot
 * nest, because one saved descriptor and one read end are held.
 */
#include "support/stdout_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {
int savedStdout = -1;
int captureRead = -1;
}  // namespace

bool beginStdoutCapture() {
    int ends[2];
    if (pipe(ends) != 0) return false;
    // Text buffered earlier goes to the real output, not into the capture.
    fflush(stdout);
    savedStdout = dup(1);
    dup2(ends[1], 1);
    close(ends[1]);
    captureRead = ends[0];
    return savedStdout >= 0;
}

std::string endStdoutCapture() {
    fflush(stdout);
    // This closes the pipe's remaining write end, so the read loop meets end of file.
    dup2(savedStdout, 1);
    close(savedStdout);
    savedStdout = -1;
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(captureRead, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(captureRead);
    captureRead = -1;
    return text;
}
