#pragma once
// A fresh directory that DB_DIRECTORY names for the life of the object, for in-process
// tests of the data-file search; the old value comes back and the directory goes after.

#include <filesystem>
#include <string>

struct DataDirectory {
    std::filesystem::path path;

    DataDirectory();
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    void write(const std::string& name, const std::string& text) const;

private:
    std::string oldValue;
    bool hadValue = false;
};
