// Field access for the 3-D layer's hot loops over guest records.
#pragma once
#include "game/guest.h"

// The 3-D layer's hot loops read their guest records through one checked
// host view each.
using B3DRec = GuestRec;

// The view of a list walk's record. It moves as GuestRec::move does, with
// the test that the next record lies whole in the same block made against
// the host end of the block the view is in (RAM or the scratchpad), and
// takes a new view in place rather than through an out-of-line call, so
// that a walk whose record goes to nothing out of line keeps it in
// registers.
struct B3DWalk : GuestRec {
    const u8* end;  // the host end of the view's block, when h is not null
    B3DWalk(EeCtx* ctx, u32 addr, u32 n) : GuestRec(ctx, addr, n), end(block_end(addr)) {}
    static const u8* block_end(u32 addr) { return rt_is_ram(addr) ? rt_ram + RT_RAM_SIZE : rt_spr + RT_SPR_SIZE; }
    [[gnu::always_inline]] void move(u32 to) {
        if (__builtin_expect(h != nullptr && to == a + size && (size_t)(end - h) >= 2 * (size_t)size, 1)) {
            a = to;
            h += size;
            return;
        }
        a = to;
        h = rt_guest_range(to, size);
        end = block_end(to);
    }
};

// The console FPU's single-precision results (fpu_res, fpu_add, fpu_sub,
// fpu_mul and fpu_div) for the 3-D layer's hot loops, written so that a
// result that needs no rule stays in its float register: only a result
// whose exponent field is 0 or 255 (a zero, which the rule keeps, included)
// goes through fpu_res.
[[gnu::noinline, gnu::cold]] inline float b3d_res_ruled(float r) { return fpu_res(r); }
[[gnu::always_inline]] inline float b3d_res(float r) {
    if (__builtin_expect(((float_bits(r) >> 23) & 0xFF) - 1u < 254u, 1)) return r;
    return b3d_res_ruled(r);
}
[[gnu::always_inline]] inline float b3d_add(float a, float b) { return b3d_res(a + b); }
[[gnu::always_inline]] inline float b3d_sub(float a, float b) { return b3d_res(a - b); }
[[gnu::always_inline]] inline float b3d_mul(float a, float b) { return b3d_res(a * b); }
// A zero divisor gives the largest finite value with the sign of a XOR b.
[[gnu::always_inline]] inline float b3d_div(float a, float b) {
    u32 ub = float_bits(b);
    if (__builtin_expect((ub & 0x7FFFFFFFu) == 0, 0))
        return bits_float(((float_bits(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    return b3d_res(a / b);
}
