// The layer's matrix routines: translate, turn and scale a matrix in its
// parent's space (flag non-zero) or its own (flag 0), mark it changed, and
// build a rotation matrix from a quaternion.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"

namespace {
// The combine operation: after the matrix (2) or before it (1).
u32 combine(u32 flag) { return flag ? 2u : 1u; }
}  // namespace

// (matrix, translation, flag) -> 1
void B3D_TranslateObject(EeCtx* c) {
    u32 m = arg(c, 0), v = arg(c, 1), flag = arg(c, 2);
    call(c, 0, addr_of::RwMatrixTranslate, m, v, combine(flag));
    ret(c, 1);
}

// (matrix, scale, flag) -> 1
void B3D_ScaleObject(EeCtx* c) {
    u32 m = arg(c, 0), v = arg(c, 1), flag = arg(c, 2);
    call(c, 0, addr_of::RwMatrixScale, m, v, combine(flag));
    ret(c, 1);
}

// (matrix, pivot, axis, flag; angle in turns) -> 1: the turn about the pivot.
void B3D_RotateObject(EeCtx* c) {
    u32 m = arg(c, 0), pivot = arg(c, 1), axis = arg(c, 2), flag = arg(c, 3);
    float degrees = fpu_mul(farg(c, 0), 360.0f);
    u32 op = combine(flag);
    GuestFrame f(c, 12);
    for (u32 i = 0; i < 12; i += 4) st<u32>(c, f.addr(i), ld<u32>(c, pivot + i) ^ 0x80000000u);
    call(c, 0, addr_of::RwMatrixTranslate, m, f.addr(0), op);
    call(c, 0, addr_of::RwMatrixRotate, m, axis, degrees, op);
    call(c, 0, addr_of::RwMatrixTranslate, m, pivot, op);
    ret(c, 1);
}

// (matrix) -> 1: later users treat the matrix as a general one.
GAME_FUNC(B3D_MatrixUpdate, 0x11B278, SIZE_UNKNOWN) {
    enter(c, 0x11B278);
    call(c, addr_of::B3D_MatrixUpdate, RwMatrixUpdate, arg(c, 0));
    ret(c, 1);
}

// (matrix; x, y, z, w) -> the matrix, classified by the engine.
void B3D_QuatConvertToMatrix(EeCtx* c) {
    u32 m = arg(c, 0);
    float x = farg(c, 0), y = farg(c, 1), z = farg(c, 2), w = farg(c, 3);
    float n = fpu_add(fpu_add(fpu_add(fpu_mul(y, y), fpu_mul(x, x)), fpu_mul(z, z)), fpu_mul(w, w));
    float s = fpu_div(2.0f, n);
    float xs = fpu_mul(x, s), ys = fpu_mul(y, s), zs = fpu_mul(z, s);
    float wx = fpu_mul(w, xs), wy = fpu_mul(w, ys), wz = fpu_mul(w, zs);
    float xx = fpu_mul(x, xs), yy = fpu_mul(y, ys), zz = fpu_mul(z, zs);
    float xy = fpu_mul(x, ys), xz = fpu_mul(z, xs), yz = fpu_mul(y, zs);
    const float rows[4][3] = {{fpu_sub(1.0f, fpu_add(yy, zz)), fpu_add(xy, wz), fpu_sub(xz, wy)},
                              {fpu_sub(xy, wz), fpu_sub(1.0f, fpu_add(xx, zz)), fpu_add(yz, wx)},
                              {fpu_add(xz, wy), fpu_sub(yz, wx), fpu_sub(1.0f, fpu_add(xx, yy))},
                              {0.0f, 0.0f, 0.0f}};
    for (u32 r = 0; r < 4; r++)
        for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, rows[r][k]);
    st<u32>(c, m + 12, 3);
    ret(c, call<u32>(c, 0, addr_of::RwMatrixOptimize, m, 0u));
}
