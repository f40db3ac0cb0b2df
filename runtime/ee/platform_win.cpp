// Host platform layer over the Windows API (the POSIX one is platform.cpp).
#ifdef _WIN32
#include "runtime/ee/platform.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <emmintrin.h>
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <quadmath.h>

// Files open in binary mode unless a mode says otherwise, as on POSIX: the
// settings files, the card and the logs hold exactly the bytes written.
[[maybe_unused]] static const int binary_files = (_fmode = _O_BINARY, 0);

int platform_exe_dir(char* buf, size_t size) {
    char path[1024];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path - 1) return -1;
    path[n] = 0;
    for (char* p = path; *p; p++)
        if (*p == '\\') *p = '/';
    char* slash = std::strrchr(path, '/');
    if (!slash) return -1;
    *slash = 0;
    if (std::strlen(path) + 1 > size) return -1;
    std::strcpy(buf, path);
    return 0;
}

static int make_dir(const char* path) {
    if (CreateDirectoryA(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    return -1;
}

int platform_data_dir(char* buf, size_t size) {
    const char* data = std::getenv("QORVEL_DATA");
    if (data && *data) {
        std::snprintf(buf, size, "%s", data);
        return make_dir(buf);  // the folder itself, not its parents
    }
    const char* appdata = std::getenv("APPDATA");
    char base[1024];
    std::snprintf(base, sizeof base, "%s", appdata && *appdata ? appdata : ".");
    for (char* p = base; *p; p++)
        if (*p == '\\') *p = '/';
    if (appdata && *appdata) make_dir(base);
    std::snprintf(buf, size, "%s/qorvel", base);
    return make_dir(buf);
}

void* platform_aligned_alloc(size_t alignment, size_t size) {
    return _aligned_malloc(size ? size : 1, alignment < sizeof(void*) ? sizeof(void*) : alignment);
}

void platform_aligned_free(void* p) { _aligned_free(p); }

double platform_cpu_seconds() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto secs = [](const FILETIME& t) {
        return (double)(((u64)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7;  // 100 ns units
    };
    return secs(kernel) + secs(user);
}

// The one waitable timer of the process, made on first use: high-resolution
// where the system has it, else an ordinary manual-reset one.
static HANDLE sleep_timer() {
    static std::atomic<HANDLE> timer{nullptr};
    HANDLE t = timer.load(std::memory_order_acquire);
    if (t) return t;
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
    t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!t) t = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    if (!t) return nullptr;
    HANDLE none = nullptr;
    if (!timer.compare_exchange_strong(none, t, std::memory_order_acq_rel)) {
        CloseHandle(t);
        return none;
    }
    return t;
}

void platform_sleep_until(PlatformDeadline d) {
    // The timer wakes about 1 ms early; the rest is spent yielding, so the
    // deadline is met without oversleeping by the timer's granularity.
    s64 due = d.sec * 1000000000ll + d.nsec;
    for (;;) {
        s64 remaining = due - (s64)platform_now_ns();
        if (remaining <= 0) return;
        HANDLE t = remaining > 1500000 ? sleep_timer() : nullptr;
        if (t) {
            LARGE_INTEGER rel;
            rel.QuadPart = -((remaining - 1000000) / 100);  // negative: relative, 100 ns units
            if (SetWaitableTimer(t, &rel, 0, nullptr, nullptr, FALSE)) {
                WaitForSingleObject(t, INFINITE);
                continue;
            }
        }
        SwitchToThread();
    }
}

void platform_thread_name(pthread_t thread, const char* name) {
    // The name debuggers and crash reports show, where the system has it.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static SetDescription set = (SetDescription)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                                      "SetThreadDescription");
    pthread_setname_np(thread, name);
    if (!set) return;
    HANDLE h = pthread_gethandle(thread);
    wchar_t wide[64];
    if (h && MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 64) > 0) set(h, wide);
}

void platform_sleep_forever() {
    for (;;) Sleep(INFINITE);
}

int platform_replace_file(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

PlatformIpc platform_ipc_open(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return h == INVALID_HANDLE_VALUE ? PLATFORM_IPC_NONE : (PlatformIpc)(intptr_t)h;
}

static HANDLE ipc_handle(PlatformIpc c) { return (HANDLE)(intptr_t)c; }

long platform_ipc_write(PlatformIpc c, const void* data, size_t len) {
    DWORD done = 0;
    DWORD want = len > 0x10000000 ? 0x10000000 : (DWORD)len;
    if (!WriteFile(ipc_handle(c), data, want, &done, nullptr) || done == 0) return -1;
    return (long)done;
}

// What the pipe holds: bytes waiting, or -1 when it is broken or failed.
static long ipc_available(PlatformIpc c) {
    DWORD avail = 0;
    if (!PeekNamedPipe(ipc_handle(c), nullptr, 0, nullptr, &avail, nullptr)) return -1;
    return (long)avail;
}

long platform_ipc_read(PlatformIpc c, void* out, size_t len) {
    long avail = ipc_available(c);
    if (avail < 0) return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    if (avail == 0) return PLATFORM_IPC_EMPTY;
    DWORD got = 0;
    DWORD want = (DWORD)((size_t)avail < len ? (size_t)avail : len);
    if (!ReadFile(ipc_handle(c), out, want, &got, nullptr)) return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return (long)got;
}

int platform_ipc_wait(PlatformIpc c, int ms) {
    // A pipe opened without overlapped input cannot be waited on; it is
    // looked at every millisecond instead.
    u64 end = platform_now_ns() + (u64)(ms > 0 ? ms : 0) * 1000000;
    for (;;) {
        long avail = ipc_available(c);
        if (avail < 0) return GetLastError() == ERROR_BROKEN_PIPE ? 1 : -1;  // the read sees the end
        if (avail > 0) return 1;
        if (platform_now_ns() >= end) return 0;
        Sleep(1);
    }
}

void platform_ipc_close(PlatformIpc c) { CloseHandle(ipc_handle(c)); }

unsigned platform_process_id() { return (unsigned)GetCurrentProcessId(); }

int link(const char* from, const char* to) {
    if (CreateHardLinkA(to, from, nullptr)) return 0;
    errno = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : ENOENT;
    return -1;
}

ssize_t pread(int fd, void* buf, size_t len, off64_t off) {
    OVERLAPPED ov{};
    ov.Offset = (DWORD)(off & 0xFFFFFFFFu);
    ov.OffsetHigh = (DWORD)((u64)off >> 32);
    DWORD got = 0;
    DWORD want = len > 0x40000000 ? 0x40000000 : (DWORD)len;
    if (!ReadFile((HANDLE)_get_osfhandle(fd), buf, want, &got, &ov)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;  // at or past the end
        errno = EIO;
        return -1;
    }
    return (ssize_t)got;
}

FILE* fmemopen(void* data, size_t len, const char* mode) {
    if (std::strcmp(mode, "rb") != 0) return nullptr;
    char dir[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathA(sizeof dir, dir) || !GetTempFileNameA(dir, "qv", 0, path)) return nullptr;
    FILE* f = std::fopen(path, "w+bD");  // D: deleted when closed
    if (!f) {
        DeleteFileA(path);
        return nullptr;
    }
    if (std::fwrite(data, 1, len, f) != len || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

iconv_t iconv_open(const char* to, const char* from) {
    bool sjis = std::strcmp(from, "CP932") == 0 || std::strcmp(from, "SHIFT_JIS") == 0;
    if (std::strcmp(to, "UTF-8") != 0 || !sjis) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    static int token;
    return &token;
}

size_t iconv(iconv_t, char** in, size_t* in_left, char** out, size_t* out_left) {
    if (!in || !*in || !in_left) return 0;  // a reset: no shift state to clear
    // Whole input at once: the program converts one character per call.
    wchar_t wide[64];
    if (*in_left == 0) return 0;
    if (*in_left > 64) {
        errno = E2BIG;
        return (size_t)-1;
    }
    int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, *in, (int)*in_left, wide, 64);
    if (n <= 0) {
        errno = EILSEQ;
        return (size_t)-1;
    }
    int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, *out, (int)*out_left, nullptr, nullptr);
    if (m <= 0) {
        errno = E2BIG;
        return (size_t)-1;
    }
    *in += *in_left;
    *in_left = 0;
    *out += m;
    *out_left -= (size_t)m;
    return 0;
}

int iconv_close(iconv_t) { return 0; }

// The C runtime's mathematical functions here are built on the x87 unit:
// its trigonometry reduces large arguments with a short value of pi, so
// cos(1e10) is wrong from the eleventh digit on and sin(1e20) altogether,
// and the others differ from the POSIX build's in the last bit. Guest
// results must be those of the POSIX build, whose C library rounds these
// correctly (or nearly): they are computed in quadruple precision and
// rounded once to the type asked for. The long double forms come along, so
// a program (a test) that checks against them sees the same values.
#define QUAD_MATH1(name)                                                      \
    double name(double x) { return (double)name##q(x); }                       \
    float name##f(float x) { return (float)name##q(x); }                       \
    long double name##l(long double x) { return (long double)name##q(x); }
#define QUAD_MATH2(name)                                                                  \
    double name(double x, double y) { return (double)name##q(x, y); }                      \
    float name##f(float x, float y) { return (float)name##q(x, y); }                       \
    long double name##l(long double x, long double y) { return (long double)name##q(x, y); }
extern "C" {
QUAD_MATH1(sin)
QUAD_MATH1(cos)
QUAD_MATH1(tan)
QUAD_MATH1(asin)
QUAD_MATH1(acos)
QUAD_MATH1(atan)
QUAD_MATH1(exp)
QUAD_MATH1(exp2)
QUAD_MATH1(log)
QUAD_MATH1(log2)
QUAD_MATH2(atan2)
QUAD_MATH2(pow)
// The square root is the processor's instruction, as the POSIX C library's
// is: the compiler calls the library only for the results that set errno,
// and the library here would give another NaN for those.
double sqrt(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x))); }
float sqrtf(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }
// The compiler joins a sine and a cosine of one argument into these.
void sincos(double x, double* s, double* c) {
    *s = sin(x);
    *c = cos(x);
}
void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}
void sincosl(long double x, long double* s, long double* c) {
    *s = sinl(x);
    *c = cosl(x);
}
}

int platform_attach_console() {
    // A program built for the windowed subsystem has no console; one started
    // from a console's command line takes that one for its output.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return 0;
    return std::freopen("CONOUT$", "w", stderr) != nullptr && std::freopen("CONOUT$", "w", stdout) != nullptr;
}

int platform_stderr_is_useful() {
    // Output sent to a file or a pipe by whoever started the program.
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return 0;
    DWORD type = GetFileType(h);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}
#endif
