// Running the real tools that build test fixtures (cross compiler, ISO
// maker) and temporary folders for their output.
#pragma once
#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it when destroyed.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Runs argv[0] with the arguments, no shell involved; the exit status, or -1
// when it could not be started. Output goes to `out` when given.
int run_tool(const std::vector<std::string>& argv, std::string* out = nullptr);
// True when the program can be found on PATH.
bool have_tool(const std::string& name);

void write_file(const std::string& path, const std::string& data);
std::string read_file(const std::string& path);
// Moves a file's or a folder's modification time by `seconds`; false when
// it cannot be read or set.
bool shift_modified_time(const std::string& path, long long seconds);
