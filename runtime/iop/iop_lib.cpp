// The IOP's resident libraries for the interpreted sound modules. Every
// module-supplied address is taken modulo 8 MiB and every copy is cut where
// IOP memory ends, so nothing a module passes reaches outside it.
#include "runtime/iop/iop_lib.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "runtime/iop/spu2.h"

namespace {

struct Block {
    u32 addr, size;
    s32 used;
};
Block blocks[IOP_MAX_BLOCKS];
int nblocks = 0;

struct File {
    s32 in_use;
    u32 sector, size, pos;
};
File files[IOP_MAX_FILES];

u8 rd8(u32 a) { return iop_ram[a & IOP_RAM_MASK]; }
u16 rd16(u32 a) { return (u16)(rd8(a) | rd8(a + 1) << 8); }
u32 rd32(u32 a) { return (u32)rd16(a) | (u32)rd16(a + 2) << 16; }
void wr32(u32 a, u32 v) {
    for (int i = 0; i < 4; i++) iop_ram[(a + i) & IOP_RAM_MASK] = (u8)(v >> (8 * i));
}
// Copies a module's text of at most `max` characters into `out` (max + 1).
void rd_text(u32 a, char* out, int max) {
    int n = 0;
    for (; n < max; n++) {
        char ch = (char)rd8(a + n);
        if (!ch) break;
        out[n] = ch;
    }
    out[n] = 0;
}
// The bytes of a copy of `len` at `addr` that stay inside IOP memory.
u32 iop_span(u32 addr, u32 len) {
    addr &= IOP_RAM_MASK;
    return len > IOP_RAM_SIZE - addr ? IOP_RAM_SIZE - addr : len;
}

File* file_of(s32 fd) {
    if (fd < 3 || fd >= 3 + IOP_MAX_FILES || !files[fd - 3].in_use) return nullptr;
    return &files[fd - 3];
}

}  // namespace

// ---- Module memory ----

void iop_lib_reset() {
    nblocks = 0;
    std::memset(files, 0, sizeof files);
}

u32 iop_alloc(u32 size) {
    if (nblocks == 0) {
        blocks[0] = {IOP_MODULE_MEM, IOP_MODULE_MEM_END - IOP_MODULE_MEM, 0};
        nblocks = 1;
    }
    // A request for nothing still takes a block of its own, so that no two
    // live blocks share an address.
    const u32 want = size == 0 ? 256 : size > 0xFFFFFF00u ? 0xFFFFFF00u : (size + 255) & ~255u;
    for (int i = 0; i < nblocks; i++) {
        Block& b = blocks[i];
        if (b.used || b.size < want) continue;
        if (b.size > want && nblocks < IOP_MAX_BLOCKS) {
            std::memmove(&blocks[i + 2], &blocks[i + 1], sizeof(Block) * (nblocks - i - 1));
            blocks[i + 1] = {b.addr + want, b.size - want, 0};
            nblocks++;
            b.size = want;
        }
        b.used = 1;
        std::memset(iop_ram + b.addr, 0, b.size);
        return b.addr;
    }
    rt_log("iop", "AllocSysMemory(%u): out of memory", want);
    return 0;
}

void iop_free(u32 addr) {
    for (int i = 0; i < nblocks; i++) {
        if (blocks[i].addr != addr || !blocks[i].used) continue;
        blocks[i].used = 0;
        if (i + 1 < nblocks && !blocks[i + 1].used) {
            blocks[i].size += blocks[i + 1].size;
            std::memmove(&blocks[i + 1], &blocks[i + 2], sizeof(Block) * (nblocks - i - 2));
            nblocks--;
        }
        if (i > 0 && !blocks[i - 1].used) {
            blocks[i - 1].size += blocks[i].size;
            std::memmove(&blocks[i], &blocks[i + 1], sizeof(Block) * (nblocks - i - 1));
            nblocks--;
        }
        return;
    }
}

u32 iop_max_free() {
    u32 best = 0;
    for (int i = 0; i < nblocks; i++)
        if (!blocks[i].used && blocks[i].size > best) best = blocks[i].size;
    return best;
}

// ---- Console output ----

int iop_lib_format(u32 fmt, u32 (*arg)(void* user, int index), void* user, char* out, int cap) {
    constexpr int MAX = 447;
    const int limit = cap - 1 < MAX ? cap - 1 : MAX;
    int n = 0, next_arg = 1;
    auto put = [&](const char* s, int len) {
        for (int i = 0; i < len && n < limit; i++) out[n++] = s[i];
    };
    for (u32 p = fmt; n < limit;) {
        char ch = (char)rd8(p++);
        if (!ch) break;
        if (ch != '%') {
            put(&ch, 1);
            continue;
        }
        // The modifiers: up to 12 of "-+ #0123456789.l", then the conversion.
        char mods[16];
        int ns = 0;
        const u32 mods_at = p - 1;
        while (ns < 12) {
            char f = (char)rd8(p);
            if (!f || !std::strchr("-+ #0123456789.l", f)) break;
            p++;
            if (f != 'l') mods[ns++] = f;
        }
        mods[ns] = 0;
        const char conv = (char)rd8(p);
        if (!conv) {
            put("%", 1);
            put(mods, ns);
            break;
        }
        p++;
        // Flags, then a width and a precision as plain numbers, and nothing else.
        int i = 0;
        while (i < ns && std::strchr("-+ #0", mods[i])) i++;
        int width = -1, prec = -1;
        while (i < ns && mods[i] >= '0' && mods[i] <= '9' && width <= MAX)
            width = (width < 0 ? 0 : width * 10) + (mods[i++] - '0');
        if (i < ns && mods[i] == '.') {
            i++;
            prec = 0;
            while (i < ns && mods[i] >= '0' && mods[i] <= '9' && prec <= MAX) prec = prec * 10 + (mods[i++] - '0');
        }
        const bool served = i == ns && width <= MAX && prec <= MAX && std::strchr("diuoxXcsp%", conv);
        if (!served) {
            // Copied as the module wrote it.
            for (u32 q = mods_at; q < p && n < limit; q++) {
                char c = (char)rd8(q);
                put(&c, 1);
            }
            continue;
        }
        if (conv == '%') {
            put("%", 1);
            continue;
        }
        // A format of our own making from the checked modifiers, for one value.
        char f[32];
        int nf = 0;
        f[nf++] = '%';
        for (int j = 0; j < ns && std::strchr("-+ #0", mods[j]); j++) f[nf++] = mods[j];
        if (width >= 0) nf += std::snprintf(f + nf, sizeof f - nf, "%d", width);
        if (prec >= 0) nf += std::snprintf(f + nf, sizeof f - nf, ".%d", prec);
        f[nf++] = conv == 'p' ? 'x' : conv;
        f[nf] = 0;
        const u32 v = arg(user, next_arg++);
        char text_out[512];
        int len;
        if (conv == 's') {
            char text[128];
            rd_text(v, text, 127);
            len = std::snprintf(text_out, sizeof text_out, f, text);
        } else if (conv == 'd' || conv == 'i' || conv == 'c') {
            len = std::snprintf(text_out, sizeof text_out, f, (int)v);
        } else {
            len = std::snprintf(text_out, sizeof text_out, f, (unsigned)v);
        }
        if (len > (int)sizeof text_out - 1) len = (int)sizeof text_out - 1;
        if (len > 0) put(text_out, len);
    }
    out[n] = 0;
    return n;
}

void iop_lib_printf(u32 fmt, u32 (*arg)(void* user, int index), void* user) {
    char text[448];
    int n = iop_lib_format(fmt, arg, user, text, sizeof text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = 0;
    if (n > 0) rt_log("iop-tty", "%s", text);
}

// ---- C-library helpers ----

u32 iop_lib_ctype(u32 ch) {
    const u32 c = ch & 0xFF;
    if (c >= 128) return 0;
    u32 r = 0;
    if (c >= 'A' && c <= 'Z') r |= 0x01;
    if (c >= 'a' && c <= 'z') r |= 0x02;
    if (c >= '0' && c <= '9') r |= 0x04;
    if ((c >= 9 && c <= 13) || c == 32) r |= 0x08;
    if (c >= 33 && c <= 126 && !(r & 0x07)) r |= 0x10;
    if (c <= 31 || c == 127) r |= 0x20;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) r |= 0x40;
    return r;
}

s32 iop_lib_strncmp(u32 a, u32 b, u32 n) {
    for (u32 i = 0; i < n; i++) {
        const u8 x = rd8(a + i), y = rd8(b + i);
        if (x != y) return (s32)x - (s32)y;
        if (!x) break;
    }
    return 0;
}

s32 iop_lib_strtol(u32 text, u32 end_addr, s32 base) {
    char buf[64];
    rd_text(text, buf, 63);
    // A base the standard does not know converts nothing (the host leaves
    // its end pointer undefined for it).
    if (base < 0 || base == 1 || base > 36) {
        if (end_addr) wr32(end_addr, text);
        return 0;
    }
    char* end = buf;
    long v = std::strtol(buf, &end, base);
    // The IOP's long has 32 bits.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    if (end_addr) wr32(end_addr, text + (u32)(end - buf));
    return (s32)v;
}

// ---- Disc files ----

s32 iop_lib_open(u32 path) {
    char name[256];
    rd_text(path, name, 255);
    if (std::strncmp(name, "cdrom", 5) == 0) {
        const char* colon = std::strchr(name, ':');
        const char* iso = colon ? colon + 1 : name;
        u32 lsn = 0, size = 0;
        if (cdvd_find(iso, &lsn, &size)) {
            for (int i = 0; i < IOP_MAX_FILES; i++) {
                if (files[i].in_use) continue;
                files[i] = {1, lsn, size, 0};
                rt_log("iop", "open(%s) -> %d", name, i + 3);
                return i + 3;
            }
            return -24;
        }
    }
    rt_log("iop", "open(%s): not found", name);
    return -2;
}

s32 iop_lib_close(s32 fd) {
    if (File* f = file_of(fd)) f->in_use = 0;
    return 0;
}

s32 iop_lib_lseek(s32 fd, s32 offset, s32 whence) {
    File* f = file_of(fd);
    if (!f) return -9;
    if (whence == 0) f->pos = (u32)offset;
    else if (whence == 1) f->pos += (u32)offset;
    else f->pos = f->size + (u32)offset;
    return (s32)f->pos;
}

s32 iop_lib_read(s32 fd, u32 addr, u32 count) {
    File* f = file_of(fd);
    if (!f) return -9;
    if (f->pos >= f->size) return 0;
    u32 n = count < f->size - f->pos ? count : f->size - f->pos;
    n = iop_span(addr, n);
    if (n == 0) return 0;
    const u32 first = f->pos / 2048, last = (f->pos + n - 1) / 2048;
    std::vector<u8> sectors((size_t)(last - first + 1) * 2048);
    if (cdvd_read(f->sector + first, last - first + 1, sectors.data()) != 0) return -5;
    std::memcpy(iop_ram + (addr & IOP_RAM_MASK), sectors.data() + f->pos % 2048, n);
    f->pos += n;
    return (s32)n;
}

// The disc driver's error code of the last sector read: 0, or 50 (a read
// error) until the next read.
static std::atomic<u32> cd_error{0};

u32 iop_lib_cd_read(u32 sector, u32 count, u32 addr) {
    const u32 fits = iop_span(addr, IOP_RAM_SIZE) / 2048;
    const u32 n = count < fits ? count : fits;
    std::vector<u8> data((size_t)n * 2048);
    const bool ok = n == 0 || cdvd_read(sector, n, data.data()) == 0;
    if (ok) std::memcpy(iop_ram + (addr & IOP_RAM_MASK), data.data(), data.size());
    cd_error.store(ok ? 0 : 50);
    if (!ok)
        rt_log("iop", "sceCdRead: read error at sector %u (%u sectors)%s", sector, n,
               cdvd_past_end(sector, n) ? ", past the end of the disc image" : "");
    else if (rt_verbose > 1)
        rt_log("iop", "sceCdRead(%u, %u, %08X)", sector, count, addr);
    return 1;
}

u32 iop_lib_cd_error() { return cd_error.load(); }

// ---- The sound library ----

u32 iop_lib_note2pitch(u32 centre_note, u32 centre_fine, u32 note, u32 fine) {
    const double semis = (double)(u16)note - (double)(u16)centre_note +
                         ((double)(s16)(u16)fine - (double)(u16)centre_fine) / 128.0;
    const double pitch = 4096.0 * std::exp2(semis / 12.0);
    if (pitch > 16383.0) return 0x3FFF;
    return (u32)std::lround(pitch);
}

u32 iop_lib_pitch2note(u32 centre_note, u32 centre_fine, u32 pitch) {
    if (pitch == 0) return 0;
    double x = (double)(u16)centre_note + 12.0 * std::log2((double)pitch / 4096.0) + (double)(u16)centre_fine / 128.0;
    if (x < 0) x = 0;
    const double whole = std::floor(x);
    return (u32)whole * 256 + (u32)((x - whole) * 128.0);
}

namespace {

u32 batch_one(u32 fn, u32 entry, u32 value) {
    switch (fn) {
    case 1: spu2_set_param(entry, value); return 0;
    case 2: spu2_set_switch(entry, value); return 0;
    case 3: spu2_set_addr(entry, value); return 0;
    case 4: spu2_set_core_attr(entry, value); return 0;
    case 5: wr32(value, entry); return 0;
    case 7: return value;
    case 17: return spu2_get_param(entry);
    case 18: return spu2_get_switch(entry);
    case 19: return spu2_get_addr(entry);
    case 20: return spu2_get_core_attr(entry);
    }
    return 0;
}

}  // namespace

u32 iop_lib_proc_batch(u32 batch, u32 results, u32 count) {
    for (u32 i = 0; i < count; i++) {
        const u32 cmd = batch + 8 * i;
        const u32 r = batch_one(rd16(cmd), rd16(cmd + 2), rd32(cmd + 4));
        if (results) wr32(results + 4 * i, r);
    }
    return count;
}

u32 iop_lib_proc_batch_ex(u32 batch, u32 results, u32 count, u32 mask) {
    u32 nres = 0;
    auto store = [&](u32 r) {
        if (results) wr32(results + 4 * nres, r);
        nres++;
    };
    for (u32 i = 0; i < count; i++) {
        const u32 cmd = batch + 8 * i;
        const u32 fn = rd16(cmd), entry = rd16(cmd + 2), value = rd32(cmd + 4);
        const bool per_voice = (fn == 1 || fn == 3 || fn == 17 || fn == 19) && (entry & 0x3E) == 0x3E;
        if (!per_voice) {
            store(batch_one(fn, entry, value));
            continue;
        }
        for (u32 v = 0; v < 24; v++)
            if ((mask >> v) & 1) store(batch_one(fn, (entry & ~0x3Eu) | v << 1, value));
    }
    return nres;
}

u32 iop_lib_voice_trans(u32 channel, u32 mode, u32 iop_addr, u32 spu_addr, u32 size) {
    if (rt_verbose > 1)
        rt_log("iop", "VoiceTrans ch %u mode %X iop %08X spu %06X size %X", channel, mode, iop_addr, spu_addr, size);
    const u32 m = mode % 4;
    if (m == 2) return size;
    u32 n = size;
    if (m != 3) {
        // The copy stays inside IOP memory and covers sound memory at most once.
        n = iop_span(iop_addr, size);
        if (n > SPU2_RAM_SIZE) n = SPU2_RAM_SIZE;
        if (m == 0) spu2_write_ram(spu_addr, iop_ram + (iop_addr & IOP_RAM_MASK), n);
        else spu2_read_ram(spu_addr, iop_ram + (iop_addr & IOP_RAM_MASK), n);
    }
    iop_lle_trans_done((int)(channel % 2));
    return n;
}

void iop_lib_set_effect_attr(u32 core, u32 attr) {
    const u32 mode = rd32(attr + 4);
    const s16 depth_l = (s16)rd16(attr + 8), depth_r = (s16)rd16(attr + 10);
    const s32 delay = (s32)rd32(attr + 12), feedback = (s32)rd32(attr + 16);
    rt_log("iop", "SetEffectAttr core %u: mode %u depth %d/%d delay %d feedback %d", core, mode, depth_l, depth_r,
           delay, feedback);
    spu2_set_effect(core % 2, mode, depth_l, depth_r, delay, feedback);
}
