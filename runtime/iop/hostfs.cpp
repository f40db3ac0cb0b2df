// The console's host file calls over the host's file system, confined to
// hostfs/ in the settings folder (see hostfs.h). The game's library calls
// them from its host replacements (game/main/lib/sce_hostfs.cpp); each
// result is the call's, negative on failure.
#include "runtime/iop/hostfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"

namespace {

constexpr int FILES = 8;
constexpr u32 NAME_BYTES = 1024;        // longest guest name read
constexpr size_t COMPONENT_MAX = 255;
constexpr u32 READ_MAX = 1u << 20;      // bytes one read gives at most
constexpr u64 FILE_MAX = 4u << 20;      // bytes of a file written at most
constexpr u32 OPEN_READ = 0x001, OPEN_WRITE_NEW = 0x602;  // read only; write only, create, truncate
constexpr const char* TEMP_SUFFIX = ".hostfs-new";

struct HostFile {
    int fd = -1;
    int dir = -1;            // the folder it lies in, beneath hostfs/
    bool writing = false;    // written anew under `temp`
    bool failed = false;     // a write did not go through: the close drops it
    u64 size = 0;
    std::string leaf, temp;
};
HostFile files[FILES];

// Whether the calls found the host files off and said so; the first such
// call of a run says how to turn them on.
std::atomic<bool> off_told{false};

bool enabled() {
    const char* v = std::getenv("QORVEL_HOSTFS");
    return v && std::strcmp(v, "1") == 0;
}

// The host files are off: the first call of the run says so and how to turn
// them on; the calls then fail as the guest's code expects of a missing host.
void tell_off() {
    if (off_told.exchange(true)) return;
    char data[1024];
    platform_data_dir(data, sizeof data);
    rt_log("hostfs",
           "host files are off: every host file call fails, nothing is read or written. Start the program "
           "with QORVEL_HOSTFS=1 to have them in %s/hostfs",
           data);
}

bool reserved(const std::string& comp) {
    std::string base = comp.substr(0, comp.find('.'));
    for (char& ch : base)
        if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
        base[3] <= '9')
        return true;
    return false;
}

bool good_component(const std::string& comp) {
    if (comp.empty() || comp == "." || comp == ".." || comp.size() > COMPONENT_MAX) return false;
    for (unsigned char ch : comp)
        if (ch < 0x20 || ch == 0x7F || std::strchr(":<>\"|?*", ch)) return false;
    // Windows drops a trailing dot or space, so two names would be one file.
    if (comp.back() == '.' || comp.back() == ' ') return false;
    return !reserved(comp);
}

// The guest's name at `addr`, false when it has no terminator in NAME_BYTES.
bool guest_name(u32 addr, std::string* out) {
    out->clear();
    for (u32 i = 0; i < NAME_BYTES; i++) {
        u8* p = rt_guest_range(addr + i, 1);
        if (!p) return false;
        if (*p == 0) return true;
        out->push_back((char)*p);
    }
    return false;
}

HostFile* lookup(s32 fd) {
    if (fd < 1 || fd > FILES) return nullptr;
    HostFile* f = &files[fd - 1];
    return f->fd >= 0 ? f : nullptr;
}

#ifdef __linux__

void split(const std::string& rel, std::string* parent, std::string* leaf) {
    size_t slash = rel.rfind('/');
    *parent = slash == std::string::npos ? "." : rel.substr(0, slash);
    *leaf = slash == std::string::npos ? rel : rel.substr(slash + 1);
}

// Opens `rel` beneath the folder `dir` without following any link.
int beneath(int dir, const char* rel, u64 flags, u64 mode) {
    struct open_how how;
    std::memset(&how, 0, sizeof how);
    how.flags = flags | O_CLOEXEC;
    how.mode = mode;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    for (;;) {
        long fd = syscall(SYS_openat2, dir, rel, &how, sizeof how);
        if (fd >= 0 || errno != EINTR) return (int)fd;
    }
}

// The folder of `rel`'s last component, opened beneath hostfs/; -1 when none.
int open_parent(const std::string& parent) {
    char data[1024];
    platform_data_dir(data, sizeof data);
    std::string root = std::string(data) + "/hostfs";
    if (mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) return -1;
    int rootfd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (rootfd < 0) return -1;
    int dir = beneath(rootfd, parent.c_str(), O_RDONLY | O_DIRECTORY, 0);
    close(rootfd);
    return dir;
}

bool regular(int fd, u64* size) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = (u64)st.st_size;
    return true;
}

// Opens the file of `rel` into `f`; false, with nothing left open, when refused.
bool open_file(const std::string& rel, u32 flags, int slot, HostFile* f) {
    std::string parent, leaf;
    split(rel, &parent, &leaf);
    int dir = open_parent(parent);
    if (dir < 0) return false;
    u64 size = 0;
    int fd = -1;
    if (flags == OPEN_READ) {
        // Non-blocking, so that a pipe planted under the name cannot hang the open.
        // A file of any length opens: its reader takes the first part it
        // asks for. Refusing a long one would leave the reader with nothing
        // of it, and its next write of the name would then replace it.
        fd = beneath(dir, leaf.c_str(), O_RDONLY | O_NONBLOCK, 0);
        if (fd >= 0 && !regular(fd, &size)) {
            close(fd);
            fd = -1;
        }
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        struct stat st;
        bool old_ok = fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
        // One temporary name per descriptor, so that two writes of one file
        // never share it; a name too long for the suffix is not written.
        f->temp = leaf + TEMP_SUFFIX + std::to_string(slot);
        if (old_ok && f->temp.size() <= COMPONENT_MAX)
            fd = beneath(dir, f->temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0644);
        if (fd >= 0 && !regular(fd, &size)) {
            close(fd);
            fd = -1;
        }
        if (fd >= 0) {
            fchmod(fd, 0644);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        }
    }
    if (fd < 0) {
        close(dir);
        return false;
    }
    f->fd = fd;
    f->dir = dir;
    f->writing = flags == OPEN_WRITE_NEW;
    f->failed = false;
    f->size = 0;
    f->leaf = leaf;
    return true;
}

// Ends a file being written: it replaces the old one when complete.
bool finish_write(HostFile* f) {
    bool ok = !f->failed && fsync(f->fd) == 0;
    ok = close(f->fd) == 0 && ok;
    if (ok) ok = renameat(f->dir, f->temp.c_str(), f->dir, f->leaf.c_str()) == 0;
    if (ok) fsync(f->dir);
    else unlinkat(f->dir, f->temp.c_str(), 0);
    return ok;
}

// The file left by an unfinished write is dropped; the old one stays.
void drop_write(HostFile* f) {
    close(f->fd);
    unlinkat(f->dir, f->temp.c_str(), 0);
}

bool remove_file(const std::string& rel) {
    std::string parent, leaf;
    split(rel, &parent, &leaf);
    int dir = open_parent(parent);
    if (dir < 0) return false;
    struct stat st;
    bool ok = fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
              unlinkat(dir, leaf.c_str(), 0) == 0;
    close(dir);
    return ok;
}

#else

// Without openat2 no file can be opened beneath the folder without following
// links, so none is opened at all.
bool open_file(const std::string& rel, u32, int, HostFile*) {
    rt_log("hostfs", "%s: host files need openat2, which this system lacks", rel.c_str());
    return false;
}
bool finish_write(HostFile* f) {
    close(f->fd);
    return false;
}
void drop_write(HostFile* f) { close(f->fd); }
bool remove_file(const std::string& rel) {
    rt_log("hostfs", "%s: host files need openat2, which this system lacks", rel.c_str());
    return false;
}

#endif

// A guest name for a log line: cut short, control bytes as '?'.
std::string shown(const std::string& name) {
    std::string s = name.substr(0, 80);
    for (char& ch : s)
        if ((unsigned char)ch < 0x20 || ch == 0x7F) ch = '?';
    return s;
}

void release(HostFile* f) {
    if (f->dir >= 0) close(f->dir);
    *f = HostFile{};
}

}  // namespace

bool hostfs_path(const char* name, std::string* rel) {
    if (std::strncmp(name, "host", 4) != 0) return false;
    const char* p = name + 4;
    while (*p >= '0' && *p <= '9') p++;
    if (*p != ':') return false;
    std::string path(p + 1);
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    if (path.empty() || path[0] == '/') return false;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string comp = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!good_component(comp)) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    *rel = path;
    return true;
}

void hostfs_reset() {
    off_told = false;
    for (HostFile& f : files) {
        if (f.fd < 0) continue;
        if (f.writing) drop_write(&f);
        else close(f.fd);
        release(&f);
    }
}

// (name, flags) -> descriptor, -1 when off, refused or not opened.
s32 hostfs_open(u32 name, u32 flags) {
    std::string guest, rel;
    if (!enabled()) {
        tell_off();
        return -1;
    }
    if (!guest_name(name, &guest) || !hostfs_path(guest.c_str(), &rel)) {
        rt_log("hostfs", "open of a refused name (%s)", shown(guest).c_str());
        return -1;
    }
    if (flags != OPEN_READ && flags != OPEN_WRITE_NEW) {
        rt_log("hostfs", "%s: open flags %X refused", rel.c_str(), flags);
        return -1;
    }
    for (int i = 0; i < FILES; i++) {
        if (files[i].fd >= 0) continue;
        if (!open_file(rel, flags, i, &files[i])) {
            rt_log("hostfs", "%s: not opened", rel.c_str());
            release(&files[i]);
            return -1;
        }
        return i + 1;
    }
    rt_log("hostfs", "%s: every host file is open", rel.c_str());
    return -1;
}

// (descriptor, buffer, bytes) -> bytes read (at most 1 MiB), -1 on failure.
s32 hostfs_read(s32 fd, u32 buf, s32 n) {
    HostFile* f = lookup(fd);
    if (!f || f->writing || n < 0) return -1;
    u32 want = (u32)n > READ_MAX ? READ_MAX : (u32)n;
    u8* p = rt_guest_range(buf, want);
    if (!p) return -1;
    for (;;) {
        ssize_t got = read(f->fd, p, want);
        if (got < 0 && errno == EINTR) continue;
        return got < 0 ? -1 : (s32)got;
    }
}

// (descriptor, buffer, bytes) -> bytes written, -1 on failure. A write that
// does not go through whole (over 1 MiB at once, past 4 MiB, a host error)
// marks the file failed: its close keeps the old file.
s32 hostfs_write(s32 fd, u32 buf, s32 n) {
    HostFile* f = lookup(fd);
    if (!f || !f->writing) return -1;
    u8* p = n >= 0 && (u32)n <= READ_MAX && f->size + (u32)n <= FILE_MAX ? rt_guest_range(buf, (u32)n) : nullptr;
    if (!p) {
        f->failed = true;
        return -1;
    }
    u32 done = 0;
    while (done < (u32)n) {
        ssize_t put = write(f->fd, p + done, (u32)n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += (u32)put;
    }
    f->size += done;
    if (done != (u32)n) {
        f->failed = true;
        return done == 0 ? -1 : (s32)done;
    }
    return (s32)done;
}

// (descriptor) -> 0, -1 on failure (a file written anew that did not
// replace the old one).
s32 hostfs_close(s32 fd) {
    HostFile* f = lookup(fd);
    if (!f) return -1;
    bool ok = true;
    if (f->writing) ok = finish_write(f);
    else close(f->fd);
    release(f);
    return ok ? 0 : -1;
}

// (name) -> 0 when the regular file was removed, -1 otherwise.
s32 hostfs_remove(u32 name) {
    std::string guest, rel;
    if (!enabled()) {
        tell_off();
        return -1;
    }
    if (!guest_name(name, &guest) || !hostfs_path(guest.c_str(), &rel)) {
        rt_log("hostfs", "remove of a refused name (%s)", shown(guest).c_str());
        return -1;
    }
    return remove_file(rel) ? 0 : -1;
}
