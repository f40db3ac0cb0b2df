// The console FPU's single-precision add, subtract, multiply and divide
// (fpu_add, fpu_sub, fpu_mul and fpu_div of game/guest.h) for the hot loops
// of translated code: bit for bit the same results, written so that a
// result of exponent field 1 to 254, the ordinary case, stays in the
// register that holds it and the exponent test lies off the value's path.
// A chain of dependent operations then waits on the arithmetic alone; the
// guest.h forms pick their result through a general register, which adds
// two moves to every operation of such a chain.
#pragma once
#include "game/guest.h"

// A result whose exponent field is 0 becomes a zero of its sign, one whose
// exponent field is 255 the largest finite value of its sign.
inline float fpu_fast_res(float r) {
    u32 b = float_bits(r);
    if (__builtin_expect(((b >> 23) & 0xFF) - 1u < 254u, 1)) return r;
    u32 s = b & 0x80000000u;
    return bits_float((b & 0x7F800000u) ? (s | 0x7F7FFFFFu) : s);
}
inline float fpu_fast_add(float a, float b) { return fpu_fast_res(a + b); }
inline float fpu_fast_sub(float a, float b) { return fpu_fast_res(a - b); }
inline float fpu_fast_mul(float a, float b) { return fpu_fast_res(a * b); }
// A zero divisor gives the largest finite value with the sign of a XOR b.
inline float fpu_fast_div(float a, float b) {
    u32 ub = float_bits(b);
    if (__builtin_expect((ub & 0x7FFFFFFFu) == 0, 0)) return bits_float(((float_bits(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    return fpu_fast_res(a / b);
}
