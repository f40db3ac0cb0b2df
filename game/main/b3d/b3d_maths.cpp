// Matrix and angle maths: aiming a matrix at a point, the shortest-arc
// quaternion, Euler angles of a matrix and the view window of an angle.
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/libm.h"
#include "game/main/rw/core/rwcore.h"

namespace {
constexpr float PI_F = 3.14159274f;  // 0x40490FDB
constexpr u32 MSG_NO_MATRIX = 0x3B66F8;

float fx(EeCtx* c, u32 v, u32 i) { return ld<float>(c, v + 4 * i); }

// out := a x b, single precision.
void cross(EeCtx* c, u32 out, const float a[3], const float b[3]) {
    st<float>(c, out, fpu_sub(fpu_mul(a[1], b[2]), fpu_mul(a[2], b[1])));
    st<float>(c, out + 4, fpu_sub(fpu_mul(a[2], b[0]), fpu_mul(a[0], b[2])));
    st<float>(c, out + 8, fpu_sub(fpu_mul(a[0], b[1]), fpu_mul(a[1], b[0])));
}
void read3(EeCtx* c, u32 v, float out[3]) {
    for (u32 i = 0; i < 3; i++) out[i] = fx(c, v, i);
}
double dcall(EeCtx* c, u32 at, GuestFn fn, double x) { return call<double>(c, at, fn, x); }
}  // namespace

// (matrix, target, down or 0): the matrix turned to look at the target.
GAME_FUNC(B3D_SetMatrixLookAt, 0x11B3E0, SIZE_UNKNOWN) {
    enter(c, 0x11B3E0);
    u32 m = arg(c, 0), target = arg(c, 1), down = arg(c, 2);
    u32 right = m, up = m + 16, at = m + 32, pos = m + 48;
    for (u32 i = 0; i < 3; i++) st<float>(c, at + 4 * i, fpu_sub(fx(c, target, i), fx(c, pos, i)));
    call(c, addr_of::B3D_SetMatrixLookAt, addr_of::RwV3dNormalize, at, at);
    float u[3], a[3], r[3];
    if (down) read3(c, down, u);
    else
        for (u32 i = 0; i < 3; i++) u[i] = dp_round(dp_widen(fx(c, up, i)) * -1.0);
    read3(c, at, a);
    cross(c, right, a, u);
    call(c, addr_of::B3D_SetMatrixLookAt, addr_of::RwV3dNormalize, right, right);
    read3(c, right, r);
    cross(c, up, a, r);
    call(c, addr_of::B3D_SetMatrixLookAt, addr_of::RwV3dNormalize, up, up);
    call(c, addr_of::B3D_SetMatrixLookAt, addr_of::RwMatrixOrthoNormalize, m, m);
}

// (from, to, quaternion out): the shortest rotation from one direction to
// the other; both vectors are normalised in place.
GAME_FUNC(B3D_RotationArc, 0x11B6A8, SIZE_UNKNOWN) {
    enter(c, 0x11B6A8);
    u32 from = arg(c, 0), to = arg(c, 1), q = arg(c, 2);
    call(c, addr_of::B3D_RotationArc, addr_of::RwV3dNormalize, from, from);
    call(c, addr_of::B3D_RotationArc, addr_of::RwV3dNormalize, to, to);
    float f[3], t[3];
    read3(c, from, f);
    read3(c, to, t);
    float cx = fpu_sub(fpu_mul(f[1], t[2]), fpu_mul(f[2], t[1]));
    float cy = fpu_sub(fpu_mul(f[2], t[0]), fpu_mul(f[0], t[2]));
    float cz = fpu_sub(fpu_mul(f[0], t[1]), fpu_mul(f[1], t[0]));
    float d = fpu_add(fpu_add(fpu_mul(f[1], t[1]), fpu_mul(f[0], t[0])), fpu_mul(f[2], t[2]));
    float s = dp_round(dcall(c, addr_of::B3D_RotationArc, libc::sqrt, dp_widen(fpu_mul(2.0f, fpu_add(d, 1.0f)))));
    st<float>(c, q + 12, fpu_mul(s, 0.5f));
    st<float>(c, q, fpu_div(cx, s));
    st<float>(c, q + 4, fpu_div(cy, s));
    st<float>(c, q + 8, fpu_div(cz, s));
}

// (matrix, f32* rx, f32* ry, f32* rz): Euler angles of an ortho-normalised copy.
GAME_FUNC(B3D_MatrixToRadian, 0x11B7A8, SIZE_UNKNOWN) {
    enter(c, 0x11B7A8);
    u32 m = arg(c, 0), rx = arg(c, 1), ry = arg(c, 2), rz = arg(c, 3);
    u32 t = call<u32>(c, addr_of::B3D_MatrixToRadian, RwMatrixCreate);
    if (!t) return (void)vcall(c, addr_of::B3D_MatrixToRadian, addr_of::B3D_Printf, MSG_NO_MATRIX);
    copy_words(c, t, m, 64);
    call(c, addr_of::B3D_MatrixToRadian, addr_of::RwMatrixOrthoNormalize, t, t);
    st<float>(c, rx,
              dp_round(call<double>(c, addr_of::B3D_MatrixToRadian, libc::atan2, dp_widen(fx(c, t + 16, 2)),
                                    dp_widen(fx(c, t + 16, 1)))));
    st<float>(c, rz, dp_round(0.0 - dcall(c, addr_of::B3D_MatrixToRadian, libc::asin, dp_widen(fx(c, t + 16, 0)))));
    double cz = dcall(c, addr_of::B3D_MatrixToRadian, libc::cos, dp_widen(ld<float>(c, rz)));
    // At the poles the quotient may leave [-1, 1]; it goes to asin as it is.
    st<float>(c, ry, dp_round(dcall(c, addr_of::B3D_MatrixToRadian, libc::asin, dp_widen(fx(c, t + 32, 0)) / cz)));
    if (fx(c, t, 0) <= 0.0f) st<float>(c, rx, fpu_sub(PI_F, ld<float>(c, rx)));
    call(c, addr_of::B3D_MatrixToRadian, RwMatrixDestroy, t);
}

// (f32 angle in degrees, f32 aspect, f32* wx, f32* wy) -> 0.
GAME_FUNC(B3D_AngleToViewWindow, 0x11BDD8, SIZE_UNKNOWN) {
    enter(c, 0x11BDD8);
    float angle = farg(c, 0), aspect = farg(c, 1);
    u32 wx = arg(c, 0), wy = arg(c, 1);
    float a = fpu_div(fpu_mul(PI_F, angle), 180.0f);
    float t = dp_round(dcall(c, addr_of::B3D_AngleToViewWindow, libc::tan, dp_widen(fpu_mul(a, 0.5f))));
    if (aspect > 1.0f) {
        st<float>(c, wx, t);
        st<float>(c, wy, fpu_div(t, aspect));
    } else {
        st<float>(c, wy, t);
        st<float>(c, wx, fpu_mul(aspect, t));
    }
    ret(c, 0);
}
