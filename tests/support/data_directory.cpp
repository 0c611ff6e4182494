/*
 * Points DB_DIRECTORY at a fresh temporary directory, then restores the variable's earlier state
 * and deletes the tree.
 */
#include "support/data_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

DataDirectory::DataDirectory() {
    const char* old = getenv("DB_DIRECTORY");
    // Unset and empty are different states, so a flag remembers which one to restore.
    hadValue = old != nullptr;
    if (old) oldValue = old;
    static int made = 0;
    // The process id separates test programs running together, the counter separates objects
    // within one.
    path = std::filesystem::temp_directory_path() /
           ("qv-data-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(path);
    setenv("DB_DIRECTORY", path.c_str(), 1);
}

DataDirectory::~DataDirectory() {
    if (hadValue) setenv("DB_DIRECTORY", oldValue.c_str(), 1);
    else unsetenv("DB_DIRECTORY");
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void DataDirectory::write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
}
