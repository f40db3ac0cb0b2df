// The few POSIX calls the portable code uses, over the C runtime and the
// Windows API, for the Windows build (included into every source file there
// by the build). Files open in binary mode everywhere (the platform layer
// makes it the C runtime's default), so O_CLOEXEC only keeps descriptors from
// being inherited.
#pragma once
#if defined(_WIN32) && defined(__cplusplus)
#define _USE_MATH_DEFINES  // M_PI and the like, as the C library on POSIX gives them
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
#ifndef S_ISLNK
#define S_ISLNK(m) 0
#endif

inline int mkdir(const char* path, int) { return _mkdir(path); }
inline void flockfile(FILE* f) { _lock_file(f); }
inline void funlockfile(FILE* f) { _unlock_file(f); }
inline int lstat(const char* path, struct stat* st) { return stat(path, st); }
inline int fsync(int fd) { return _commit(fd); }
// A second name for a file (a hard link); in platform_win.cpp.
int link(const char* from, const char* to);

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

// The full path of an existing file or folder; null when it does not exist.
inline char* realpath(const char* path, char* out) {
    struct stat st;
    if (stat(path, &st) != 0) return nullptr;
    if (!_fullpath(out, path, 4096)) return nullptr;
    for (char* p = out; *p; p++)
        if (*p == '\\') *p = '/';
    return out;
}

// A new folder named by the template's trailing XXXXXX, made unique.
inline char* mkdtemp(char* tmpl) {
    if (_mktemp_s(tmpl, std::strlen(tmpl) + 1) != 0 || _mkdir(tmpl) != 0) return nullptr;
    return tmpl;
}

inline struct tm* localtime_r(const time_t* t, struct tm* out) { return localtime_s(out, t) == 0 ? out : nullptr; }

// A stream that reads the given bytes (mode "rb" only): a temporary file
// that is deleted when closed; in platform_win.cpp.
FILE* fmemopen(void* data, size_t len, const char* mode);

// Character conversion from the Japanese code page (names "CP932" or
// "SHIFT_JIS") to "UTF-8", the one the program makes; in platform_win.cpp.
typedef void* iconv_t;
iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left);
int iconv_close(iconv_t cd);

// A read at an offset that leaves the descriptor's position alone, so
// several threads can read one file at once; in platform_win.cpp.
ssize_t pread(int fd, void* buf, size_t len, off64_t off);
#endif
