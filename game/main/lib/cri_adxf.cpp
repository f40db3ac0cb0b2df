// Our ADX layer's set-up calls and its AFS side: partitions loaded from the
// disc image (the archive found through the ISO 9660 tree, its table of
// contents read and checked against the archive's size), AFS file handles
// and non-blocking sector reads into guest memory, carried out by the
// server.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/main/lib/cri_adx.h"
#include "game/main/lib/cri_adx_internal.h"
#include "runtime/iop/cdvd.h"

namespace {

constexpr u32 SECTOR = 2048;
// Sectors one server run reads for one file (1 MiB): a long read spreads
// over frames without holding one up for long.
constexpr u32 SECTORS_PER_RUN = 512;

struct Partition {
    s32 state = ADXF_PT_NONE;
    std::string name;
    u32 info = 0;  // guest address of the information area
    u32 lsn = 0;   // the archive's first sector
    std::vector<AfsEntry> entries;
};

struct File {
    bool used = false;
    u32 lsn = 0, sectors = 0;  // the entry on the disc
    u32 pos = 0;               // the next sector of the entry to read
    s32 state = ADXF_STAT_STOP;
    u32 buf = 0, left = 0;     // the running read
    u32 bytes = 0;             // the entry's size in bytes
};

Partition partitions[ADXF_MAX_PARTITIONS];
File files[ADXF_MAX_FILES];
u64 sectors_read = 0;
u32 fail_reads = 0;
// The first sector of the last failed read: the game's disc layer tries a
// failed read again every frame, and the log names each failure once.
s64 failed_at = -1;

File* file_of(u32 h) { return h >= 1 && h <= ADXF_MAX_FILES && files[h - 1].used ? &files[h - 1] : nullptr; }

std::string guest_string(EeCtx* c, u32 at, size_t max = 255) {
    std::string s;
    for (size_t i = 0; i < max && rt_ptr(at + (u32)i); i++) {
        char ch = (char)ld<u8>(c, at + (u32)i);
        if (!ch) break;
        s += ch;
    }
    return s;
}

// A guest RAM range as one host pointer, or null when it is not all RAM.
u8* ram_range(u32 at, u64 bytes) {
    if (bytes == 0) return rt_ptr(at);
    u64 last = (u64)at + bytes - 1;
    if (last > 0xFFFFFFFFu) return nullptr;
    u8 *p = rt_ptr(at), *q = rt_ptr((u32)last);
    return p && q && (u64)(q - p) == bytes - 1 ? p : nullptr;
}

void load_partition(EeCtx* c, u32 pt) {
    Partition& p = partitions[pt];
    u32 lsn = 0, size = 0;
    if (!cdvd_find(p.name.c_str(), &lsn, &size) || size < 8) {
        rt_log("adx", "AFS archive %s not found on the disc", p.name.c_str());
        p.state = ADXF_PT_ERROR;
        return;
    }
    u8 head[SECTOR];
    if (cdvd_read(lsn, 1, head) != 0) {
        p.state = ADXF_PT_ERROR;
        return;
    }
    u32 count = std::memcmp(head, "AFS\0", 4) == 0 ? (u32)head[4] | (u32)head[5] << 8 | (u32)head[6] << 16 |
                                                           (u32)head[7] << 24
                                                     : 0xFFFFFFFFu;
    if (count > ADXF_PTINFO_MAX_FILES) {
        rt_log("adx", "AFS archive %s: not an archive this layer reads", p.name.c_str());
        p.state = ADXF_PT_ERROR;
        return;
    }
    u64 toc_bytes = 8 + (u64)count * 8;
    u32 toc_sectors = (u32)((toc_bytes + SECTOR - 1) / SECTOR);
    std::vector<u8> toc((size_t)toc_sectors * SECTOR);
    if (toc_bytes > size || cdvd_read(lsn, toc_sectors, toc.data()) != 0) {
        rt_log("adx", "AFS archive %s: table of contents beyond the archive", p.name.c_str());
        p.state = ADXF_PT_ERROR;
        return;
    }
    u32 dropped = 0;
    if (!afs_parse_toc(toc.data(), toc.size(), size, ADXF_PTINFO_MAX_FILES, &p.entries, &dropped)) {
        p.state = ADXF_PT_ERROR;
        return;
    }
    if (dropped) rt_log("adx", "AFS archive %s: %u entries outside the archive dropped", p.name.c_str(), dropped);
    p.lsn = lsn;
    // The information area: what the callers read (the count at +8, the
    // sector counts from +282), and the archive's place for the curious.
    st<u32>(c, p.info + 0, 0x50534641);  // "AFSP"
    st<u32>(c, p.info + 4, lsn);
    st<u32>(c, p.info + ADXF_PTINFO_COUNT, count);
    for (u32 i = 0; i < count; i++) {
        const AfsEntry& e = p.entries[i];
        st<u16>(c, p.info + ADXF_PTINFO_SECTORS + 2 * i, e.ok ? (e.size + SECTOR - 1) / SECTOR : 0);
    }
    p.state = ADXF_PT_LOADED;
}

}  // namespace

// ---- Set-up: the values are taken and kept; nothing here needs them ------------

static u32 debug_level = 0;
void ADXPS2_SetupDvdFs(EeCtx* c) { ret(c, 0); }
void ADXPS2_LoadFcacheDvd(EeCtx* c) { ret(c, 0); }
void ADXPS2_SetOutputDebugLevel(EeCtx* c) { debug_level = arg(c, 0); }
void ADXM_SetupThrd(EeCtx* c) { ret(c, 0); }
void ADXPS2_SetupVoice(EeCtx* c) {
    adxv_setup(c);
    ret(c, 0);
}

// ---- Partitions ----------------------------------------------------------------

void ADXF_LoadPartitionNw(EeCtx* c) {
    u32 pt = arg(c, 0), name = arg(c, 1), info = arg(c, 3);
    if (pt >= ADXF_MAX_PARTITIONS || !ram_range(info, ADXF_PTINFO_SIZE) || !rt_ptr(name)) {
        rt_log("adx", "ADXF_LoadPartitionNw(%u, %08X, %08X) refused", pt, name, info);
        return ret(c, -1);
    }
    Partition& p = partitions[pt];
    p = Partition{};
    p.name = guest_string(c, name);
    p.info = info;
    p.state = ADXF_PT_LOADING;
    ret(c, 0);
}

void ADXF_GetPtStat(EeCtx* c) {
    u32 pt = arg(c, 0);
    ret(c, pt < ADXF_MAX_PARTITIONS ? partitions[pt].state : ADXF_PT_NONE);
}

bool adxf_entry(u32 pt, u32 fid, u32* lsn, u32* bytes) {
    if (pt >= ADXF_MAX_PARTITIONS || partitions[pt].state != ADXF_PT_LOADED) return false;
    const Partition& p = partitions[pt];
    if (fid >= p.entries.size() || !p.entries[fid].ok) return false;
    *lsn = p.lsn + p.entries[fid].offset / SECTOR;
    *bytes = p.entries[fid].size;
    return true;
}

// ---- Files -----------------------------------------------------------------------

void ADXF_OpenAfs(EeCtx* c) {
    u32 pt = arg(c, 0), fid = arg(c, 1), lsn = 0, bytes = 0;
    if (!adxf_entry(pt, fid, &lsn, &bytes)) return ret(c, 0u);
    for (u32 i = 0; i < ADXF_MAX_FILES; i++) {
        if (files[i].used) continue;
        files[i] = File{true, lsn, (bytes + SECTOR - 1) / SECTOR, 0, ADXF_STAT_STOP, 0, 0, bytes};
        return ret(c, i + 1);
    }
    rt_log("adx", "ADXF_OpenAfs: all %u file handles in use", ADXF_MAX_FILES);
    ret(c, 0u);
}

void ADXF_ReadNw(EeCtx* c) {
    u32 h = arg(c, 0), n = arg(c, 1), buf = arg(c, 2);
    File* f = file_of(h);
    if (!f || f->state == ADXF_STAT_READING || (s32)n < 0) return ret(c, -1);
    n = std::min(n, f->sectors - f->pos);
    if (!ram_range(buf, (u64)n * SECTOR)) {
        rt_log("adx", "ADXF_ReadNw: buffer %08X (%u sectors) is not guest memory", buf, n);
        f->state = ADXF_STAT_ERROR;
        return ret(c, -1);
    }
    f->buf = buf;
    f->left = n;
    f->state = n ? ADXF_STAT_READING : ADXF_STAT_READEND;
    ret(c, n);
}

void ADXF_GetFsizeByte(EeCtx* c) {
    File* f = file_of(arg(c, 0));
    ret(c, f ? f->bytes : 0u);
}

void ADXF_GetStat(EeCtx* c) {
    File* f = file_of(arg(c, 0));
    ret(c, f ? f->state : ADXF_STAT_STOP);
}

void ADXF_StopNw(EeCtx* c) {
    if (File* f = file_of(arg(c, 0))) {
        f->left = 0;
        f->state = ADXF_STAT_STOP;
    }
}

void ADXF_Close(EeCtx* c) {
    if (File* f = file_of(arg(c, 0))) *f = File{};
}

// The AFS side of a server run: partitions waiting to load, then reads.
void adxf_server(EeCtx* c) {
    for (u32 i = 0; i < ADXF_MAX_PARTITIONS; i++)
        if (partitions[i].state == ADXF_PT_LOADING) load_partition(c, i);
    for (File& f : files) {
        if (!f.used || f.state != ADXF_STAT_READING) continue;
        u32 run = std::min(f.left, SECTORS_PER_RUN);
        u8* dst = ram_range(f.buf, (u64)run * SECTOR);
        u64 first = (u64)f.lsn + f.pos;
        if (!dst || fail_reads || first > 0xFFFFFFFFu || cdvd_read((u32)first, run, dst) != 0) {
            if (fail_reads) fail_reads--;
            if ((s64)first != failed_at) {
                failed_at = (s64)first;
                rt_log("adx", "read error at sector %llu (%u sectors)%s", (unsigned long long)first, run,
                       cdvd_past_end(first, run) ? ", past the end of the disc image" : "");
            }
            f.state = ADXF_STAT_ERROR;
            continue;
        }
        if ((s64)first == failed_at) failed_at = -1;
        sectors_read += run;
        f.pos += run;
        f.buf += run * SECTOR;
        f.left -= run;
        if (f.left == 0) f.state = ADXF_STAT_READEND;
    }
}

void adxf_reset() {
    adxv_reset();
    for (Partition& p : partitions) p = Partition{};
    for (File& f : files) f = File{};
    debug_level = 0;
    fail_reads = 0;
    failed_at = -1;
}

void cri_adx_fail_reads(u32 n) { fail_reads = n; }

u64 cri_adx_sectors_read() { return sectors_read; }
void adx_count_sectors(u64 n) { sectors_read += n; }
