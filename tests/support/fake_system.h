#pragma once
// A made-up tree of the system files the memory budget is read from, which the engine
// reads instead of the real ones for the life of the object.

#include <filesystem>
#include <string>

#include "io/memory_budget.h"

struct FakeSystem {
    std::filesystem::path root;

    FakeSystem();
    ~FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // Writes a file at a system path such as "/proc/meminfo", making its directories.
    void write(const std::string& systemPath, const std::string& text) const;

private:
    SystemFiles saved = systemFiles;
};
