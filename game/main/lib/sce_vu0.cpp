// The console's VU0 maths library, computed with VU0 macro instructions on
// the calling thread's VU0 registers, as the library does.
//
// Row convention: a matrix is four rows r0..r3 of four floats in memory
// order (16-byte aligned); a vector is a row and a matrix acts on it from
// the right: applying M to v gives r0 v.x + r1 v.y + r2 v.z + r3 v.w, so r0,
// r1, r2 are the images of the axes and r3 the translation.
// sceVu0MulMatrix(m0, m1, m2) applies m1 to each row of m2 (m0 = m2 M1 in
// row-vector algebra: first m2, then m1), and sceVu0RotMatrix*(m0, m1, a)
// is sceVu0MulMatrix(m0, R, m1): m1, then the turn by a about the axis,
// right-handed (about z, the x axis turns towards y):
//   X: r1 = (0, c, s, 0), r2 = (0, -s, c, 0)
//   Y: r0 = (c, 0, -s, 0), r2 = (s, 0, c, 0)
//   Z: r0 = (c, s, 0, 0), r1 = (-s, c, 0, 0)
// with s = sinf(a) then c = cosf(a) from the maths library.
//
// Sums are formed in the order written above, each product and sum rounded
// to single precision as the VU does; registers vf4 to vf15, ACC and Q are
// left changed, like the library leaves them.
#include <xmmintrin.h>

#include "game/main/lib/sce.h"

#include "game/vu0_macro.h"

namespace {

using namespace vu0m;

// VF[fd] = the matrix in vf4..vf7 applied to VF[fs]. Inline, so that the
// instruction words of a caller's constant registers fold.
[[gnu::always_inline]] inline void apply_rows(EeCtx* c, u32 fd, u32 fs) {
    vu0_exec(c, vmula_bc(XYZW, 4, fs, BC_X));
    vu0_exec(c, vmadda_bc(XYZW, 5, fs, BC_Y));
    vu0_exec(c, vmadda_bc(XYZW, 6, fs, BC_Z));
    vu0_exec(c, vmadd_bc(XYZW, fd, 7, fs, BC_W));
}

// The turn by the angle in f12 about one axis: the two rows and columns
// (a, b) of the plane it turns, sine first.
void rot_matrix(EeCtx* c, u32 a, u32 b) {
    u32 m0 = arg(c, 0), m1 = arg(c, 1);
    float angle = farg(c, 0);
    float s = call<float>(c, 0, addr_of::sinf, angle);
    float co = call<float>(c, 0, addr_of::cosf, angle);
    GuestFrame f(c, 64);
    u32 r = f.addr();
    call(c, 0, sceVu0UnitMatrix, r);
    st<float>(c, r + 16 * a + 4 * a, co);
    st<float>(c, r + 16 * a + 4 * b, s);
    st<float>(c, r + 16 * b + 4 * a, -s);
    st<float>(c, r + 16 * b + 4 * b, co);
    call(c, 0, sceVu0MulMatrix, m0, r, m1);
}

}  // namespace

void sceVu0UnitMatrix(EeCtx* c) {
    static constexpr float UNIT[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GuestRec m(c, arg(c, 0), 64);
    if (m) {
        std::memcpy(m.h, UNIT, 64);
        return;
    }
    for (u32 i = 0; i < 16; i++) m.store<float>(4 * i, UNIT[i]);
}

void sceVu0CopyVector(EeCtx* c) {
    u32 v0 = arg(c, 0), v1 = arg(c, 1);
    lqc2(c, 4, v1);
    sqc2(c, 4, v0);
}

void sceVu0AddVector(EeCtx* c) {
    u32 v0 = arg(c, 0), v1 = arg(c, 1), v2 = arg(c, 2);
    lqc2(c, 4, v1);
    lqc2(c, 5, v2);
    vu0_exec(c, vadd(XYZW, 6, 4, 5));
    sqc2(c, 6, v0);
}

// (x0 x1 + y0 y1) + z0 z1.
void sceVu0InnerProduct(EeCtx* c) {
    u32 v0 = arg(c, 0), v1 = arg(c, 1);
    lqc2(c, 4, v0);
    lqc2(c, 5, v1);
    vu0_exec(c, vmul(XYZ, 5, 4, 5));
    vu0_exec(c, vadd_bc(X, 5, 5, 5, BC_Y));
    vu0_exec(c, vadd_bc(X, 5, 5, 5, BC_Z));
    ret(c, c->vf[5][0]);
}

// x, y, z times 1 / sqrt((x x + y y) + z z); w is kept. A zero vector stays
// zero (its factor is the VU's largest value, times 0).
// The macro sequence is
//   vmul.xyz vf5, vf4, vf4; vaddy.x vf5, vf5, vf5; vaddz.x vf5, vf5, vf5
//   vrsqrt Q, vf0w, vf5x; vwaitq; vmulq.xyz vf4, vf4, Q
// computed here in host registers with the same roundings and clamps, one
// lane at a time where the sequence works on one lane, and the registers
// it writes left as it leaves them.
void sceVu0Normalize(EeCtx* c) {
    using namespace vu0_impl;
    u32 v0 = arg(c, 0), v1 = arg(c, 1);
    lqc2(c, 4, v1);
    const v4f v = load(c->vf[4]);
    const v4f sq = (v4f)clamp(v * v);
    const float sx = clamp1(clamp1(sq[0] + sq[1]) + sq[2]);
    // RSQRT of 1 (vf0w) by sx. The root is never below +0, so a zero root's
    // quotient, +infinity, clamps to the largest value as the unit gives it.
    const float q = clamp1(1.0f / _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(std::fabs(sx)))));
    const v4f r = (v4f)clamp(v * splat(q));
    static constexpr float VF0[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(c->vf[0], VF0, 16);
    c->vf[5][0] = sx, c->vf[5][1] = sq[1], c->vf[5][2] = sq[2];
    c->q = q;
    const v4f out = {r[0], r[1], r[2], v[3]};
    std::memcpy(c->vf[4], &out, 16);
    sqc2(c, 4, v0);
}

void sceVu0ApplyMatrix(EeCtx* c) {
    u32 v0 = arg(c, 0), m0 = arg(c, 1), v1 = arg(c, 2);
    for (u32 i = 0; i < 4; i++) lqc2(c, 4 + i, m0 + 16 * i);
    lqc2(c, 8, v1);
    apply_rows(c, 9, 8);
    sqc2(c, 9, v0);
}

// Every row of m2 is read before m0 is written, so m0 may be m1 or m2.
void sceVu0MulMatrix(EeCtx* c) {
    u32 m0 = arg(c, 0), m1 = arg(c, 1), m2 = arg(c, 2);
    for (u32 i = 0; i < 4; i++) lqc2(c, 4 + i, m1 + 16 * i);
    for (u32 i = 0; i < 4; i++) lqc2(c, 8 + i, m2 + 16 * i);
    for (u32 i = 0; i < 4; i++) apply_rows(c, 12 + i, 8 + i);
    for (u32 i = 0; i < 4; i++) sqc2(c, 12 + i, m0 + 16 * i);
}

void sceVu0RotMatrixX(EeCtx* c) { rot_matrix(c, 1, 2); }
// About y the plane is (z, x): r2 = (s, 0, c), r0 = (c, 0, -s).
void sceVu0RotMatrixY(EeCtx* c) { rot_matrix(c, 2, 0); }
void sceVu0RotMatrixZ(EeCtx* c) { rot_matrix(c, 0, 1); }
