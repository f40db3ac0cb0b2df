// Row helpers for the matrix and vector code: three guest reals at a
// time, with the console FPU's single-precision operations in the order
// each routine gives.
#pragma once
#include "game/main/rw/core/rwcore.h"

struct RwV3 {
    float x, y, z;
};
inline RwV3 rw_ld3(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
inline void rw_st3(EeCtx* c, u32 a, RwV3 v) {
    st<float>(c, a, v.x);
    st<float>(c, a + 4, v.y);
    st<float>(c, a + 8, v.z);
}
// (a.x b.x + a.y b.y) + a.z b.z
inline float rw_dot(RwV3 a, RwV3 b) { return fpu_add(fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.y, b.y)), fpu_mul(a.z, b.z)); }
inline RwV3 rw_scale(RwV3 v, float k) { return {fpu_mul(v.x, k), fpu_mul(v.y, k), fpu_mul(v.z, k)}; }
// Length sqrt((x x + y y) + z z); factor 1 / length, or 0 for a zero vector.
inline RwV3 rw_normalise(RwV3 v, float* factor = nullptr) {
    float len = fpu_sqrt(rw_dot(v, v));
    float k = len > 0.0f ? fpu_div(1.0f, len) : 0.0f;
    if (factor) *factor = k;
    return rw_scale(v, k);
}
inline RwV3 rw_cross(RwV3 u, RwV3 v) {
    return {fpu_sub(fpu_mul(u.y, v.z), fpu_mul(u.z, v.y)), fpu_sub(fpu_mul(u.z, v.x), fpu_mul(u.x, v.z)),
            fpu_sub(fpu_mul(u.x, v.y), fpu_mul(u.y, v.x))};
}
// The four rows of a matrix.
inline u32 rw_row(u32 m, u32 r) { return m + 16 * r; }
