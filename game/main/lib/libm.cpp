// The game's maths library. Every function is computed in double precision
// on the host and, for the single-precision ones, rounded once to single:
// the result is within one unit in the last place of the correctly rounded
// one, which is as close as the library's own single-precision kernels come.
//
// Arguments are taken as the console's FPU holds them (exponent 0 is a zero
// of its sign) and single results are given back the same way (libm_single).
// Outside their domain the functions answer as follows:
// - acosf, asinf, acos, asin clamp their argument to [-1, 1]: a dot product
//   of two unit vectors that rounds to just above 1 is an angle of 0, not a
//   failure, and an argument beyond 1 (a point inside a bounding sphere)
//   gives the edge of the range;
// - logf(+-0) is the most negative finite value, logf of a negative value
//   and powf of a negative base with a non-integer exponent the largest
//   finite value, as the library's 0/0 gives them on the console;
// - the double functions are IEEE double arithmetic, like the game's
//   soft-float routines: sqrt of a negative value is a NaN.
#include "game/main/lib/libm.h"

#include <cfloat>
#include <cmath>

float libm_single(double r) {
    if (std::isnan(r)) return FLT_MAX;
    return fpu_res((float)r);
}

namespace {

// A float argument as the console's FPU reads it.
double in_single(float f) { return (double)fpu_res(f); }

double clamp_unit(double x) { return x < -1.0 ? -1.0 : x > 1.0 ? 1.0 : x; }

}  // namespace

namespace libc {

GAME_FUNC(sinf, 0x1356F0, SIZE_UNKNOWN) { libm_sinf_body(c, farg(c, 0)); }

GAME_FUNC(cosf, 0x135608, SIZE_UNKNOWN) { libm_cosf_body(c, farg(c, 0)); }

GAME_FUNC(atan2f, 0x25CEE8, SIZE_UNKNOWN) {
    enter(c, 0x25CEE8);
    double y = in_single(farg(c, 0)), x = in_single(farg(c, 1));
    ret(c, libm_single(std::atan2(y, x)));
}

GAME_FUNC(powf, 0x25D158, SIZE_UNKNOWN) {
    enter(c, 0x25D158);
    double x = in_single(farg(c, 0)), y = in_single(farg(c, 1));
    ret(c, libm_single(std::pow(x, y)));
}

void logf(EeCtx* c) { ret(c, libm_single(std::log(in_single(farg(c, 0))))); }
void acosf(EeCtx* c) { ret(c, libm_single(std::acos(clamp_unit(in_single(farg(c, 0)))))); }
void asinf(EeCtx* c) { ret(c, libm_single(std::asin(clamp_unit(in_single(farg(c, 0)))))); }

void sqrt(EeCtx* c) { ret(c, std::sqrt(arg<double>(c, 0))); }
void tan(EeCtx* c) { libm_tan_body(c, arg<double>(c, 0)); }
void cos(EeCtx* c) { ret(c, std::cos(arg<double>(c, 0))); }
void asin(EeCtx* c) { ret(c, std::asin(clamp_unit(arg<double>(c, 0)))); }
void acos(EeCtx* c) { ret(c, std::acos(clamp_unit(arg<double>(c, 0)))); }
void atan2(EeCtx* c) { ret(c, std::atan2(arg<double>(c, 0), arg<double>(c, 1))); }

}  // namespace libc
