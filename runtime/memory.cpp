// Guest memory: RAM and scratchpad, the slow and unaligned access routines,
// the console's division rules, three multimedia helpers and the ELF loader.
#include "memory.h"

#include <cstdio>
#include <cstdlib>

#include "cpu.h"
#include "platform.h"

// Backs guest RAM with one heap block and the scratchpad with a static array, and works on both.
// Partial loads and stores go through rd32/rd64 and wr32/wr64, while bulk copies and fills get a
// checked host pointer from rt_guest_range. The ELF loader writes straight into rt_ram, so
// memory_init must have succeeded first. Division and multimedia helpers touch only the registers
// in EeCtx or their arguments.
u8* rt_ram = nullptr;
alignas(64) u8 rt_spr[RT_SPR_SIZE + RT_MEM_SLACK];

// A repeated call clears the existing block in place, so host pointers into guest RAM stay valid.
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

// Fills the register from its top byte downward and sign-extends the result. With a & 3 = 1, s is
// 8: the low 16 bits stay and the word's low half moves into bits 16-31.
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
    // Only an aligned address loads the whole word, so only here is the result sign-extended; the
    // partial case below keeps the register's upper 32 bits.
    if (s == 0) {
        low64(c, reg) = (u64)(s64)(s32)w;
        return;
    }
    u32 low = (u32)low64(c, reg);
    low = (low & (0xFFFFFF00u << (24 - s))) | (w >> s);
    low64(c, reg) = (low64(c, reg) & 0xFFFFFFFF00000000ull) | low;
}

// Stores the register's top bytes at and below the address. With a & 3 = 1, low >> 16 replaces the
// word's low half and the mask 0xFFFF0000 keeps the rest.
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

// With a & 7 = 7 the mask is 0 and the whole doubleword loads; with 0 only its lowest byte
// arrives, in bits 56-63.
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

// Stores the register's low bytes from the address up to the doubleword's end. With a & 7 = 1, the
// register shifts left by 8 and only the lowest byte in memory survives.
void sdr(EeCtx* c, int reg, u32 a) {
    u32 s = (a & 7) * 8;
    u32 aa = a & ~7u;
    u64 d = rd64(c, aa);
    d = (low64(c, reg) << s) | (s == 0 ? 0 : (d & (L56 >> (56 - s))));
    wr64(c, aa, d);
}

// ---- Division -----------------------------------------------------------------

void div_s(EeCtx* c, int pipe, s32 a, s32 b) {
    s32 q, r;
    if (b == 0) {
        // A zero divisor does not trap: 7 / 0 gives quotient -1 and remainder 7, -7 / 0 gives 1
        // and -7.
        q = a < 0 ? 1 : -1;
        r = a;
    } else if (a == INT32_MIN && b == -1) {
        q = INT32_MIN;
        r = 0;
    } else {
        q = a / b;
        r = a % b;
    }
    int h = pipe ? 1 : 0;
    c->lo.sd[h] = q;
    c->hi.sd[h] = r;
}

void div_u(EeCtx* c, int pipe, u32 a, u32 b) {
    u32 q, r;
    if (b == 0) {
        q = 0xFFFFFFFFu;
        r = a;
    } else {
        q = a / b;
        r = a % b;
    }
    int h = pipe ? 1 : 0;
    // Unsigned results are sign-extended to 64 bits too, so a quotient of 0xFFFFFFFF is stored as
    // all ones.
    c->lo.sd[h] = (s32)q;
    c->hi.sd[h] = (s32)r;
}

static inline u32 fbits(float f) { u32 u; std::memcpy(&u, &f, 4); return u; }
static inline float bitsf(u32 u) { float f; std::memcpy(&f, &u, 4); return f; }

// Keeps infinities, NaNs and denormals out of the result. A divisor of either zero gives the
// largest finite float with the combined sign, so -6 / +0 becomes 0xFF7FFFFF, and 0 / 0 takes the
// same path.
float fpu_div(float a, float b) {
    u32 ub = fbits(b);
    if ((ub & 0x7FFFFFFF) == 0) return bitsf(((fbits(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    u32 q = fbits(a / b);
    u32 e = (q >> 23) & 0xFF;
    // Exponent 0 is flushed to a zero of the same sign; exponent 255, an overflow or NaN, becomes
    // the largest finite value.
    if (e == 0) return bitsf(q & 0x80000000u);
    if (e == 255) return bitsf((q & 0x80000000u) | 0x7F7FFFFFu);
    return bitsf(q);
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

// Packs the even-numbered bytes, rt's into the low half and rs's into the high half. The result is
// built aside because rd may equal rs or rt, whose bytes are still to be read.
void mmi_ppacb(EeCtx* c, int rd, int rs, int rt) {
    u128 r;
    for (int i = 0; i < 8; i++) {
        r.b[i] = c->r[rt].b[2 * i];
        r.b[8 + i] = c->r[rs].b[2 * i];
    }
    c->r[rd] = r;
}

// ---- Bulk access for host code ------------------------------------------------

u8* rt_guest_range(u32 addr, u32 len) {
    if (rt_is_ram(addr)) {
        u32 off = addr & 0x01FFFFFF;
        // The sum is 64-bit so that a huge len cannot wrap around and pass the check.
        if ((u64)off + len > RT_RAM_SIZE) return nullptr;
        return rt_ram + off;
    }
    if (rt_is_spr(addr)) {
        u32 off = addr & 0x3FFF;
        if ((u64)off + len > RT_SPR_SIZE) return nullptr;
        return rt_spr + off;
    }
    return nullptr;
}

bool rt_copy_from_guest(void* dst, u32 addr, u32 len) {
    u8* p = rt_guest_range(addr, len);
    if (!p) return false;
    // A zero length may come with a null host pointer, which memcpy does not allow.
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

static u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static u16 le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }

// Returns 0 on success and -1 on failure. The entry address is written only on success, and
// out_entry may be null. A failure partway leaves the segments already loaded in RAM.
int memory_load_elf(const char* path, u32* out_entry) {
    if (!rt_ram) return -1;
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    int result = -1;
    u8 h[52];
    if (std::fread(h, 1, sizeof h, f) == sizeof h && le32(h) == 0x464C457Fu) {
        u32 e_entry = le32(h + 24);
        u32 e_phoff = le32(h + 28);
        u16 e_phentsize = le16(h + 42);
        u16 e_phnum = le16(h + 44);
        result = 0;
        for (u32 i = 0; i < e_phnum && result == 0; i++) {
            u8 ph[32];
            u64 at = (u64)e_phoff + (u64)i * e_phentsize;
            // fseek takes a long, which is 32 bits on some hosts, so larger offsets are rejected
            // before the cast.
            if (at > 0x7FFFFFFF || std::fseek(f, (long)at, SEEK_SET) != 0 ||
                std::fread(ph, 1, sizeof ph, f) != sizeof ph)
                break;  // a short program header ends the walk
            u32 p_type = le32(ph), p_offset = le32(ph + 4), p_vaddr = le32(ph + 8);
            u32 p_filesz = le32(ph + 16), p_memsz = le32(ph + 20);
            // Type 1 is PT_LOAD, the only kind that occupies memory here.
            if (p_type != 1) continue;
            // A segment must fit RAM, and its file part must fit the segment:
            // a larger p_filesz would write past what was checked.
            if ((u64)p_vaddr + p_memsz > RT_RAM_SIZE || p_filesz > p_memsz) {
                result = -1;
                break;
            }
            // Clearing the full memory size first leaves the tail beyond the file data zero: with
            // p_filesz 0x100 and p_memsz 0x180, the last 0x80 bytes stay 0.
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
