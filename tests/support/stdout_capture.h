#pragma once
// Catches what this process writes to file descriptor 1, for in-process tests of
// output routines. Meant for small outputs: everything must fit a pipe buffer.

#include <string>

bool beginStdoutCapture();
std::string endStdoutCapture();
