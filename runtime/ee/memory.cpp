// Guest memory: RAM and scratchpad, the slow and unaligned access routines,
// the console's division rules, three multimedia helpers and the ELF loader.
#include "runtime/ee/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/ee/cpu.h"
#include "runtime/dma/dmac.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/platform.h"
#include "runtime/ee/timers.h"

u8* rt_ram = nullptr;
alignas(64) u8 rt_spr[RT_SPR_SIZE + RT_MEM_SLACK];

bool memory_init() {
    if (rt_ram) {
        std::memset(rt_ram, 0, RT_RAM_SIZE + RT_MEM_SLACK);
        return true;
    }
    rt_ram = (u8*)platform_aligned_alloc(64, RT_RAM_SIZE + RT_MEM_SLACK);
    if (!rt_ram) return false;
    std::memset(rt_ram, 0, RT_RAM_SIZE + RT_MEM_SLACK);
    return true;
}

// ---- Unaligned loads and stores ---------------------------------------------
// The aligned word or doubleword is read with one 4-byte access (two for a
// doubleword, low address first) and written back with one access of the
// form's width, through the ordinary routines so registers are reached too.

static inline u64& low64(EeCtx* c, int reg) { return c->r[reg].d[0]; }

void lwl(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 3) * 8;
    u32 w = rd32(c, a & ~3u);
    u32 low = (u32)low64(c, reg);
    low = (low & (0x00FFFFFFu >> s)) | (w << (24 - s));
    low64(c, reg) = (u64)(s64)(s32)low;
}

void lwr(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 3) * 8;
    u32 w = rd32(c, a & ~3u);
    if (s == 0) {
        low64(c, reg) = (u64)(s64)(s32)w;
        return;
    }
    u32 low = (u32)low64(c, reg);
    low = (low & (0xFFFFFF00u << (24 - s))) | (w >> s);
    low64(c, reg) = (low64(c, reg) & 0xFFFFFFFF00000000ull) | low;
}

void swl(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 3) * 8;
    u32 aa = a & ~3u;
    u32 w = rd32(c, aa);
    u32 low = (u32)low64(c, reg);
    w = (low >> (24 - s)) | (w & (0xFFFFFF00u << s));
    wr32(c, aa, w);
}

void swr(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 3) * 8;
    u32 aa = a & ~3u;
    u32 w = rd32(c, aa);
    u32 low = (u32)low64(c, reg);
    w = (low << s) | (s == 0 ? 0 : (w & (0x00FFFFFFu >> (24 - s))));
    wr32(c, aa, w);
}

static constexpr u64 L56 = 0x00FFFFFFFFFFFFFFull;
static constexpr u64 H56 = 0xFFFFFFFFFFFFFF00ull;

void ldl(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 7) * 8;
    u64 d = rd64(c, a & ~7u);
    low64(c, reg) = (low64(c, reg) & (L56 >> s)) | (d << (56 - s));
}

void ldr(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 7) * 8;
    u64 d = rd64(c, a & ~7u);
    low64(c, reg) = (s == 0 ? 0 : (low64(c, reg) & (H56 << (56 - s)))) | (d >> s);
}

void sdl(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 7) * 8;
    u32 aa = a & ~7u;
    u64 d = rd64(c, aa);
    d = (low64(c, reg) >> (56 - s)) | (d & (H56 << s));
    wr64(c, aa, d);
}

void sdr(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 7) * 8;
    u32 aa = a & ~7u;
    u64 d = rd64(c, aa);
    d = (low64(c, reg) << s) | (s == 0 ? 0 : (d & (L56 >> (56 - s))));
    wr64(c, aa, d);
}

// ---- Multimedia helpers -------------------------------------------------------

void mmi_padduw(EeCtx* c, int rd, int rs, int rt) {
    u128 r;
    for (int i = 0; i < 4; i++) {
        u64 s = (u64)c->r[rs].w[i] + c->r[rt].w[i];
        r.w[i] = s > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)s;
    }
    c->r[rd] = r;
}

void mmi_paddsh(EeCtx* c, int rd, int rs, int rt) {
    u128 r;
    for (int i = 0; i < 8; i++) {
        s32 s = (s32)c->r[rs].sh[i] + c->r[rt].sh[i];
        r.sh[i] = (s16)(s > 0x7FFF ? 0x7FFF : s < -0x8000 ? -0x8000 : s);
    }
    c->r[rd] = r;
}

void mmi_ppacb(EeCtx* c, int rd, int rs, int rt) {
    u128 r;
    for (int i = 0; i < 8; i++) {
        r.b[i] = c->r[rt].b[2 * i];
        r.b[8 + i] = c->r[rs].b[2 * i];
    }
    c->r[rd] = r;
}

// ---- Bulk access for host code ------------------------------------------------

bool rt_copy_from_guest(void* dst, u32 addr, u32 len) {
    u8* p = rt_guest_range(addr, len);
    if (!p) return false;
    if (len) std::memcpy(dst, p, len);
    return true;
}

bool rt_copy_to_guest(u32 addr, const void* src, u32 len) {
    u8* p = rt_guest_range(addr, len);
    if (!p) return false;
    if (len) std::memcpy(p, src, len);
    return true;
}

bool rt_fill_guest(u32 addr, u8 value, u32 len) {
    u8* p = rt_guest_range(addr, len);
    if (!p) return false;
    if (len) std::memset(p, value, len);
    return true;
}

// ---- ELF loading --------------------------------------------------------------


int memory_load_elf(const char* path, u32* out_entry) {
    if (!rt_ram) return -1;
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    int result = -1;
    u8 h[52];
    if (std::fread(h, 1, sizeof h, f) == sizeof h && rt_le32(h) == 0x464C457Fu) {
        u32 e_entry = rt_le32(h + 24);
        u32 e_phoff = rt_le32(h + 28);
        u16 e_phentsize = rt_le16(h + 42);
        u16 e_phnum = rt_le16(h + 44);
        result = 0;
        for (u32 i = 0; i < e_phnum && result == 0; i++) {
            u8 ph[32];
            u64 at = (u64)e_phoff + (u64)i * e_phentsize;
            if (at > 0x7FFFFFFF || std::fseek(f, (long)at, SEEK_SET) != 0 ||
                std::fread(ph, 1, sizeof ph, f) != sizeof ph)
                break;  // a short program header ends the walk
            u32 p_type = rt_le32(ph), p_offset = rt_le32(ph + 4), p_vaddr = rt_le32(ph + 8);
            u32 p_filesz = rt_le32(ph + 16), p_memsz = rt_le32(ph + 20);
            if (p_type != 1) continue;
            // A segment must fit RAM, and its file part must fit the segment:
            // a larger p_filesz would write past what was checked.
            if ((u64)p_vaddr + p_memsz > RT_RAM_SIZE || p_filesz > p_memsz) {
                result = -1;
                break;
            }
            std::memset(rt_ram + p_vaddr, 0, p_memsz);
            if (p_filesz && (std::fseek(f, (long)p_offset, SEEK_SET) != 0 ||
                             std::fread(rt_ram + p_vaddr, 1, p_filesz, f) != p_filesz))
                result = -1;
        }
        if (result == 0 && out_entry) *out_entry = e_entry;
    }
    std::fclose(f);
    return result;
}

// ---- Hardware-register dispatch -----------------------------------------------
// Every access outside RAM and the scratchpad. The DMA controller's registers
// go to it, the timers are computed, three status registers are synthesised
// from the GS worker's state, and everything else in the EE register area and
// the GS privileged registers lives in a plain byte image, with the first
// read and first write of each register word logged.

constexpr u32 IO_EE_BASE = 0x10000000, IO_EE_SIZE = 0x10000;
constexpr u32 IO_GS_BASE = 0x12000000, IO_GS_SIZE = 0x2000;
constexpr u32 DMAC_REGS_BEGIN = 0x10008000, DMAC_REGS_END = 0x1000F000;
constexpr u32 VIF1_FIFO = 0x10005000;
constexpr u32 VIF0_STAT = 0x10003800, VIF1_STAT = 0x10003C00, GIF_STAT = 0x10003020;
constexpr u32 GS_CSR = 0x12001000, GS_DISPFB1 = 0x12000070, GS_DISPFB2 = 0x12000090;

static u8 io_ee[IO_EE_SIZE];
alignas(8) static u8 io_gs[IO_GS_SIZE];
// One byte per register word: bit 0 its first read was logged, bit 1 its first write.
static u8 seen_ee[IO_EE_SIZE / 4];
static u8 seen_gs[IO_GS_SIZE / 4];
// The VIF1 FIFO staging quadword, filled by two 8-byte writes.
static u64 vif1_stage[2];

void (*mmio_flip_fn)() = dmac_gs_flip;
void (*mmio_vif1_fifo_fn)(const void*) = dmac_vif1_fifo;

u32 mmio_gif_stat(int gs_busy, int gif_held, int path3_masked) {
    u32 v = 0;
    if (gs_busy) v |= 0x1F000E00;
    if (gif_held) v |= 0x1F000000;
    if (path3_masked) v |= 2;
    return v;
}

u32 mmio_vif1_stat(int gs_busy) { return gs_busy ? 0x1F000000 : 0; }

u32 mmio_csr(u32 vblanks) { return (vblanks & 1) ? 0x200C : 0x000C; }

// The register address with the segment bits removed, so the registers are
// reached through every mirror segment (the scratchpad's segment too, past
// the scratchpad itself).
static inline u32 mmio_addr(u32 addr) { return addr & 0x1FFFFFFF; }

static inline u32 len_mask(int len) { return len >= 4 ? 0xFFFFFFFFu : (1u << (8 * len)) - 1; }

// Marks the register words of [off, off + len) with `bit`; true when one of
// them had not been marked yet.
static bool mmio_first(u8* seen, u32 size, u32 off, int len, u8 bit) {
    bool first = false;
    for (u32 w = off >> 2; w <= (off + (u32)len - 1) >> 2 && w < size / 4; w++) {
        if (!(seen[w] & bit)) first = true;
        seen[w] |= bit;
    }
    return first;
}

// Reads up to 4 bytes of an image; bytes past its end read as 0.
static u32 image_read(const u8* image, u8* seen, u32 size, u32 off, int len, u32 addr) {
    u32 v = 0;
    u32 n = std::min<u32>((u32)len, size - off);
    std::memcpy(&v, image + off, n);
    if (mmio_first(seen, size, off, len, 1)) rt_log("mmio", "read%d  %08X", len * 8, addr);
    return v;
}

// Stores the value's low `len` bytes; bytes past the image's end are dropped.
static void image_write(u8* image, u8* seen, u32 size, u32 off, int len, u64 value, u32 addr) {
    if (len == 8 && !(off & 7)) {
        // Whole 64-bit registers are stored in one access: the GS worker and
        // the display side read them while the game writes.
        __atomic_store_n((u64*)(image + off), value, __ATOMIC_RELAXED);
    } else {
        u32 n = std::min<u32>((u32)len, size - off);
        std::memcpy(image + off, &value, n);
    }
    if (mmio_first(seen, size, off, len, 2))
        rt_log("mmio", "write%d %08X = %llX", len * 8, addr, (unsigned long long)value);
}

// The registers served by code are 32-bit words. A narrower access takes or
// replaces the addressed bytes of its word: a read shifts them down, a write
// merges them into the word through the register's own write path.
struct SubWord {
    u32 word;   // the word's address
    u32 shift;  // bit position of the addressed bytes
    u32 mask;   // the bits of the word they cover
};

static inline SubWord sub_word(u32 a, int len) {
    u32 shift = (a & 3) * 8;
    return {a & ~3u, shift, (u32)((u64)len_mask(len) << shift)};
}

static inline u32 sub_read(u32 word_value, SubWord s, int len) { return (word_value >> s.shift) & len_mask(len); }

// A timer register takes the merged word; false when `word` is not one.
static bool timer_write_bytes(u32 word, u32 value, u32 mask) {
    u32 old = 0;
    if (mask != 0xFFFFFFFFu && !timer_read(word, &old)) return false;
    return timer_write(word, (old & ~mask) | (value & mask));
}

u32 rt_mmio_read(EeCtx* c, u32 addr, int len) {
    if (len != 1 && len != 2) len = 4;
    u32 a = mmio_addr(addr);
    SubWord s = sub_word(a, len);
    if (a >= DMAC_REGS_BEGIN && a < DMAC_REGS_END) return sub_read(dmac_read(s.word), s, len);
    if (a >= IO_EE_BASE && a < IO_EE_BASE + IO_EE_SIZE) {
        u32 v;
        if (timer_read(s.word, &v)) return sub_read(v, s, len);
        switch (s.word) {
        case VIF0_STAT: return 0;
        case VIF1_STAT: return sub_read(mmio_vif1_stat(dmac_gs_busy()), s, len);
        case GIF_STAT:
            return sub_read(mmio_gif_stat(dmac_gs_busy(), dmac_gif_held(), gif_path3_masked.load()), s, len);
        default: return image_read(io_ee, seen_ee, IO_EE_SIZE, a - IO_EE_BASE, len, addr);
        }
    }
    if (a >= IO_GS_BASE && a < IO_GS_BASE + IO_GS_SIZE) {
        if (s.word == GS_CSR) return sub_read(mmio_csr(kernel_vblank_count()), s, len);
        return image_read(io_gs, seen_gs, IO_GS_SIZE, a - IO_GS_BASE, len, addr);
    }
    rt_fatal(c, "read%d from unmapped address %08X", len * 8, addr);
}

void rt_mmio_write(EeCtx* c, u32 addr, int len, u64 value) {
    if (len != 1 && len != 2 && len != 8) len = 4;
    u32 a = mmio_addr(addr);
    if ((a & 0x1FFFFFF0) == VIF1_FIFO && len == 8) {
        vif1_stage[(a >> 3) & 1] = value;
        if (a & 8) mmio_vif1_fifo_fn(vif1_stage);
        return;
    }
    bool in_ee = a >= IO_EE_BASE && a < IO_EE_BASE + IO_EE_SIZE;
    bool in_gs = a >= IO_GS_BASE && a < IO_GS_BASE + IO_GS_SIZE;
    if (!in_ee && !in_gs) rt_fatal(c, "write%d to unmapped address %08X", len * 8, addr);
    if (len <= 4) {
        SubWord s = sub_word(a, len);
        u32 v = (u32)(value << s.shift);
        bool dmac = a >= DMAC_REGS_BEGIN && a < DMAC_REGS_END;
        if (dmac && dmac_write_bytes(s.word, v, s.mask)) return;
        if (timer_write_bytes(s.word, v, s.mask)) return;
    }
    if (in_ee) {
        image_write(io_ee, seen_ee, IO_EE_SIZE, a - IO_EE_BASE, len, value, addr);
        return;
    }
    image_write(io_gs, seen_gs, IO_GS_SIZE, a - IO_GS_BASE, len, value, addr);
    // The game has set the display buffer of a new picture.
    if (a == GS_DISPFB1 || a == GS_DISPFB2) mmio_flip_fn();
}

void rt_mmio_read128(EeCtx* c, u32 addr, void* dst) {
    u32 w[4];
    for (int i = 0; i < 4; i++) w[i] = rt_mmio_read(c, addr + 4 * i, 4);
    std::memcpy(dst, w, 16);
}

void rt_mmio_write128(EeCtx* c, u32 addr, const void* src) {
    if ((mmio_addr(addr) & 0x1FFFFFF0) == VIF1_FIFO) {
        mmio_vif1_fifo_fn(src);
        return;
    }
    u64 d[2];
    std::memcpy(d, src, 16);
    rt_mmio_write(c, addr, 8, d[0]);
    rt_mmio_write(c, addr + 8, 8, d[1]);
}

u64 gs_priv_read(u32 offset) {
    return __atomic_load_n((const u64*)(io_gs + (offset & 0x1FF8)), __ATOMIC_RELAXED);
}

void gs_priv_write(u32 offset, u64 value) {
    __atomic_store_n((u64*)(io_gs + (offset & 0x1FF8)), value, __ATOMIC_RELAXED);
}
