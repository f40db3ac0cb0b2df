#include "support/tools/tools.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace {
// Folders still standing when the test program ends normally: fixtures
// built once per program are never destroyed, so their folders go here.
// Only the process that made them removes them (a forked child that calls
// exit must not take its parent's files).
struct Leftovers {
    std::mutex lock;
    std::set<std::string> paths;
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
#ifdef _WIN32
    // A new folder under the system's temporary folder, in forward slashes.
    std::string base = std::filesystem::temp_directory_path().generic_string();
    if (!base.empty() && base.back() == '/') base.pop_back();
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0;; attempt++) {
        char name[64];
        std::snprintf(name, sizeof name, "/qorvel-test-%d-%u", (int)getpid(), serial++);
        std::error_code ec;
        if (std::filesystem::create_directory(base + name, ec)) {
            path = base + name;
            break;
        }
        if (attempt > 1000) throw std::runtime_error("no temporary folder");
    }
#else
    char tmpl[] = "/tmp/qorvel-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    path = tmpl;
#endif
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

#ifdef _WIN32
// Windows programs only (the program under test): the fixture tools (cross
// compilers, ISO and media makers) are programs of the Linux build machine,
// which a Windows test program has not, and the tests that need them skip.
namespace {
// One argument in the quoting the C runtime's command-line reader undoes.
std::string quote_arg(const std::string& a) {
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) return a;
    std::string q = "\"";
    size_t slashes = 0;
    for (char ch : a) {
        if (ch == '\\') {
            slashes++;
            continue;
        }
        q.append(ch == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        q += ch;
    }
    q.append(slashes * 2, '\\');
    return q + "\"";
}
}  // namespace

int run_tool(const std::vector<std::string>& argv, std::string* out) {
    if (out) out->clear();
    if (argv.empty()) return -1;
    std::string exe = argv[0];
    if (!exe.empty() && exe[0] == '/') exe = "Z:" + exe;  // the build machine's root under wine
    std::string line = quote_arg(exe);
    for (size_t i = 1; i < argv.size(); i++) line += " " + quote_arg(argv[i]);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE rd, wr;
    if (!CreatePipe(&rd, &wr, &sa, 0)) return -1;
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = wr;
    si.hStdError = wr;
    PROCESS_INFORMATION pi{};
    BOOL started = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(wr);
    if (!started) {
        CloseHandle(rd);
        return -1;
    }
    std::string text;
    char buf[4096];
    DWORD n;
    while (ReadFile(rd, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
    CloseHandle(rd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    if (out) *out = text;
    return (int)code;
}

bool have_tool(const std::string&) { return false; }
#else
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
        _exit(127);
    }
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
#endif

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

bool shift_modified_time(const std::string& path, long long seconds) {
#ifdef _WIN32
    // The C runtime sets times through a handle opened without backup
    // semantics, which a folder refuses: the time is set on a handle of
    // our own.
    std::wstring wide = std::filesystem::path(path).wstring();
    HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    FILETIME t;
    bool ok = GetFileTime(h, nullptr, nullptr, &t);
    if (ok) {
        // In units of 100 ns.
        ULARGE_INTEGER v;
        v.LowPart = t.dwLowDateTime;
        v.HighPart = t.dwHighDateTime;
        v.QuadPart += (ULONGLONG)(seconds * 10000000LL);
        t.dwLowDateTime = v.LowPart;
        t.dwHighDateTime = v.HighPart;
        ok = SetFileTime(h, nullptr, nullptr, &t);
    }
    CloseHandle(h);
    return ok;
#else
    std::error_code ec;
    auto t = std::filesystem::last_write_time(path, ec);
    if (!ec) std::filesystem::last_write_time(path, t + std::chrono::seconds(seconds), ec);
    return !ec;
#endif
}
