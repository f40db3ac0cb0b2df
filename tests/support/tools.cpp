/*
 * Gives tests scratch folders, child programs run to completion with their output captured, a
 * search of PATH, and whole-file reads and writes. Each TempDir enters its path in one
 * mutex-guarded set and takes it out when destroyed. Paths still in the set when the program exits
 * normally are removed by the set's own destructor, in the owning process alone.
 */
#include "support/tools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Folders still standing when the test program ends normally: fixtures
// built once per program are never destroyed, so their folders go here.
// Only the process that made them removes them (a forked child that calls
// exit must not take its parent's files).
struct Leftovers {
    std::mutex lock;
    std::set<std::string> paths;
    // Taken when the first TempDir is made, since the set is built on first use.
    pid_t owner = getpid();
    ~Leftovers() {
        if (getpid() != owner) return;
        std::error_code ec;
        for (const std::string& p : paths) std::filesystem::remove_all(p, ec);
    }
};
Leftovers& leftovers() {
    static Leftovers l;
    return l;
}
}  // namespace

TempDir::TempDir() {
    char tmpl[] = "/tmp/qorvel-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    path = tmpl;
    Leftovers& l = leftovers();
    std::lock_guard<std::mutex> g(l.lock);
    l.paths.insert(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    Leftovers& l = leftovers();
    std::lock_guard<std::mutex> g(l.lock);
    l.paths.erase(path);
}

// Returns the exit code, or -1 when the pipe or fork fails or a signal ends the child; stdout and
// stderr arrive interleaved in `out`.
int run_tool(const std::vector<std::string>& argv, std::string* out) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached when exec fails. _exit skips static destructors and the stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // The parent's write end must close before the loop: read reports the end once no writer is
    // left.
    close(pipefd[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, (size_t)n);
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) *out = text;
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool have_tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream ss(path);
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

void write_file(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(data.data(), (std::streamsize)data.size());
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
