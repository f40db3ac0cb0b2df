// Host platform layer over POSIX, and the parts every system shares (the
// Windows API ones are in platform_win.cpp).
#include "runtime/ee/platform.h"

#include <SDL3/SDL.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>


#ifndef _WIN32
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>

// Wraps the host's files, clocks, sleeps, process data and local sockets in plain functions that
// mostly report failure through their return value. The path helpers build on each other: the log
// path starts from the settings folder, and the file search falls back to the program's own
// folder. A socket connection is one descriptor passed from open through writes, waits and reads
// to close; an error does not close it, so the caller still must. The file search keeps static
// buffers between calls, so its results have a limited life.
int platform_exe_dir(char* buf, size_t size) {
    char path[1024];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator and cuts silently, so a result that nearly fills the buffer is
    // refused as possibly incomplete.
    if (n <= 0 || n >= (ssize_t)sizeof path - 1) return -1;
    path[n] = 0;
    char* slash = std::strrchr(path, '/');
    if (!slash) return -1;
    *slash = 0;
    if (std::strlen(path) + 1 > size) return -1;
    std::strcpy(buf, path);
    return 0;
}

static int make_dir(const char* path) {
    // A folder that already exists counts as success, which lets make_dirs run over parents that
    // are already there.
    if (mkdir(path, 0755) == 0 || errno == EEXIST) return 0;
    return -1;
}

// Creates `path` and each missing parent below it.
static int make_dirs(const char* path) {
    char tmp[1100];
    if (std::strlen(path) >= sizeof tmp) return -1;
    std::strcpy(tmp, path);
    // Starting at the second character keeps the leading slash of an absolute path from being cut
    // to an empty name. "/a/b/c" makes "/a", then "/a/b", and the call after the loop makes the
    // whole path.
    for (char* p = tmp + 1; *p; p++) {
        if (*p != '/') continue;
        *p = 0;
        // The result can be ignored because a parent that is still missing makes the final
        // make_dir fail.
        make_dir(tmp);
        *p = '/';
    }
    return make_dir(tmp);
}

int platform_data_dir(char* buf, size_t size) {
    const char* data = std::getenv("QORVEL_DATA");
    // A variable that is set but empty is treated as unset.
    if (data && *data) {
        std::snprintf(buf, size, "%s", data);
        return make_dir(buf);  // the folder itself, not its parents
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) {
        std::snprintf(buf, size, "%s/qorvel", xdg);
    } else if (home && *home) {
        std::snprintf(buf, size, "%s/.local/share/qorvel", home);
    } else {
        std::snprintf(buf, size, "./qorvel");
        return make_dir(buf);
    }
    return make_dirs(buf);
}

void* platform_aligned_alloc(size_t alignment, size_t size) {
    void* p = nullptr;
    // posix_memalign refuses alignments below the size of a pointer, so small ones are raised. The
    // block's contents are undefined, which is why memory_init clears it.
    if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) != 0) return nullptr;
    return p;
}

void platform_aligned_free(void* p) { std::free(p); }

double platform_cpu_seconds() {
    struct rusage ru;
    if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
    return (double)ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + (double)ru.ru_stime.tv_sec +
           ru.ru_stime.tv_usec / 1e6;
}

void platform_sleep_until(PlatformDeadline d) {
    // The kernel's absolute monotonic sleep is as exact as the waitable
    // timer plus spin of other systems; it is simply retried after signals.
    struct timespec ts = {(time_t)d.sec, (long)d.nsec};
    // The kernel rejects a nanosecond field of a full second or more, and the sleep would then end
    // at once. 5 s and 2300000000 ns becomes 7 s and 300000000 ns.
    while (ts.tv_nsec >= 1000000000) { ts.tv_sec++; ts.tv_nsec -= 1000000000; }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

void platform_thread_name(pthread_t thread, const char* name) {
    char cut[16];  // pthread names are at most 15 characters
    // Linux refuses a longer name outright instead of shortening it, so it is cut here first.
    std::snprintf(cut, sizeof cut, "%s", name);
    pthread_setname_np(thread, cut);
}

void platform_sleep_forever() {
    for (;;) pause();
}

// The swap is atomic only within one file system; rename fails across two, so the temporary file
// belongs beside its target.
int platform_replace_file(const char* from, const char* to) { return std::rename(from, to); }

PlatformIpc platform_ipc_open(const char* path) {
    sockaddr_un addr{};
    size_t len = std::strlen(path);
    // The length must leave room for the terminator copied below.
    if (len >= sizeof addr.sun_path) return PLATFORM_IPC_NONE;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path, len + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return PLATFORM_IPC_NONE;
    if (connect(fd, (const sockaddr*)&addr, sizeof addr) != 0) {
        close(fd);
        return PLATFORM_IPC_NONE;
    }
    return fd;
}

long platform_ipc_write(PlatformIpc c, const void* data, size_t len) {
    for (;;) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the process. Fewer bytes than asked may be sent, so the caller has to send the rest.
        ssize_t n = send((int)c, data, len, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? (long)n : -1;
    }
}

long platform_ipc_read(PlatformIpc c, void* out, size_t len) {
    for (;;) {
        // Only this call is non-blocking; the descriptor itself stays blocking, so writes can
        // still wait.
        ssize_t n = recv((int)c, out, len, MSG_DONTWAIT);
        if (n >= 0) return (long)n;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? PLATFORM_IPC_EMPTY : -1;
    }
}

int platform_ipc_wait(PlatformIpc c, int ms) {
    pollfd p{(int)c, POLLIN, 0};
    int r = poll(&p, 1, ms);
    // A signal ends the wait early and looks like a timeout, so 0 does not prove that the full
    // time has passed.
    if (r < 0) return errno == EINTR ? 0 : -1;
    // A hang-up is not treated as failure here, so the caller can still read the remaining bytes
    // and then the 0 that marks the end.
    if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) return -1;
    return r > 0;
}

void platform_ipc_close(PlatformIpc c) { close((int)c); }

unsigned platform_process_id() { return (unsigned)getpid(); }
#endif

void platform_log_path(char* buf, size_t size) {
    char dir[1024];
    platform_data_dir(dir, sizeof dir);
    std::snprintf(buf, size, "%s/qorvel.log", dir);
}

int platform_match(const char* pattern, const char* name) {
    // Iterative wildcard match with one backtrack point: the latest star.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            while (*pattern == '*') pattern++;
            if (!*pattern) return 1;
            star = pattern;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            pattern++;
            name++;
        } else if (star) {
            // On a mismatch the latest star takes in one more character and matching restarts
            // behind it. With "a*bc" and "abbc", "bc" first fails at the second b, then matches
            // from there.
            pattern = star;
            name = ++resume;
        } else {
            return 0;
        }
    }
    while (*pattern == '*') pattern++;
    return *pattern == 0;
}

// Uses the same clock as platform_sleep_until, so a time from here, split into seconds and
// nanoseconds, can serve as a deadline.
u64 platform_now_ns() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (u64)ts.tv_sec * 1000000000ull + (u64)ts.tv_nsec;
}

void platform_sleep_ns(u64 ns) {
    struct timespec ts = {(time_t)(ns / 1000000000ull), (long)(ns % 1000000000ull)};
    // An interrupted nanosleep writes the time left back into ts, so the retry sleeps only the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

int readable(const char* path) {
    // A folder opens for reading here too, but it is no file to read.
    struct stat st;
    if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

const char* find_file(const char* rel) {
    // Two buffers are used in turn, so a returned path survives one more successful call; callers
    // that keep it longer must copy it.
    static char results[2][1100];
    static int next = 0;
    char* out = results[next];
    if (readable(rel)) {
        std::snprintf(out, sizeof results[0], "%s", rel);
        next ^= 1;
        return out;
    }
    char dir[1024];
    if (platform_exe_dir(dir, sizeof dir) != 0) return nullptr;
    std::snprintf(out, sizeof results[0], "%s/%s", dir, rel);
    if (!readable(out)) {
        std::snprintf(out, sizeof results[0], "%s/../%s", dir, rel);
        if (!readable(out)) return nullptr;
    }
    next ^= 1;
    return out;
}

int fail(const char* fmt, ...) {
    char msg[2048];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "%s\n", msg);
    std::fflush(stderr);
    // The box waits for the user, so the text is written and flushed to standard error first.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Qorvel", msg, nullptr);
    return 1;
}
