// The 2-D draw prim pool and its display list, kept in prim-number order,
// and the per-camera preparation that turns the given positions of sprites,
// quads and lines into screen positions and a sort depth.
#include "game/main/b3d/b3d.h"

namespace {
using P = B3D2DPrim;
using Q = B3D2DQuad;
using L = B3D2DLine;

u32 prim(EeCtx* c, s32 n) {
    if (n < 0 || n >= B3D_PrimCount.get(c)) return 0;
    return B3D_PrimPool.get(c) + B3D_PRIM_SIZE * (u32)n;
}
bool linked(EeCtx* c, u32 p) { return (P::linked.get(c, p) & 1) != 0; }
}  // namespace

// (number) -> the prim's record, or 0 outside the pool.
GAME_FUNC(B3D_Get2DDrawPrim, 0x11A220, SIZE_UNKNOWN) {
    enter(c, 0x11A220);
    ret(c, prim(c, arg<s32>(c, 0)));
}

// (number) -> 1, or -1 outside the pool or already linked: the prim goes
// behind the nearest lower linked prim, or to the head.
GAME_FUNC(B3D_Link2DDrawPrim, 0x11A278, SIZE_UNKNOWN) {
    enter(c, 0x11A278);
    s32 n = arg<s32>(c, 0);
    u32 p = prim(c, n);
    if (!p || linked(c, p)) return ret(c, -1);
    for (s32 m = n - 1; m >= 0; m--) {
        u32 q = prim(c, m);
        if (!linked(c, q)) continue;
        P::next.set(c, p, P::next.get(c, q));
        P::next.set(c, q, p);
        P::linked.set(c, p, 1);
        return ret(c, 1);
    }
    P::next.set(c, p, B3D_PrimHead.get(c));
    B3D_PrimHead.set(c, p);
    P::linked.set(c, p, 1);
    ret(c, 1);
}

// (number) -> 1, or -1 outside the pool or not linked.
GAME_FUNC(B3D_UnLink2DDrawPrim, 0x11A350, SIZE_UNKNOWN) {
    enter(c, 0x11A350);
    u32 p = prim(c, arg<s32>(c, 0));
    if (!p || !linked(c, p)) return ret(c, -1);
    if (B3D_PrimHead.get(c) == p) {
        B3D_PrimHead.set(c, P::next.get(c, p));
    } else {
        for (u32 q = B3D_PrimHead.get(c); q; q = P::next.get(c, q)) {
            if (P::next.get(c, q) == p) {
                P::next.set(c, q, P::next.get(c, p));
                break;
            }
        }
    }
    P::linked.set(c, p, 0);
    ret(c, 1);
}

namespace {
constexpr u32 AT = 0x113A30;  // a step of B3D_Main
constexpr u32 PROJECT = 0x11C288;

// The screen Z of a view depth, and the view depth of a screen Z.
float screen_z(EeCtx* c, float d) {
    float t = fpu_mul(fpu_mul(B3D_CamG.get(c), fpu_sub(d, B3D_CamNear.get(c))), B3D_CamFar.get(c));
    return fpu_add(B3D_CamZNear.get(c), fpu_div(t, d));
}
float view_depth(EeCtx* c, float z) {
    float far = B3D_CamFar.get(c);
    float s = fpu_div(fpu_sub(far, B3D_CamNear.get(c)), fpu_sub(B3D_CamZNear.get(c), B3D_CamZFar.get(c)));
    return fpu_sub(far, fpu_mul(s, z));
}

// Points given as x, y, z arrays at xs, ys, zs (4 bytes apart) made screen
// points at out (12 bytes apart); returns the view depths.
void prepare_points(EeCtx* c, u32 p, u32 n, u32 xs, u32 ys, u32 zs, u32 out, float* depth) {
    bool projected = (P::flags.get(c, p) & 0x0002) != 0;
    if (projected) {
        GuestFrame f(c, 96);
        u32 world = f.addr(0), view = f.addr(48);
        for (u32 i = 0; i < n; i++) {
            st<float>(c, world + 12 * i, ld<float>(c, xs + 4 * i));
            st<float>(c, world + 12 * i + 4, ld<float>(c, ys + 4 * i));
            st<float>(c, world + 12 * i + 8, ld<float>(c, zs + 4 * i));
        }
        call(c, AT, PROJECT, out, view, world, n, (s32)P::camera.get(c, p));
        for (u32 i = 0; i < n; i++) depth[i] = ld<float>(c, view + 12 * i + 8);
        return;
    }
    bool view_given = P::layer.get(c, p) == 2;
    for (u32 i = 0; i < n; i++) {
        u32 o = out + 12 * i;
        float z = ld<float>(c, zs + 4 * i);
        st<float>(c, o, ld<float>(c, xs + 4 * i));
        st<float>(c, o + 4, ld<float>(c, ys + 4 * i));
        if (view_given) {
            depth[i] = z;
            st<float>(c, o + 8, screen_z(c, z));
        } else {
            st<float>(c, o + 8, z);
            depth[i] = view_depth(c, z);
        }
    }
}
}  // namespace

void b3d_prepare_prims(EeCtx* c, s8 camera) {
    for (u32 p = B3D_PrimHead.get(c); p; p = P::next.get(c, p)) {
        if (P::camera.get(c, p) != camera || !(P::flags.get(c, p) & 0x0001)) continue;
        float d[4];
        switch (P::flags.get(c, p) >> 13) {
        case 0:
            prepare_points(c, p, 1, P::x.at(p), P::y.at(p), P::z.at(p), P::scrX.at(p), d);
            P::depth.set(c, p, d[0]);
            break;
        case 2:
            prepare_points(c, p, 4, Q::px.at(p), Q::py.at(p), Q::pz.at(p), p + Q::scrPos, d);
            P::depth.set(c, p, fpu_mul(fpu_add(fpu_add(fpu_add(d[0], d[1]), d[2]), d[3]), 0.25f));
            break;
        case 4:
            prepare_points(c, p, 2, L::px.at(p), L::py.at(p), L::pz.at(p), p + L::scrPos, d);
            P::depth.set(c, p, fpu_mul(fpu_add(d[1], d[0]), 0.5f));
            break;
        default:
            break;
        }
    }
}
