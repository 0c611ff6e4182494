/*
 * Builds a temporary directory tree and redirects the engine's system-file root to it, undoing
 * both on destruction.
 */
#include "support/fake_system.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

FakeSystem::FakeSystem() {
    static int made = 0;
    root = std::filesystem::temp_directory_path() /
           ("qv-system-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(root);
    std::snprintf(systemFiles.root, sizeof systemFiles.root, "%s", root.c_str());
}

FakeSystem::~FakeSystem() {
    // saved was filled by its member initialiser, before the constructor body changed the root.
    systemFiles = saved;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void FakeSystem::write(const std::string& systemPath, const std::string& text) const {
    // Joined as strings because the path operator / would discard root when given an absolute
    // path.
    const std::filesystem::path path = root.string() + systemPath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
