// Host platform helpers: folders, aligned blocks, wildcard matching, time,
// sleeping and thread names; and the start-up helpers readable, find_file, fail.
#pragma once
#include <cstddef>
#include <immintrin.h>
#include <pthread.h>

#include "runtime/ee/types.h"

// The folder of the running program file; 0, or -1 when it cannot be told.
int platform_exe_dir(char* buf, size_t size);
// The settings folder ($QORVEL_DATA, else $XDG_DATA_HOME/qorvel, else
// ~/.local/share/qorvel, else ./qorvel), created when missing. The result of
// creating it is returned; callers may ignore it.
int platform_data_dir(char* buf, size_t size);
// The log file, qorvel.log in the settings folder: standard error goes
// there too, from the start of the program (see main).
void platform_log_path(char* buf, size_t size);
void* platform_aligned_alloc(size_t alignment, size_t size);
void platform_aligned_free(void* p);
// 1 when `name` matches `pattern` ("*" any run, "?" any one character).
int platform_match(const char* pattern, const char* name);
// User plus kernel time of the process in seconds, 0 when unknown.
double platform_cpu_seconds();

struct PlatformDeadline {
    s64 sec;
    s64 nsec;
};
// Sleeps until an absolute time of the monotonic clock.
void platform_sleep_until(PlatformDeadline deadline);
void platform_thread_name(pthread_t thread, const char* name);
[[noreturn]] void platform_sleep_forever();

// Moves a finished temporary file over `to`, replacing what was there in one
// step (a reader sees the old file or the new one, never a part); 0 on success.
int platform_replace_file(const char* from, const char* to);

// A local connection to another program: a Unix socket here, a named pipe
// on Windows. Reads never block; waiting is separate.
using PlatformIpc = long long;
constexpr PlatformIpc PLATFORM_IPC_NONE = -1;
constexpr long PLATFORM_IPC_EMPTY = -2;  // a read found nothing yet
// Connects to the socket or pipe at `path`; PLATFORM_IPC_NONE when none answers.
PlatformIpc platform_ipc_open(const char* path);
// Bytes written (at least 1), or -1 when the connection is gone.
long platform_ipc_write(PlatformIpc c, const void* data, size_t len);
// Bytes read (at least 1), 0 when the peer closed, PLATFORM_IPC_EMPTY when
// nothing has arrived, -1 on failure.
long platform_ipc_read(PlatformIpc c, void* out, size_t len);
// 1 when a read would find data (or the end), 0 after `ms` without, -1 when
// the connection failed.
int platform_ipc_wait(PlatformIpc c, int ms);
void platform_ipc_close(PlatformIpc c);
unsigned platform_process_id();

#ifdef _WIN32
// 1 when standard error already goes somewhere (a file, a pipe, a console).
int platform_stderr_is_useful();
// Attaches to the console of the process that started the program and sends
// standard output and error there; 1 when it did.
int platform_attach_console();
#endif

// Monotonic clock in nanoseconds, and a plain relative sleep.
u64 platform_now_ns();
void platform_sleep_ns(u64 ns);
// One step of a busy wait: tells the processor the thread spins.
inline void platform_spin_pause() { _mm_pause(); }

// 1 when the file opens for reading.
int readable(const char* path);
// The first readable of: the path, beside the program, one folder above it.
const char* find_file(const char* rel);
// Reports a start-up failure on standard error and in a message box; returns 1.
int fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Work that must not be cut by the end of the process (a memory-card write)
// holds the exit for its length; platform_exit waits for it to finish (at
// most a few seconds), runs the exit steps, lets a log line in progress
// complete and ends the process with `code` without running destructors
// under live threads.
void platform_hold_exit();
void platform_release_exit();
[[noreturn]] void platform_exit(int code);
struct PlatformExitHold {
    PlatformExitHold() { platform_hold_exit(); }
    ~PlatformExitHold() { platform_release_exit(); }
    PlatformExitHold(const PlatformExitHold&) = delete;
    PlatformExitHold& operator=(const PlatformExitHold&) = delete;
};
// Adds a step that finishes what a plain end of the process would cut short
// (a dump file's header, a loader thread's job). The steps run once, in the
// order added, in platform_exit and also when the process ends through
// std::exit or by returning from main. Adding the same step again changes
// nothing; at most 16 steps.
void platform_at_exit(void (*step)());
