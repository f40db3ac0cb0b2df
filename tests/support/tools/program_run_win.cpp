// The Windows form of run_program: the child started with CreateProcessW on
// an environment block of its own, its output read from a pipe by a thread
// of ours while this one waits for it within the time bound.
#include "support/tools/program_run.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

// The code of a run the time bound ended: the one a POSIX child killed by
// its alarm signal reports (128 + SIGALRM).
constexpr DWORD RUN_TIMED_OUT = 128 + 14;

std::wstring widen(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0);
    std::wstring w((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), w.data(), n);
    return w;
}

// A path of the build machine's own tree (the build folder's paths the
// build writes into the test program) as wine shows it, on its Z: drive.
std::wstring host_path(const std::string& p) { return widen(!p.empty() && p[0] == '/' ? "Z:" + p : p); }

// One argument quoted so that the C runtime's command-line reader gives it
// back as it is: inside quotes, a run of backslashes is doubled where a
// quote (escaped) or the closing quote follows it, and kept as it is
// elsewhere.
std::wstring quote_arg(const std::wstring& a) {
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos) return a;
    std::wstring q = L"\"";
    size_t slashes = 0;
    for (wchar_t ch : a) {
        if (ch == L'\\') {
            slashes++;
            continue;
        }
        q.append(ch == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        q += ch;
    }
    q.append(slashes * 2, L'\\');
    return q + L"\"";
}

// Environment names are not case-sensitive on Windows.
std::wstring upper(std::wstring s) {
    std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return (wchar_t)towupper(c); });
    return s;
}

bool starts_with(const std::wstring& s, const wchar_t* head) { return s.rfind(head, 0) == 0; }

// The child's environment block: the parent's, less the program's own
// variables, SDL's and the display's, then SDL's dummy drivers, no file
// dialog and `env`; sorted by name without regard to case, as Windows
// keeps it. The drive entries ("=C:=C:\...") go through as they are.
std::wstring environment_block(const std::map<std::string, std::string>& env) {
    std::map<std::wstring, std::wstring> vars;  // by upper-cased name
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* e = block; *e; e += wcslen(e) + 1) {
            std::wstring v = e;
            size_t eq = v.find(L'=', 1);
            if (eq == std::wstring::npos) continue;
            std::wstring name = upper(v.substr(0, eq));
            if (starts_with(name, L"QORVEL_") || starts_with(name, L"SDL_") || name == L"DISPLAY" ||
                name == L"WAYLAND_DISPLAY" || name == L"DBUS_SESSION_BUS_ADDRESS")
                continue;
            vars[name] = v;
        }
        FreeEnvironmentStringsW(block);
    }
    std::map<std::string, std::string> all = {{"SDL_VIDEO_DRIVER", "dummy"},
                                              {"SDL_AUDIO_DRIVER", "dummy"},
                                              {"SDL_FILE_DIALOG_DRIVER", "none"}};
    for (auto& [k, v] : env) all[k] = v;
    for (auto& [k, v] : all) vars[upper(widen(k))] = widen(k + "=" + v);
    std::wstring out;
    for (auto& [name, v] : vars) out += v + L'\0';
    return out + L'\0';
}

// The handles the children inherit exist, inheritable, only while one
// child is being started: a child started by another thread at the same
// time would otherwise take a copy of this one's pipe and hold it open.
std::mutex start_lock;

HANDLE inheritable(HANDLE h) {
    HANDLE dup = nullptr;
    if (h && h != INVALID_HANDLE_VALUE)
        DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &dup, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return dup;
}

HANDLE open_file(const std::wstring& path, DWORD access, DWORD how) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, how,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Result run_program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                   const std::string& cwd, Err err, const std::string& err_file, unsigned limit,
                   const char* program) {
    const std::wstring exe = host_path(program ? program : QORVEL_PROGRAM_PATH);
    const std::wstring dir = host_path(cwd);
    // As the POSIX child does when it cannot enter its folder.
    DWORD attr = GetFileAttributesW(dir.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return {126, {}};

    std::wstring line = quote_arg(exe);
    for (const std::string& a : args) line += L" " + quote_arg(widen(a));
    std::wstring block = environment_block(env);

    HANDLE rd = nullptr, wr = nullptr;
    if (!CreatePipe(&rd, &wr, nullptr, 0)) return {};
    // The program reads no input: standard input is the null device (a
    // console of the parent's may not be passed on).
    HANDLE in = open_file(L"NUL", GENERIC_READ, OPEN_EXISTING), err_h = nullptr;
    if (err == Err::pipe) err_h = wr;
    else if (err == Err::null) err_h = open_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    else if (err == Err::file) err_h = open_file(host_path(err_file), GENERIC_WRITE, CREATE_ALWAYS);

    PROCESS_INFORMATION pi{};
    BOOL started;
    {
        std::lock_guard<std::mutex> g(start_lock);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = inheritable(in);
        si.hStdOutput = inheritable(wr);
        si.hStdError = inheritable(err_h);  // none: standard error closed
        started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), dir.c_str(), &si, &pi);
        for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
            if (h) CloseHandle(h);
    }
    for (HANDLE h : {in, err_h})
        if (h && h != INVALID_HANDLE_VALUE && h != wr) CloseHandle(h);
    CloseHandle(wr);
    if (!started) {
        CloseHandle(rd);
        return {127, {}};
    }
    CloseHandle(pi.hThread);

    // The pipe is read to its end, when the child (the only other holder of
    // its writing end) has ended; the wait for the child meanwhile keeps
    // the time bound.
    Result r;
    std::thread reader([&] {
        char buf[4096];
        DWORD n;
        while (ReadFile(rd, buf, sizeof buf, &n, nullptr) && n > 0) r.out.append(buf, n);
    });
    // A bound of 0 is none, as an alarm of 0 seconds is.
    const DWORD wait = limit ? (DWORD)std::min<unsigned long long>(limit * 1000ull, INFINITE - 1) : INFINITE;
    if (WaitForSingleObject(pi.hProcess, wait) == WAIT_TIMEOUT) {
        // Nothing may wait for a dialog: a hang ends the child.
        TerminateProcess(pi.hProcess, RUN_TIMED_OUT);
        WaitForSingleObject(pi.hProcess, INFINITE);
    }
    reader.join();
    CloseHandle(rd);
    // The child's standard streams are in the C runtime's text mode, which
    // ends each line with CR LF: the text is given back with the line ends
    // a POSIX child writes.
    std::string text;
    text.reserve(r.out.size());
    for (size_t i = 0; i < r.out.size(); i++)
        if (r.out[i] != '\r' || i + 1 == r.out.size() || r.out[i + 1] != '\n') text += r.out[i];
    r.out.swap(text);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    r.code = (int)code;
    return r;
}
