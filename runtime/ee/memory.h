// Guest CPU context and guest memory: the two things every translated
// function works on.
#pragma once
#include <bit>
#include <cstring>

#include "runtime/ee/types.h"

// General register numbers of the R5900.
enum : int {
    R_ZERO = 0, R_AT, R_V0, R_V1, R_A0, R_A1, R_A2, R_A3,
    R_T0, R_T1, R_T2, R_T3, R_T4, R_T5, R_T6, R_T7,
    R_S0, R_S1, R_S2, R_S3, R_S4, R_S5, R_S6, R_S7,
    R_T8, R_T9, R_K0, R_K1, R_GP, R_SP, R_FP, R_RA,
};

// The guest CPU context of one guest thread (or of the interrupt handlers).
struct alignas(16) EeCtx {
    u128 r[32];        // general registers; the low 64 bits are the MIPS register
    u128 hi, lo;       // low half: MULT/DIV, high half: the pipeline-1 forms
    u64 sa;            // funnel-shift amount
    float f[32];       // FPU registers
    float fpu_acc;     // FPU accumulator
    u32 fcr31;         // FPU control and status
    u32 fpu_cond;      // compare flag tested by BC1T/BC1F
    float vf[32][4];   // VU0 vector registers, x y z w
    u16 vi[16];        // VU0 integer registers
    float vacc[4];     // VU0 accumulator
    float q;           // VU0 Q register
    u32 vstatus, vmac, vclip;  // VU0 status, MAC and clip flags
    u32 thread_id;     // the guest thread that owns this context, 0 for none
    float vi_reg;      // VU0 I register (control register 21)
    // The guest stack the context runs on, for the stack check
    // (rt_stack_check): its lowest and its first address past the end, and
    // the lowest sp its frames have reached so far. A floor of 0 checks
    // nothing (a context no kernel thread owns: a test's).
    u32 stack_bottom, stack_top, stack_floor;
};
static_assert(alignof(EeCtx) == 16);
static_assert(offsetof(EeCtx, hi) == 512);

constexpr u32 RT_RAM_SIZE = 0x2000000;  // 32 MiB
constexpr u32 RT_SPR_SIZE = 0x4000;     // 16 KiB
constexpr u32 RT_SPR_BASE = 0x70000000;
// Both blocks carry this many bytes of slack past their end, so an access of
// up to 16 bytes that starts at their last bytes stays inside the host block.
constexpr u32 RT_MEM_SLACK = 16;

extern u8* rt_ram;
extern u8 rt_spr[RT_SPR_SIZE + RT_MEM_SLACK];

// RAM segments: 0x0, 0x2, 0x3, 0x8, 0x9 and 0xA, first 32 MiB of each.
inline bool rt_is_ram(u32 a) { return ((0x70Du >> (a >> 28)) & 1) && !(a & 0x0E000000); }
inline bool rt_is_spr(u32 a) { return a - RT_SPR_BASE < RT_SPR_SIZE; }

// Host pointer for a RAM or scratchpad address, null for anything else.
inline u8* rt_ptr(u32 a) {
    if (rt_is_ram(a)) return rt_ram + (a & 0x01FFFFFF);
    if (rt_is_spr(a)) return rt_spr + (a & 0x3FFF);
    return nullptr;
}

// Hardware-register dispatch: every access outside RAM and scratchpad.
u32 rt_mmio_read(EeCtx* c, u32 addr, int len);
void rt_mmio_write(EeCtx* c, u32 addr, int len, u64 value);
void rt_mmio_read128(EeCtx* c, u32 addr, void* dst);
void rt_mmio_write128(EeCtx* c, u32 addr, const void* src);
// The 64-bit GS privileged register at (offset & 0x1FF8).
u64 gs_priv_read(u32 offset);
void gs_priv_write(u32 offset, u64 value);

template <typename T>
inline T rt_load_(const u8* p) { T v; std::memcpy(&v, p, sizeof v); return v; }
template <typename T>
inline void rt_store_(u8* p, T v) { std::memcpy(p, &v, sizeof v); }

inline u32 rd8(EeCtx* c, u32 a) {
    if (u8* p = rt_ptr(a)) return *p;
    return rt_mmio_read(c, a, 1) & 0xFF;
}
inline u32 rd16(EeCtx* c, u32 a) {
    if (u8* p = rt_ptr(a)) return rt_load_<u16>(p);
    return rt_mmio_read(c, a, 2) & 0xFFFF;
}
inline u32 rd32(EeCtx* c, u32 a) {
    if (u8* p = rt_ptr(a)) return rt_load_<u32>(p);
    return rt_mmio_read(c, a, 4);
}
inline u64 rd64(EeCtx* c, u32 a) {
    if (u8* p = rt_ptr(a)) return rt_load_<u64>(p);
    u64 lo = rt_mmio_read(c, a, 4);
    u64 hi = rt_mmio_read(c, a + 4, 4);
    return lo | (hi << 32);
}
inline void rd128(EeCtx* c, u32 a, void* dst) {
    if (u8* p = rt_ptr(a)) { std::memcpy(dst, p, 16); return; }
    rt_mmio_read128(c, a, dst);
}
inline void wr8(EeCtx* c, u32 a, u32 v) {
    if (u8* p = rt_ptr(a)) { *p = (u8)v; return; }
    rt_mmio_write(c, a, 1, v & 0xFF);
}
inline void wr16(EeCtx* c, u32 a, u32 v) {
    if (u8* p = rt_ptr(a)) { rt_store_<u16>(p, (u16)v); return; }
    rt_mmio_write(c, a, 2, v & 0xFFFF);
}
inline void wr32(EeCtx* c, u32 a, u32 v) {
    if (u8* p = rt_ptr(a)) { rt_store_<u32>(p, v); return; }
    rt_mmio_write(c, a, 4, v);
}
inline void wr64(EeCtx* c, u32 a, u64 v) {
    if (u8* p = rt_ptr(a)) { rt_store_<u64>(p, v); return; }
    rt_mmio_write(c, a, 8, v);
}
inline void wr128(EeCtx* c, u32 a, const void* src) {
    if (u8* p = rt_ptr(a)) { std::memcpy(p, src, 16); return; }
    rt_mmio_write128(c, a, src);
}

// The MIPS unaligned loads and stores on the low 64 bits of register `reg`.
void lwl(EeCtx* c, int reg, u32 a);
void lwr(EeCtx* c, int reg, u32 a);
void swl(EeCtx* c, int reg, u32 a);
void swr(EeCtx* c, int reg, u32 a);
void ldl(EeCtx* c, int reg, u32 a);
void ldr(EeCtx* c, int reg, u32 a);
void sdl(EeCtx* c, int reg, u32 a);
void sdr(EeCtx* c, int reg, u32 a);

// Signed DIV (pipe 0) or DIV1 (pipe 1) with the console's results for a zero
// divisor and for INT_MIN / -1. Unsigned DIVU / DIVU1 with the console's
// results for a zero divisor. Both are inline so that a division by a
// constant compiles to the host's multiply.
inline void div_s(EeCtx* c, int pipe, s32 a, s32 b) {
    s32 q, r;
    if (b == 0) {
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

inline void div_u(EeCtx* c, int pipe, u32 a, u32 b) {
    u32 q, r;
    if (b == 0) {
        q = 0xFFFFFFFFu;
        r = a;
    } else {
        q = a / b;
        r = a % b;
    }
    int h = pipe ? 1 : 0;
    c->lo.sd[h] = (s32)q;
    c->hi.sd[h] = (s32)r;
}
// Single-precision DIV.S as the console computes it: the quotient rounded,
// then an exponent field of 0 gives a zero of its sign and one of 255 the
// largest finite value of its sign; a zero divisor gives the largest finite
// value with the sign of a XOR b.
inline float fpu_div(float a, float b) {
    u32 ub = std::bit_cast<u32>(b);
    if (__builtin_expect((ub & 0x7FFFFFFFu) == 0, 0))
        return std::bit_cast<float>(((std::bit_cast<u32>(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    float q = a / b;
    u32 bq = std::bit_cast<u32>(q);
    if (__builtin_expect(((bq >> 23) & 0xFF) - 1u < 254u, 1)) return q;
    u32 s = bq & 0x80000000u;
    return std::bit_cast<float>((bq & 0x7F800000u) ? (s | 0x7F7FFFFFu) : s);
}

void mmi_padduw(EeCtx* c, int rd, int rs, int rt);
void mmi_paddsh(EeCtx* c, int rd, int rs, int rt);
void mmi_ppacb(EeCtx* c, int rd, int rs, int rt);

// Creates guest RAM; false when the host cannot allocate it.
bool memory_init();
// Loads the ELF32 executable at `path` into RAM; 0 and the entry, or -1.
int memory_load_elf(const char* path, u32* entry);

// Bounds-checked bulk access for host code (DMA, SIF, disc reads, checksums).
// A range must lie wholly inside RAM or wholly inside the scratchpad; any
// other range is refused and nothing is read or written. Inline: translated
// code also uses it to take a whole record's host bytes at once.
inline u8* rt_guest_range(u32 addr, u32 len) {
    if (rt_is_ram(addr)) {
        u32 off = addr & 0x01FFFFFF;
        return (u64)off + len <= RT_RAM_SIZE ? rt_ram + off : nullptr;
    }
    if (rt_is_spr(addr)) {
        u32 off = addr & 0x3FFF;
        return (u64)off + len <= RT_SPR_SIZE ? rt_spr + off : nullptr;
    }
    return nullptr;
}
bool rt_copy_from_guest(void* dst, u32 addr, u32 len);
bool rt_copy_to_guest(u32 addr, const void* src, u32 len);
bool rt_fill_guest(u32 addr, u8 value, u32 len);
