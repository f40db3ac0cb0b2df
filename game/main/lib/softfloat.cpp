// The game's soft-float and compiler-runtime routines: double precision as
// IEEE double arithmetic on the host, and 64-bit division. A double travels
// as its IEEE bits in one general register (argument a0, a1; result v0); a
// float in f12 / f0. No guest addresses are known for these routines, so
// they are not in the function table: translated code calls them directly.
#include "game/guest.h"

void fptodp(EeCtx* c) { ret(c, dp_widen(farg(c, 0))); }
void dptofp(EeCtx* c) { ret(c, dp_round(arg<double>(c, 0))); }
void dpadd(EeCtx* c) { ret(c, arg<double>(c, 0) + arg<double>(c, 1)); }
void dpsub(EeCtx* c) { ret(c, arg<double>(c, 0) - arg<double>(c, 1)); }
void dpmul(EeCtx* c) { ret(c, arg<double>(c, 0) * arg<double>(c, 1)); }
void dpdiv(EeCtx* c) { ret(c, arg<double>(c, 0) / arg<double>(c, 1)); }
void dpcmp(EeCtx* c) { ret(c, dp_compare(arg<double>(c, 0), arg<double>(c, 1))); }
void dptoli(EeCtx* c) { ret(c, dp_to_s32(arg<double>(c, 0))); }
void litodp(EeCtx* c) { ret(c, (double)arg<s32>(c, 0)); }
void fptoui(EeCtx* c) { ret(c, fp_to_u32(farg(c, 0))); }

// 64-bit division as the compiler's runtime does it. A zero divisor reaches
// the division's BREAK, reported at the call site (ra - 8). The quotient of
// the most negative value by -1 wraps to itself, with remainder 0.
static void zero_divisor(EeCtx* c, u64 b) {
    if (b == 0) rt_break(c, c->r[R_RA].w[0] - 8);
}
static u64 udiv64(u64 a, u64 b) { return a / b; }
static u64 umod64(u64 a, u64 b) { return a % b; }
static u64 mag(s64 v) { return v < 0 ? 0 - (u64)v : (u64)v; }

void __udivdi3(EeCtx* c) {
    u64 a = arg<u64>(c, 0), b = arg<u64>(c, 1);
    zero_divisor(c, b);
    ret(c, udiv64(a, b));
}
void __umoddi3(EeCtx* c) {
    u64 a = arg<u64>(c, 0), b = arg<u64>(c, 1);
    zero_divisor(c, b);
    ret(c, umod64(a, b));
}
void __divdi3(EeCtx* c) {
    s64 a = arg<s64>(c, 0), b = arg<s64>(c, 1);
    zero_divisor(c, (u64)b);
    u64 q = udiv64(mag(a), mag(b));
    ret(c, (s64)((a < 0) != (b < 0) ? 0 - q : q));
}
void __moddi3(EeCtx* c) {
    s64 a = arg<s64>(c, 0), b = arg<s64>(c, 1);
    zero_divisor(c, (u64)b);
    u64 r = umod64(mag(a), mag(b));
    ret(c, (s64)(a < 0 ? 0 - r : r));
}

// The 64-bit product (the low 64 bits, the same for signed and unsigned).
void __muldi3(EeCtx* c) { ret(c, arg<u64>(c, 0) * arg<u64>(c, 1)); }
// 64-bit integers to single precision, rounded to nearest even once (the
// host converts directly, never through double, which would round twice).
void __floatdisf(EeCtx* c) { ret(c, (float)arg<s64>(c, 0)); }
void __floatundisf(EeCtx* c) { ret(c, (float)arg<u64>(c, 0)); }
void __fixunssfsi(EeCtx* c) { ret(c, fp_to_u32(farg(c, 0))); }
