// The camera's view matrix and frustum, rebuilt from its frame's LTM each
// time the frame is synchronised: one pair of builders for perspective
// cameras and one for parallel ones. Every step is one single-precision
// operation in the order written, so the bits follow the console's.
#include "game/main/rw/engine/rwengine.h"

namespace {

using K = RwCamera;
using P = RwCameraFrustumPlane;

struct V3 {
    float x, y, z;
};
// A vector is three consecutive floats in guest memory at a, a + 4 and a + 8, the layout st3
// writes back.
V3 ld3(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
void st3(EeCtx* c, u32 a, V3 v) {
    st<float>(c, a, v.x);
    st<float>(c, a + 4, v.y);
    st<float>(c, a + 8, v.z);
}
V3 add(V3 a, V3 b) { return {fpu_add(a.x, b.x), fpu_add(a.y, b.y), fpu_add(a.z, b.z)}; }
V3 sub(V3 a, V3 b) { return {fpu_sub(a.x, b.x), fpu_sub(a.y, b.y), fpu_sub(a.z, b.z)}; }
V3 scale(V3 a, float s) { return {fpu_mul(a.x, s), fpu_mul(a.y, s), fpu_mul(a.z, s)}; }
V3 neg(V3 a) { return {-a.x, -a.y, -a.z}; }
// Adds the x and y products first, then z. The translation sums of view_matrix start with the y
// product instead, so swapping in this helper there could change the last bits.
float dot(V3 a, V3 b) { return fpu_add(fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.y, b.y)), fpu_mul(a.z, b.z)); }
V3 cross(V3 a, V3 b) {
    return {fpu_sub(fpu_mul(a.y, b.z), fpu_mul(a.z, b.y)), fpu_sub(fpu_mul(a.z, b.x), fpu_mul(a.x, b.z)),
            fpu_sub(fpu_mul(a.x, b.y), fpu_mul(a.y, b.x))};
}
// A zero vector has len 0 and is scaled by that 0, so it comes back as zero and the division by
// zero never happens.
V3 unit(V3 n) {
    float len = fpu_sqrt(dot(n, n));
    return scale(n, len > 0.0f ? fpu_div(1.0f, len) : len);
}

struct Ltm {
    V3 r, u, a, p;
};
// The camera must already be attached to a frame, because the parent pointer is followed without a
// test. The rows lie 16 bytes apart and the fourth word of each is left unread.
Ltm frame_ltm(EeCtx* c, u32 cam) {
    u32 m = RwObject::parent.get(c, cam) + RwFrame::ltm;
    return {ld3(c, m), ld3(c, m + 16), ld3(c, m + 32), ld3(c, m + 48)};
}

u32 corner(u32 cam, u32 k) { return cam + K::frustumCorners + 12 * k; }
V3 ld_corner(EeCtx* c, u32 cam, u32 k) { return ld3(c, corner(cam, k)); }

// The normal is stored as given, and the distance is its dot product with a corner read from guest
// memory, so the corners must hold their final world positions before this runs.
void plane(EeCtx* c, u32 cam, u32 j, V3 n, u32 on_corner) {
    u32 p = cam + K::frustumPlanes + RW_FRUSTUM_PLANE_SIZE * j;
    st3(c, p, n);
    P::distance.set(c, p, dot(n, ld_corner(c, cam, on_corner)));
    const float comp[3] = {n.x, n.y, n.z};
    // The raw sign bit decides, so -0.0 counts as negative. The normal (0, 0, 1) gives 1, 1, 1,
    // while its negation (-0, -0, -1) gives 0, 0, 0.
    for (u32 i = 0; i < 3; i++) P::closest.set(c, p, i, (float_bits(comp[i]) >> 31) ? 0 : 1);
}
V3 normal_of(EeCtx* c, u32 cam, u32 j) { return ld3(c, cam + K::frustumPlanes + RW_FRUSTUM_PLANE_SIZE * j); }

// The two view matrices differ only in the offset terms.
void view_matrix(EeCtx* c, u32 from, u32 cam, bool perspective) {
    Ltm m = frame_ltm(c, cam);
    float rx = K::recipViewWindow.get(c, cam, 0), ry = K::recipViewWindow.get(c, cam, 1);
    float ox = K::viewOffset.get(c, cam, 0), oy = K::viewOffset.get(c, cam, 1);
    u32 vm = cam + K::viewMatrix;
    float sx = fpu_mul(rx, -0.5f);
    // With no offset, perspective kx is 0.5, so after the divide by depth the view's edges land on
    // 0 and 1. The +r edge is the one at 0, since sx is negative. In the parallel case the 0.5
    // comes from the translation term instead, and the offset's shear vanishes at depth 1.
    float kx = perspective ? fpu_sub(0.5f, fpu_mul(ox, sx)) : -fpu_mul(ox, sx);
    V3 c0 = add(scale(m.a, kx), scale(m.r, sx));
    st<float>(c, vm + 0, c0.x);
    st<float>(c, vm + 16, c0.y);
    st<float>(c, vm + 32, c0.z);
    st<float>(c, vm + 48, fpu_sub(0.5f, fpu_add(fpu_add(fpu_add(fpu_mul(m.p.y, c0.y), fpu_mul(m.p.x, c0.x)),
                                                        fpu_mul(m.p.z, c0.z)), kx)));
    float sy = fpu_mul(ry, -0.5f);
    float ky = perspective ? fpu_add(fpu_mul(oy, sy), 0.5f) : fpu_mul(oy, sy);
    V3 c1 = add(scale(m.a, ky), scale(m.u, sy));
    st<float>(c, vm + 4, c1.x);
    st<float>(c, vm + 20, c1.y);
    st<float>(c, vm + 36, c1.z);
    st<float>(c, vm + 52, fpu_sub(0.5f, fpu_add(fpu_add(fpu_add(fpu_mul(m.p.y, c1.y), fpu_mul(m.p.x, c1.x)),
                                                        fpu_mul(m.p.z, c1.z)), ky)));
    st<float>(c, vm + 8, m.a.x);
    st<float>(c, vm + 24, m.a.y);
    st<float>(c, vm + 40, m.a.z);
    st<float>(c, vm + 56, -fpu_add(fpu_add(fpu_mul(m.p.x, m.a.x), fpu_mul(m.p.y, m.a.y)), fpu_mul(m.p.z, m.a.z)));
    // The twelve floats were stored one by one, so the matrix is optimised only once they are all
    // in place.
    call(c, from, RwMatrixOptimize, vm, 0u);
}

// Planes 0 and 1: the far and near planes along the at vector.
void depth_planes(EeCtx* c, u32 cam, V3 a) {
    plane(c, cam, 0, a, 4);
    // Plane 0 must be written first, as its stored normal is read back and negated. Corner 4 lies
    // on the far plane and corner 0 on the near one, and both normals point out of the volume.
    plane(c, cam, 1, neg(normal_of(c, cam, 0)), 0);
}

}  // namespace

GAME_FUNC(_rwCameraUpdatePerspectiveViewMatrix, 0x1B7E58, SIZE_UNKNOWN) {
    enter(c, 0x1B7E58);
    view_matrix(c, addr_of::_rwCameraUpdatePerspectiveViewMatrix, arg(c, 0), true);
}

GAME_FUNC(_rwCameraUpdateParallelViewMatrix, 0x1B8570, SIZE_UNKNOWN) {
    enter(c, 0x1B8570);
    view_matrix(c, addr_of::_rwCameraUpdateParallelViewMatrix, arg(c, 0), false);
}

GAME_FUNC(_rwCameraUpdatePerspectiveFrustum, 0x1B7590, SIZE_UNKNOWN) {
    enter(c, 0x1B7590);
    u32 cam = arg(c, 0);
    Ltm m = frame_ltm(c, cam);
    float vwx = K::viewWindow.get(c, cam, 0), vwy = K::viewWindow.get(c, cam, 1);
    float ox = K::viewOffset.get(c, cam, 0), oy = K::viewOffset.get(c, cam, 1);
    float n = K::nearPlane.get(c, cam), f = K::farPlane.get(c, cam);
    // The view offset moves the apex by -ox along r and +oy along u, the opposite signs
    // view_matrix allows for.
    V3 o = {fpu_add(fpu_mul(oy, m.u.x), fpu_mul(m.r.x, -ox)), fpu_add(fpu_mul(oy, m.u.y), fpu_mul(m.r.y, -ox)),
            fpu_add(fpu_mul(oy, m.u.z), fpu_mul(m.r.z, -ox))};
    V3 x = scale(m.r, vwx), y = scale(m.u, vwy);
    V3 w0 = add(add(m.a, x), y);
    V3 x2 = add(x, x), y2 = add(y, y);
    V3 w1 = sub(w0, x2), w2 = sub(w1, y2), w3 = add(w2, x2);
    // The near corner slots first hold the four points at unit distance, relative to the camera's
    // position. The loop below replaces them with the real near corners.
    st3(c, corner(cam, 0), w0);
    st3(c, corner(cam, 1), w1);
    st3(c, corner(cam, 2), w2);
    st3(c, corner(cam, 3), w3);
    for (u32 k = 0; k < 4; k++) {
        // Read corner k before it is overwritten. Scaling about the shifted apex keeps the window
        // fixed at depth 1: with a half-width of 0.5, ox 0.2 and depth 2, the +r edge is (0.5 +
        // 0.2) * 2 - 0.2 = 1.2, and at depth 1 it is 0.5.
        V3 d = sub(ld_corner(c, cam, k), o);
        V3 e = add(m.p, o);
        st3(c, corner(cam, k), add(scale(d, n), e));
        st3(c, corner(cam, k + 4), add(scale(d, f), e));
    }
    depth_planes(c, cam, m.a);
    // The order of p0 and p1 sets the normal's direction. With r cross u equal to a, the four
    // calls below give outward normals, matching the depth planes.
    auto side = [&](u32 j, u32 p0, u32 p1, u32 base, u32 on) {
        V3 b = ld_corner(c, cam, base);
        plane(c, cam, j, unit(cross(sub(ld_corner(c, cam, p0), b), sub(ld_corner(c, cam, p1), b))), on);
    };
    side(2, 1, 6, 5, 1);
    side(3, 4, 1, 5, 1);
    side(4, 3, 4, 7, 3);
    side(5, 6, 3, 7, 3);
}

GAME_FUNC(_rwCameraUpdateParallelFrustum, 0x1B8030, SIZE_UNKNOWN) {
    enter(c, 0x1B8030);
    u32 cam = arg(c, 0);
    float vwx = K::viewWindow.get(c, cam, 0), vwy = K::viewWindow.get(c, cam, 1);
    float ox = K::viewOffset.get(c, cam, 0), oy = K::viewOffset.get(c, cam, 1);
    float n = K::nearPlane.get(c, cam), f = K::farPlane.get(c, cam);
    float depth[2] = {n, f};
    // The offset shears the box around depth 1, where t is 0. With ox 0.2, a half-width of 0.5 and
    // a near depth of 2, t is -1 and the x range runs from -0.3 to 0.7.
    float t[2] = {fpu_sub(1.0f, n), fpu_sub(1.0f, f)};
    for (u32 h = 0; h < 2; h++) {
        float xp = fpu_add(fpu_mul(t[h], -ox), vwx), xm = fpu_add(fpu_mul(t[h], -ox), -vwx);
        float yp = fpu_add(fpu_mul(t[h], oy), vwy), ym = fpu_add(fpu_mul(t[h], oy), -vwy);
        st3(c, corner(cam, 4 * h + 0), {xp, yp, depth[h]});
        st3(c, corner(cam, 4 * h + 1), {xm, yp, depth[h]});
        st3(c, corner(cam, 4 * h + 2), {xm, ym, depth[h]});
        st3(c, corner(cam, 4 * h + 3), {xp, ym, depth[h]});
    }
    u32 ltm = RwObject::parent.get(c, cam) + RwFrame::ltm;
    // The corners are in camera space up to here and are turned into world space in place, so the
    // planes have to be built after this call.
    call(c, addr_of::_rwCameraUpdateParallelFrustum, RwV3dTransformPoints, corner(cam, 0), corner(cam, 0), 8, ltm);
    Ltm m = frame_ltm(c, cam);
    depth_planes(c, cam, m.a);
    V3 c1 = ld_corner(c, cam, 1), c5 = ld_corner(c, cam, 5);
    plane(c, cam, 2, unit(cross(sub(c1, c5), sub(ld_corner(c, cam, 6), c5))), 1);
    plane(c, cam, 3, unit(cross(sub(ld_corner(c, cam, 4), c5), sub(c1, c5))), 1);
    // Opposite sides of a parallel view share a direction, so the normals are only negated. The
    // distances are taken afresh at corner 3, which lies on both of these planes.
    plane(c, cam, 4, neg(normal_of(c, cam, 2)), 3);
    plane(c, cam, 5, neg(normal_of(c, cam, 3)), 3);
}
