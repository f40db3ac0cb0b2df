// The disc drive: one open disc image, its sector layout, reads of 2048-byte
// user sectors, ISO 9660 path lookup, and the host replacements of the
// console disc library that the game's file system calls.
#include "runtime/iop/cdvd.h"

#include <atomic>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "runtime/ee/cpu.h"

namespace {

struct Layout {
    u32 stride;  // bytes per stored sector
    u32 skip;    // offset of the user data inside a stored sector
    const char* suffix;
};

// Tried in this order; the first whose sector 16 holds a volume descriptor wins.
const Layout layouts[] = {
    {2048, 0, ""},
    {2448, 0, " (2448-byte sectors)"},
    {2352, 16, " (raw sectors)"},
    {2352, 24, " (raw sectors)"},
};

constexpr u32 SECTOR = 2048;
constexpr u32 BOUNCE_SECTORS = 64;

// Guards the image record and makes every multi-sector read one unit.
std::mutex iso_lock;
int iso = -1;           // the open image, -1 for none
u32 stride = 2048;
u32 skip = 0;
u64 iso_sectors = 0;    // whole user sectors the image holds
u64 iso_short = 0;      // bytes the image file lacks of its volume's size

// Touched only by guest code, which runs one guest thread at a time.
s32 last_error = 0;
u8 bounce[BOUNCE_SECTORS * SECTOR];


// Reads exactly `len` bytes at a 64-bit file offset.
bool read_at(int fd, u64 off, u8* buf, size_t len) {
    while (len) {
        ssize_t n = pread(fd, buf, len, (off_t)off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buf += n;
        off += (u64)n;
        len -= (size_t)n;
    }
    return true;
}

// The whole read under the lock; sector numbers and offsets are 64-bit so
// neither a large image nor a guest sector number near 2^32 wraps.
int read_sectors(u64 lsn, u64 count, u8* buf) {
    std::lock_guard<std::mutex> hold(iso_lock);
    if (iso < 0) return -1;
    if (count == 0) return 0;
    if (stride == SECTOR) return read_at(iso, lsn * SECTOR, buf, (size_t)(count * SECTOR)) ? 0 : -1;
    for (u64 i = 0; i < count; i++)
        if (!read_at(iso, (lsn + i) * stride + skip, buf + i * SECTOR, SECTOR)) return -1;
    return 0;
}

// True when sectors [lsn, lsn + count) all lie inside the image.
bool in_image(u64 lsn, u64 count) {
    std::lock_guard<std::mutex> hold(iso_lock);
    return iso >= 0 && lsn <= iso_sectors && count <= iso_sectors - lsn;
}

// Stores host bytes at a guest address: into RAM or the scratchpad, cut at
// their end, and nowhere for any other address.
void store_guest(u32 addr, const u8* src, u32 len) {
    u32 room;
    if (rt_is_ram(addr)) room = RT_RAM_SIZE - (addr & 0x01FFFFFF);
    else if (rt_is_spr(addr)) room = RT_SPR_SIZE - (addr & 0x3FFF);
    else return;
    rt_copy_to_guest(addr, src, std::min(len, room));
}

void set_v0(EeCtx* c, u64 v) { c->r[R_V0].d[0] = v; }

}  // namespace

static std::atomic<int> images_opened{0};
int cdvd_image_number() { return images_opened.load(std::memory_order_acquire); }

int cdvd_open(const char* path) {
    images_opened.fetch_add(1, std::memory_order_acq_rel);
    {
        // One image at a time: a new open forgets the previous one.
        std::lock_guard<std::mutex> hold(iso_lock);
        if (iso >= 0) close(iso);
        iso = -1;
        stride = SECTOR;
        skip = 0;
        iso_sectors = 0;
        iso_short = 0;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    u64 file_size = fstat(fd, &st) == 0 ? (u64)st.st_size : 0;
    for (const Layout& l : layouts) {
        u8 id[6];
        if (!read_at(fd, (u64)l.stride * 16 + l.skip, id, sizeof id)) continue;
        if (id[0] != 1 || std::memcmp(id + 1, "CD001", 5) != 0) continue;
        // The volume's size in sectors (the descriptor's little-endian
        // copy); an image file shorter than that was cut, and its reads past
        // the file's end fail.
        u8 space[4] = {};
        u64 volume_bytes = read_at(fd, (u64)l.stride * 16 + l.skip + 80, space, sizeof space)
                               ? (u64)rt_le32(space) * l.stride
                               : 0;
        u64 missing = volume_bytes > file_size ? volume_bytes - file_size : 0;
        {
            std::lock_guard<std::mutex> hold(iso_lock);
            iso = fd;
            stride = l.stride;
            skip = l.skip;
            iso_sectors = file_size >= (u64)l.skip + SECTOR ? (file_size - l.skip - SECTOR) / l.stride + 1 : 0;
            iso_short = missing;
        }
        rt_log("cdvd", "disc image %s%s", path, l.suffix);
        if (missing)
            rt_log("cdvd", "the disc image is %llu bytes shorter than its volume: is it truncated?",
                   (unsigned long long)missing);
        return 0;
    }
    rt_log("cdvd", "%s: no ISO 9660 volume in it", path);
    close(fd);
    return -1;
}

u64 cdvd_image_short() {
    std::lock_guard<std::mutex> hold(iso_lock);
    return iso_short;
}

int cdvd_past_end(u64 lsn, u64 count) {
    std::lock_guard<std::mutex> hold(iso_lock);
    return iso >= 0 && (lsn > iso_sectors || count > iso_sectors - lsn);
}

static std::atomic<u64> sectors_asked{0};

int cdvd_read(u32 lsn, u32 count, void* buf) {
    sectors_asked.fetch_add(count, std::memory_order_relaxed);
    return read_sectors(lsn, count, (u8*)buf);
}

u64 cdvd_sectors_asked() { return sectors_asked.load(std::memory_order_relaxed); }

int iso_find(const char* path, u32* out_lsn, u32* out_size, u8* rec_time) {
    u8 pvd[SECTOR];
    if (read_sectors(16, 1, pvd) != 0 || std::memcmp(pvd + 1, "CD001", 5) != 0) return 0;
    const u8* root = pvd + 156;
    u32 lsn = rt_le32(root + 2), size = rt_le32(root + 10);
    u8 time[7];
    std::memcpy(time, root + 18, sizeof time);

    char work[256];
    size_t n = 0;
    for (; path[n] && n < sizeof work - 1; n++) {
        char ch = path[n] == '/' ? '\\' : path[n];
        work[n] = (char)std::toupper((unsigned char)ch);
    }
    work[n] = 0;
    if (char* semi = std::strchr(work, ';')) *semi = 0;

    char* p = work;
    for (;;) {
        while (*p == '\\') p++;
        if (!*p) break;
        char* end = p;
        while (*end && *end != '\\') end++;
        size_t clen = (size_t)(end - p);

        // The directory's size comes from the image: reading it must stay
        // inside the image and its buffer size must not wrap.
        u64 sectors = ((u64)size + SECTOR - 1) / SECTOR;
        if (!in_image(lsn, sectors)) return 0;
        std::vector<u8> dir((size_t)size + SECTOR, 0);
        if (read_sectors(lsn, sectors, dir.data()) != 0) return 0;
        bool found = false;
        for (u64 off = 0; off < size;) {
            const u8* rec = dir.data() + off;
            if (rec[0] == 0) {
                off = (off / SECTOR + 1) * SECTOR;
                continue;
            }
            size_t idlen = rec[32];
            const u8* id = rec + 33;
            size_t cut = 0;
            while (cut < idlen && id[cut] != ';') cut++;
            bool same = cut == clen;
            for (size_t i = 0; same && i < cut; i++)
                same = (char)std::toupper(id[i]) == p[i];
            if (same) {
                lsn = rt_le32(rec + 2);
                size = rt_le32(rec + 10);
                std::memcpy(time, rec + 18, sizeof time);
                found = true;
                break;
            }
            off += rec[0];
        }
        if (!found) return 0;
        p = end;
    }
    *out_lsn = lsn;
    *out_size = size;
    if (rec_time) std::memcpy(rec_time, time, sizeof time);
    return 1;
}

int cdvd_find(const char* path, u32* lsn, u32* size) { return iso_find(path, lsn, size, nullptr); }

// ---- Replacements of the console disc library ------------------------------

void hle_sceCdInit(EeCtx* c) {
    rt_log("cdvd", "sceCdInit(%u)", c->r[R_A0].w[0]);
    set_v0(c, 1);
}

void hle_sceCdMmode(EeCtx* c) { set_v0(c, 1); }
void hle_sceCdDiskReady(EeCtx* c) { set_v0(c, 2); }      // drive ready
void hle_sceCdGetDiskType(EeCtx* c) { set_v0(c, 20); }   // a PlayStation 2 DVD
void hle_sceCdGetError(EeCtx* c) { set_v0(c, (u64)(s64)last_error); }
void hle_sceCdBreak(EeCtx* c) { set_v0(c, 1); }
void hle_sceCdSync(EeCtx* c) { set_v0(c, 0); }           // command complete
void hle_sceCdSeek(EeCtx* c) { set_v0(c, 1); }

void hle_sceCdRead(EeCtx* c) {
    u32 lsn = c->r[R_A0].w[0], count = c->r[R_A1].w[0], buf = c->r[R_A2].w[0];
    last_error = 0;
    for (u32 done = 0; done < count;) {
        u32 run = std::min(count - done, BOUNCE_SECTORS);
        u64 first = (u64)lsn + done;
        if (read_sectors(first, run, bounce) != 0) {
            rt_log("cdvd", "read error at sector %llu%s", (unsigned long long)first,
                   cdvd_past_end(first, run) ? ", past the end of the disc image" : "");
            last_error = 50;
            break;
        }
        store_guest(buf + SECTOR * done, bounce, run * SECTOR);
        done += run;
    }
    if (rt_verbose >= 2) rt_log("cdvd", "sceCdRead(%u, %u, %08X)", lsn, count, buf);
    set_v0(c, 1);
}

void hle_sceCdSearchFile(EeCtx* c) {
    u32 rec = c->r[R_A0].w[0], at = c->r[R_A1].w[0];
    char path[256];
    size_t n = 0;
    for (; n < sizeof path - 1; n++) {
        u8 ch = (u8)rd8(c, at + (u32)n);
        if (!ch) break;
        path[n] = (char)ch;
    }
    path[n] = 0;

    u32 lsn = 0, size = 0;
    u8 time[7] = {};
    if (!iso_find(path, &lsn, &size, time)) {
        rt_log("cdvd", "sceCdSearchFile(\"%s\") -> %s lsn %u size %u", path, "NOT FOUND", 0u, 0u);
        set_v0(c, 0);
        return;
    }
    rt_log("cdvd", "sceCdSearchFile(\"%s\") -> %s lsn %u size %u", path, "found", lsn, size);
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    u8 field[16] = {};
    std::memcpy(field, name, std::min<size_t>(std::strlen(name), sizeof field));
    wr32(c, rec + 0, lsn);
    wr32(c, rec + 4, size);
    for (u32 i = 0; i < 16; i++) wr8(c, rec + 8 + i, field[i]);
    wr8(c, rec + 24, time[5]);   // second
    wr8(c, rec + 25, time[4]);   // minute
    wr8(c, rec + 26, time[3]);   // hour
    wr8(c, rec + 27, 0);
    wr8(c, rec + 28, time[2]);   // day
    wr8(c, rec + 29, time[1]);   // month
    wr16(c, rec + 30, 1900u + time[0]);
    set_v0(c, 1);
}

namespace {
std::mutex clock_lock;
bool clock_fixed = false;
CdvdDate clock_date{};

u8 bcd(int v) { return (u8)(((v / 10) % 10) << 4 | (v % 10)); }

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

bool cdvd_clock_fix(const CdvdDate* date) {
    if (date) {
        static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const CdvdDate& d = *date;
        if (d.year < 1900 || d.month < 1 || d.month > 12 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
            d.minute > 59 || d.second < 0 || d.second > 59)
            return false;
        const int days = DAYS[d.month - 1] + (d.month == 2 && leap(d.year) ? 1 : 0);
        if (d.day < 1 || d.day > days) return false;
    }
    std::lock_guard<std::mutex> hold(clock_lock);
    clock_fixed = date != nullptr;
    if (date) clock_date = *date;
    return true;
}

void cdvd_clock(u8 rec[8]) {
    CdvdDate d;
    {
        std::lock_guard<std::mutex> hold(clock_lock);
        d = clock_date;
        if (!clock_fixed) {
            std::time_t now = std::time(nullptr);
            std::tm t{};
            localtime_r(&now, &t);
            d = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec};
        }
    }
    const u8 bytes[8] = {0, bcd(d.second), bcd(d.minute), bcd(d.hour), 0, bcd(d.day), bcd(d.month), bcd(d.year % 100)};
    std::memcpy(rec, bytes, sizeof bytes);
}
