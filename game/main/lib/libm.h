// The game's maths library. Single-precision functions take f12 (and f13)
// and return f0; double-precision ones take and return IEEE bits in general
// registers (a0, a1 -> v0), as the game's soft-float code passes doubles.
#pragma once
#include <cmath>

#include "game/guest.h"

namespace libc {  // the host maths library has these names too
void sinf(EeCtx* c);    // 0x1356F0
void cosf(EeCtx* c);    // 0x135608
void atan2f(EeCtx* c);  // 0x25CEE8: (f12 y, f13 x)
void powf(EeCtx* c);    // 0x25D158: (f12 x, f13 y)
void logf(EeCtx* c);
void acosf(EeCtx* c);
void asinf(EeCtx* c);

void sqrt(EeCtx* c);
void tan(EeCtx* c);
void cos(EeCtx* c);
void asin(EeCtx* c);
void atan2(EeCtx* c);   // (y, x)
void acos(EeCtx* c);
}  // namespace libc

// The rule every single-precision result follows, for code that computes
// the same function on the host: the double-precision result rounded to
// single, then given as the console's FPU holds it (a NaN, which the
// library's own code would compute as 0/0, is the largest finite value; an
// infinity the largest finite value of its sign; a denormal a zero of its sign).
float libm_single(double r);

// What sinf, cosf and tan compute from their argument.
[[gnu::always_inline]] inline float libm_sinf_value(float x) { return libm_single(std::sin((double)fpu_res(x))); }
[[gnu::always_inline]] inline float libm_cosf_value(float x) { return libm_single(std::cos((double)fpu_res(x))); }

// The bodies of sinf, cosf and tan on their argument, shared by their
// registered functions and the callers that run them in place: the trace
// entry (sinf and cosf have guest addresses), the value, the result
// register.
[[gnu::always_inline]] inline float libm_sinf_body(EeCtx* c, float x) {
    enter(c, addr_of::sinf);
    float r = libm_sinf_value(x);
    ret(c, r);
    return r;
}
[[gnu::always_inline]] inline float libm_cosf_body(EeCtx* c, float x) {
    enter(c, addr_of::cosf);
    float r = libm_cosf_value(x);
    ret(c, r);
    return r;
}
[[gnu::always_inline]] inline double libm_tan_body(EeCtx* c, double x) {
    double r = std::tan(x);
    ret(c, r);
    return r;
}

// sinf, cosf and tan run in place of a call of the game's own function
// (run_in_place). The _at forms take a
// call by guest address: they run in place only while the function table
// holds the game's own function there, and otherwise make the call.
[[gnu::always_inline]] inline float libm_sinf_in(EeCtx* c, u32 from, float x) {
    return run_in_place<float>(c, from, [&]() __attribute__((always_inline)) { return libm_sinf_body(c, x); }, x);
}
[[gnu::always_inline]] inline float libm_cosf_in(EeCtx* c, u32 from, float x) {
    return run_in_place<float>(c, from, [&]() __attribute__((always_inline)) { return libm_cosf_body(c, x); }, x);
}
[[gnu::always_inline]] inline float libm_sinf_at(EeCtx* c, u32 from, u32 addr, float x) {
    if (addr == addr_of::sinf && rt_holds(addr, libc::sinf)) return libm_sinf_in(c, from, x);
    return call<float>(c, from, addr, x);
}
[[gnu::always_inline]] inline float libm_cosf_at(EeCtx* c, u32 from, u32 addr, float x) {
    if (addr == addr_of::cosf && rt_holds(addr, libc::cosf)) return libm_cosf_in(c, from, x);
    return call<float>(c, from, addr, x);
}
[[gnu::always_inline]] inline double libm_tan_in(EeCtx* c, u32 from, double x) {
    return run_in_place<double>(c, from, [&]() __attribute__((always_inline)) { return libm_tan_body(c, x); }, x);
}
