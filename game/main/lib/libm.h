// The game's maths library. Single-precision functions take f12 (and f13)
// and return f0; double-precision ones take and return IEEE bits in general
// registers (a0, a1 -> v0), as the game's soft-float code passes doubles.
#pragma once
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
