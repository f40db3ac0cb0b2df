// Light-filter drawing: the glow, the beam and the screen tint laid out
// every frame in the map camera's 2-D layer around the light's projected
// position.
#include "game/fmap/screen_effects/seff.h"
#include "game/guest_memory.h"

#include <cstdlib>
using F = SWEFLightFilter;
using W = ESEFLFilterWork;
using P = ::B3D2DPrim;

namespace {
// The prim numbers step by 32 per light slot, so slot 0 begins at 1509 and slot 1 at 1541. The
// slots' ranges would overlap if one light used more than 32 prims.
constexpr s32 MAP_CAMERA = 3, FIRST_PRIM = 1509;
// One thirty-second of a full turn in radians (2 pi / 32), so the 32 glow sectors close the
// circle.
constexpr float GLOW_STEP = 0.1963495f;  // 0x3E490FD8

// Reads the prim address that seff_setup_prim_body stored in the light's word k. The index is not
// checked here, and callers test the result for 0 before they write through it.
u32 prim_at(EeCtx* c, u32 w, u32 k) { return ld<u32>(c, W::prims.get(c, w) + 4 * k); }
s32 first_prim(EeCtx* c, u32 w) { return FIRST_PRIM + 32 * W::slot.get(c, w); }
bool hidden_bit(EeCtx* c, u32 w) { return (W::flags.get(c, w) & LFILTER_HIDDEN) != 0; }
// Changes bit 0 alone and keeps the other flag bits. The start value 0x488D has that bit set, so a
// freshly set up prim is shown.
void set_shown(EeCtx* c, u32 p, bool shown) {
    u16 f = P::flags.get(c, p);
    P::flags.set(c, p, shown ? (u16)(f | 1) : (u16)(f & ~1));
}
float vx(EeCtx* c, u32 p, u32 v) { return ld<float>(c, p + B3D2DQuad::px.off + 4 * v); }
float vy(EeCtx* c, u32 p, u32 v) { return ld<float>(c, p + B3D2DQuad::py.off + 4 * v); }
void set_v(EeCtx* c, u32 p, u32 v, float x, float y) {
    st<float>(c, p + B3D2DQuad::px.off + 4 * v, x);
    st<float>(c, p + B3D2DQuad::py.off + 4 * v, y);
}
// The negation runs in unsigned arithmetic because negating the lowest s32 would overflow. That
// one value comes back unchanged and still negative.
s32 abs32(s32 v) { return v < 0 ? (s32)(0u - (u32)v) : v; }

// The map camera's RwCamera, or 0.
u32 map_camera(EeCtx* c, u32 self) {
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, MAP_CAMERA);
    return cam != 0 ? B3DCamera::camera.get(c, cam) : 0;
}

// A matrix that turns offsets to face the map camera, or 0.
u32 billboard(EeCtx* c, u32 self, u32 rw) {
    // The word at +4 of the RwCamera is its frame, whose LTM gives the camera's world axes. The
    // caller owns the matrix returned from here and must destroy it.
    u32 ltm = call<u32>(c, self, addr_of::RwFrameGetLTM, ld<u32>(c, rw + 4));
    u32 m = call<u32>(c, self, dll_main_calls.RwMatrixCreate);
    // Without a camera LTM the new matrix goes back as created, so offsets then keep their world
    // axes.
    if (m == 0 || ltm == 0) return m;
    float at[3], up[3], right[3];
    for (u32 i = 0; i < 3; i++) {
        // Facing the camera means looking against its view direction, hence the minus sign. The up
        // axis comes from the new identity matrix, i.e. (0, 1, 0).
        at[i] = -ld<float>(c, ltm + 32 + 4 * i);
        up[i] = ld<float>(c, m + 16 + 4 * i);
    }
    // Right is up x at. With up (0, 1, 0) and at (0, 0, 1) it comes out as (1, 0, 0).
    right[0] = fpu_sub(fpu_mul(up[1], at[2]), fpu_mul(up[2], at[1]));
    right[1] = fpu_sub(fpu_mul(up[2], at[0]), fpu_mul(up[0], at[2]));
    right[2] = fpu_sub(fpu_mul(up[0], at[1]), fpu_mul(up[1], at[0]));
    for (u32 i = 0; i < 3; i++) {
        st<float>(c, m + 32 + 4 * i, at[i]);
        st<float>(c, m + 4 * i, right[i]);
    }
    // On a tilted camera up and at are not perpendicular, so right is shorter than 1. It is
    // normalised and read back before the true up is built from it as at x right.
    call(c, self, addr_of::RwV3dNormalize, m, m);
    for (u32 i = 0; i < 3; i++) right[i] = ld<float>(c, m + 4 * i);
    st<float>(c, m + 16, fpu_sub(fpu_mul(at[1], right[2]), fpu_mul(at[2], right[1])));
    st<float>(c, m + 20, fpu_sub(fpu_mul(at[2], right[0]), fpu_mul(at[0], right[2])));
    st<float>(c, m + 24, fpu_sub(fpu_mul(at[0], right[1]), fpu_mul(at[1], right[0])));
    call(c, self, addr_of::RwV3dNormalize, m + 16, m + 16);
    call(c, self, addr_of::RwMatrixOrthoNormalize, m, m);
    return m;
}

// A projected point in whole pixels of the 512 by 448 screen. x and y are filled in even when
// front is false, so test front before using them.
struct Screen {
    s32 x, y;
    bool front;
};
// The light (work +0) moved by the turned offset (ox, oy, oz), projected.
Screen project_offset(EeCtx* c, const SeffLayout& L, u32 self, u32 w, u32 m, float ox, float oy, float oz) {
    GuestFrame f(c, 48);
    // Three 16-byte slots of guest memory: the raw offset, the moved point and the projected
    // result. The called routines take guest addresses, so host locals would not do.
    u32 off = f.addr(0), pt = f.addr(16), out = f.addr(32);
    st<float>(c, off, ox);
    st<float>(c, off + 4, oy);
    st<float>(c, off + 8, oz);
    // Transforming as a vector applies the rotation without any translation; the light's world
    // position is added in the next step.
    if (m != 0) call(c, self, addr_of::RwV3dTransformVector, pt, off, m);
    else copy_words(c, pt, off, 12);
    for (u32 i = 0; i < 12; i += 4) st<float>(c, pt + i, fpu_add(ld<float>(c, w + i), ld<float>(c, pt + i)));
    s32 r = call<s32>(c, self, L.at(c, L.project_point), pt, out);
    return {ld<s32>(c, out), ld<s32>(c, out + 4), r != 0};
}

Screen project_light(EeCtx* c, const SeffLayout& L, u32 self, u32 w) {
    GuestFrame f(c, 16);
    s32 r = call<s32>(c, self, L.at(c, L.project_point), w, f.addr(0));
    return {ld<s32>(c, f.addr(0)), ld<s32>(c, f.addr(4)), r != 0};
}

// Copies the four colours into guest memory for the setup routine and places the quad at (0, 0).
// Glow and beam overwrite those corners later, while the screen tint keeps them.
void set_up_prim(EeCtx* c, const SeffLayout& L, u32 self, u32 w, u32 k, s32 n, u32 width, u32 height,
                 const u32 col[4], u32 prio) {
    GuestFrame f(c, 16);
    for (u32 v = 0; v < 4; v++) st<u32>(c, f.addr(4 * v), col[v]);
    call(c, self, L.at(c, L.setup_prim), W::prims.get(c, w) + 4 * k, n, (u32)MAP_CAMERA, width, height, f.addr(0), 0u,
         0u, prio);
    u32 p = prim_at(c, w, k);
    // This must follow the setup call, which resets the prim's blend to 1.
    if (F::blend.get(c, w) == 1 && p != 0) P::blend.set(c, p, 3);
}
}  // namespace

// (world point, result {x, y}) -> 1 when the point lies in front of the map camera.
void seff_project_point_body(EeCtx* c, const SeffLayout& L) {
    u32 pt = arg(c, 0), out = arg(c, 1);
    u32 self = L.at(c, L.project_point);
    u32 rw = map_camera(c, self);
    if (rw == 0) {
        st<s32>(c, out, 0);
        st<s32>(c, out + 4, 0);
        return ret(c, 0);
    }
    GuestFrame f(c, 16);
    // The matrix at +32 of the RwCamera is its view matrix. It yields x and y that, once divided
    // by depth, run from 0 to 1 across the view.
    call(c, self, addr_of::RwV3dTransformPoint, f.addr(0), pt, rw + 32);
    float px = ld<float>(c, f.addr(0)), py = ld<float>(c, f.addr(4)), pz = ld<float>(c, f.addr(8));
    // A view-space point (1, 1, 2) lands at (256, 224), the middle of the screen. For a point
    // behind the camera the numbers are still stored, and the return value tells it apart.
    st<s32>(c, out, fpu_cvt_w(fpu_mul(fpu_div(px, pz), 512.0f)));
    st<s32>(c, out + 4, fpu_cvt_w(fpu_mul(fpu_div(py, pz), 448.0f)));
    ret(c, pz >= 0.0f ? 1 : 0);
}

// (prim word, prim, camera, width, height, colours, x, y, priority) -> 1, or 0 without a prim.
void seff_setup_prim_body(EeCtx* c, const SeffLayout& L) {
    u32 word = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    u8 cam = arg<u8>(c, 2);
    s32 width = arg<s32>(c, 3), height = arg<s32>(c, 4);
    u32 col = arg(c, 5);
    s16 x = arg<s16>(c, 6), y = arg<s16>(c, 7);
    u8 prio = arg<u8>(c, 8);
    u32 self = L.at(c, L.setup_prim);
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    // On this path the caller's word is not written, so it keeps whatever it held before.
    if (p == 0) return ret(c, 0);
    P::flags.set(c, p, 0x488D);
    P::blend.set(c, p, 1);
    P::camera.set(c, p, cam);
    P::layer.set(c, p, 3);
    P::priority.set(c, p, prio);
    B3D2DQuad::texture.set(c, p, -1);
    copy_words(c, p + P::rgba, col, 16);
    // Corners run top left, top right, bottom right, bottom left. The glow depends on this order:
    // vertices 0 and 1 are its inner edge, 2 and 3 its rim.
    const u16 us[4] = {0, (u16)width, (u16)width, 0}, vs[4] = {0, 0, (u16)height, (u16)height};
    const float xs[4] = {(float)x, (float)(x + width), (float)(x + width), (float)x};
    const float ys[4] = {(float)y, (float)y, (float)(y + height), (float)(y + height)};
    for (u32 v = 0; v < 4; v++) {
        st<u16>(c, p + B3D2DQuad::us.off + 2 * v, us[v]);
        st<u16>(c, p + B3D2DQuad::vs.off + 2 * v, vs[v]);
        set_v(c, p, v, xs[v], ys[v]);
        st<float>(c, p + B3D2DQuad::pz.off + 4 * v, 65535.0f);
    }
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
    st<u32>(c, word, p);
    ret(c, 1);
}

// (work) -> 1. Kind 0: 32 sectors around the light from colour A to colour B.
void seff_lf_glow_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.lf_glow);
    // Prims are set up on the first call only; later calls just move them. The inner vertices
    // start with colour A and the rim with colour B.
    if (W::state.get(c, w) == 0) {
        u32 a = ld<u32>(c, w + F::colA), b = ld<u32>(c, w + F::colB);
        const u32 col[4] = {a, a, b, b};
        for (u32 k = 0; k < LFILTER_PRIMS; k++) set_up_prim(c, L, self, w, k, first_prim(c, w) + (s32)k, 1, 1, col, 0);
        W::state.set(c, w, 1);
    }
    float size = F::size.get(c, w);
    if (size == 0.0f) return ret(c, 1);
    Screen centre = project_light(c, L, self, w);
    u32 rw = map_camera(c, self);
    // This exit comes before the matrix is created, so nothing has to be released. The prims keep
    // their last position and visibility.
    if (rw == 0) return ret(c, 1);
    u32 m = billboard(c, self, rw);
    // Projects a point one glow size above the light along the camera-facing up axis. Its vertical
    // pixel distance is the radius: centre y 200 and rim y 150 give 50.
    Screen rim = project_offset(c, L, self, w, m, 0.0f, size, 0.0f);
    if (m != 0) call(c, self, dll_main_calls.RwMatrixDestroy, m);
    s32 radius = abs32((s32)((u32)rim.y - (u32)centre.y));
    bool hidden = !centre.front || !rim.front || hidden_bit(c, w);
    GuestFrame f(c, 16);
    u32 cen = f.addr(0), off = f.addr(8);
    st<s32>(c, cen, centre.x);
    st<s32>(c, cen + 4, centre.y);
    for (u32 k = 0; k < LFILTER_PRIMS; k++) {
        u32 p = prim_at(c, w, k);
        if (p == 0) continue;
        if (hidden) {
            set_shown(c, p, false);
            continue;
        }
        set_shown(c, p, true);
        // Angle 0 points straight down the screen, since sin gives x and cos gives y. Sector 8 is
        // a quarter turn on and points right.
        float ang = fpu_mul((float)k, GLOW_STEP);
        s32 dx = fpu_cvt_w(fpu_mul(call<float>(c, self, addr_of::sinf, ang), (float)radius));
        s32 dy = fpu_cvt_w(fpu_mul(call<float>(c, self, addr_of::cosf, ang), (float)radius));
        float x0 = (float)centre.x, y0 = (float)centre.y;
        float x3 = (float)(s32)((u32)centre.x + (u32)dx), y3 = (float)(s32)((u32)centre.y + (u32)dy);
        // Both inner vertices sit on the centre, which makes the quad a triangle. Resetting them
        // every frame also undoes the previous frame's clipping.
        set_v(c, p, 0, x0, y0);
        set_v(c, p, 1, x0, y0);
        set_v(c, p, 3, x3, y3);
        // Rim point k is vertex 3 of sector k and also vertex 2 of sector k - 1, so the previous
        // sector is complete only now.
        if (k > 0) {
            u32 q = prim_at(c, w, k - 1);
            if (q != 0) set_v(c, q, 2, x3, y3);
        }
        // The last sector closes the ring on vertex 3 of prim 0, which the pass for k = 0 placed
        // earlier in this frame.
        if (k == LFILTER_PRIMS - 1) {
            u32 q = prim_at(c, w, 0);
            if (q != 0) set_v(c, p, 2, vx(c, q, 3), vy(c, q, 3));
        }
        st<s32>(c, off, dx);
        st<s32>(c, off + 4, dy);
        // Must come after the rim vertices are written, because the callee reads them back from
        // the prims. For k = 0 it returns at once, as no sector is complete yet.
        call(c, self, L.at(c, L.lf_clip_segment), w, k, cen, off);
    }
    ret(c, 1);
}

// (work, k, centre, rim offsets of rim point k): finishes segment k - 1 (and
// segment 31 for k = 31), moving its inner vertices onto the clip line while
// the centre lies far off screen, then shades them.
void seff_lf_clip_segment_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    s32 k = arg<s32>(c, 1);
    u32 cen = arg(c, 2), off = arg(c, 3);
    u32 self = L.at(c, L.lf_clip_segment);
    if (k < 1 || k > 31) return;
    s32 cx = ld<s32>(c, cen), cy = ld<s32>(c, cen + 4);
    float fcx = (float)cx, fcy = (float)cy;
    // Clipping works along the axis on which the centre is farther out. The 64-bit absolute value
    // keeps the lowest s32 from overflowing.
    bool x_axis = std::llabs((long long)cx) >= std::llabs((long long)cy);
    // Far means more than one whole screen beyond an edge: 512 + 512 = 1024 on the right, 448 +
    // 448 = 896 below. A centre at x = 700 is therefore left unclipped.
    bool far = x_axis ? (cx < -512 || cx > 1024) : (cy < -448 || cy > 896);
    // Kept outside the lambda so that, for k = 31, segment 31 reuses the line found for segment
    // 30.
    float line = 0.0f;
    auto segment = [&](u32 s, s32 dx2, s32 dy2, bool find_line) {
        u32 p = prim_at(c, w, s);
        if (p == 0) return;
        if (far) {
            float x2 = vx(c, p, 2), y2 = vy(c, p, 2), x3 = vx(c, p, 3), y3 = vy(c, p, 3);
            s32 dx3 = fpu_cvt_w(fpu_sub(x3, fcx)), dy3 = fpu_cvt_w(fpu_sub(y3, fcy));
            if (x_axis) {
                if (find_line) {
                    bool right = cx > 1024;
                    float bound = right ? 1024.0f : -512.0f;
                    // The line sits at the bound unless a rim vertex lies even farther out, in
                    // which case it moves to that vertex. Vertex 3 takes precedence when both do.
                    line = bound;
                    if (right ? x2 > bound : x2 < bound) line = x2;
                    if (right ? x3 > bound : x3 < bound) line = x3;
                }
                float d = fpu_sub(line, fcx);
                // Slides the inner vertex along the ray from the centre to its rim vertex. With
                // centre (1500, 200), rim offset (-1000, 100) and the line at 1024, d is -476 and
                // y becomes 200 + 47.6 = 247.6.
                set_v(c, p, 1, line, fpu_add(fcy, fpu_div(fpu_mul(d, (float)dy2), (float)dx2)));
                set_v(c, p, 0, line, fpu_add(fcy, fpu_div(fpu_mul(d, (float)dy3), (float)dx3)));
            } else {
                if (find_line) {
                    bool below = cy > 896;
                    float bound = below ? 896.0f : -448.0f;
                    line = bound;
                    if (below ? y2 > bound : y2 < bound) line = y2;
                    if (below ? y3 > bound : y3 < bound) line = y3;
                }
                float d = fpu_sub(line, fcy);
                set_v(c, p, 1, fpu_add(fcx, fpu_div(fpu_mul(d, (float)dx2), (float)dy2)), line);
                set_v(c, p, 0, fpu_add(fcx, fpu_div(fpu_mul(d, (float)dx3), (float)dy3)), line);
            }
        }
        // Shading also runs for unclipped segments, whose inner vertices lie on the centre and so
        // get colour A.
        call(c, self, L.at(c, L.lf_shade_inner), w, s, cen, 2u);
        call(c, self, L.at(c, L.lf_shade_inner), w, s, cen, 3u);
    };
    segment((u32)k - 1, ld<s32>(c, off), ld<s32>(c, off + 4), true);
    // Segment 31 ends on rim point 0, whose offsets are not passed in, so they are recovered from
    // prim 0's vertex 3.
    if (k == 31) {
        u32 p0 = prim_at(c, w, 0);
        s32 dx2 = p0 != 0 ? fpu_cvt_w(fpu_sub(vx(c, p0, 3), fcx)) : 0;
        s32 dy2 = p0 != 0 ? fpu_cvt_w(fpu_sub(vy(c, p0, 3), fcy)) : 0;
        segment(31, dx2, dy2, false);
    }
}

// (work, prim index, centre, vertex 2 or 3): the inner partner of the vertex
// takes the gradient's colour at its distance from the centre.
void seff_lf_shade_inner_body(EeCtx* c, const SeffLayout& /*L*/) {
    u32 w = arg(c, 0);
    u32 idx = arg(c, 1), cen = arg(c, 2);
    s32 v = arg<s32>(c, 3);
    if (idx >= LFILTER_PRIMS) return;
    u32 p = prim_at(c, w, idx);
    if (p == 0) return;
    u32 partner = v == 2 ? 1 : 0;
    u32 outer = v == 2 ? 2 : 3;
    float cx = (float)ld<s32>(c, cen), cy = (float)ld<s32>(c, cen + 4);
    auto dist = [&](u32 i) {
        float dx = fpu_sub(vx(c, p, i), cx), dy = fpu_sub(vy(c, p, i), cy);
        return fpu_sqrt(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)));
    };
    float d_out = dist(outer), d_in = dist(partner);
    u32 a = ld<u32>(c, w + F::colA), b = ld<u32>(c, w + F::colB);
    u32 out = a;
    // An inner vertex still on the centre has distance 0 and keeps plain colour A; the test also
    // avoids dividing by 0.
    if (d_out != 0.0f && d_in != 0.0f) {
        float t = fpu_div(d_in, d_out), s = fpu_sub(1.0f, t);
        out = 0;
        for (u32 i = 0; i < 4; i++) {
            float ca = (float)((a >> (8 * i)) & 0xFF), cb = (float)((b >> (8 * i)) & 0xFF);
            // Blends each colour byte on its own. With distances 25 and 100, t is 0.25, so bytes
            // 200 in A and 100 in B give 175.
            out |= ((u32)fpu_cvt_w(fpu_add(fpu_mul(ca, s), fpu_mul(cb, t))) & 0xFF) << (8 * i);
        }
    }
    st<u32>(c, p + P::rgba + 4 * partner, out);
}

// (work) -> 1. Kind 1: 8 bands by 4 columns hanging below the light.
void seff_lf_beam_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.lf_beam);
    if (W::state.get(c, w) == 0) {
        u32 a = ld<u32>(c, w + F::colA), b = ld<u32>(c, w + F::colB);
        // Eight bands have nine edges. Prim 5 is band 1, column 1, and takes edge colours 1 and 2,
        // so adjoining bands meet in the same colour.
        u32 band[9];
        for (u32 k = 0; k < 9; k++) band[k] = lfilter_band_colour(a, b, k);
        for (u32 k = 0; k < LFILTER_PRIMS; k++) {
            const u32 col[4] = {band[k / 4], band[k / 4], band[k / 4 + 1], band[k / 4 + 1]};
            set_up_prim(c, L, self, w, k, first_prim(c, w) + (s32)k, 16, 16, col, 0);
        }
        W::state.set(c, w, 1);
    }
    float width = F::size.get(c, w);
    if (width == 0.0f) return ret(c, 1);
    Screen centre = project_light(c, L, self, w);
    u32 rw = map_camera(c, self);
    if (rw == 0) return ret(c, 1);
    u32 m = billboard(c, self, rw);
    Screen q1 = project_offset(c, L, self, w, m, width, 0.0f, 0.0f);
    Screen q2 = project_offset(c, L, self, w, m, 0.0f, -F::length.get(c, w), 0.0f);
    if (m != 0) call(c, self, dll_main_calls.RwMatrixDestroy, m);
    // Four columns share the projected width: 200 pixels give columns of 50 and edges from -100 to
    // 100 around the light. The cap applies to one column, not to the whole beam.
    float su = fpu_mul((float)abs32((s32)((u32)q1.x - (u32)centre.x)), 0.25f);
    if (su > 1024.0f) su = 1024.0f;
    float sv = fpu_mul((float)abs32((s32)((u32)q2.y - (u32)centre.y)), 0.125f);
    float ang = F::angle.get(c, w);
    float cs = call<float>(c, self, addr_of::cosf, ang), sn = call<float>(c, self, addr_of::sinf, ang);
    bool hidden = !centre.front || !q1.front || !q2.front || hidden_bit(c, w);
    float fcx = (float)centre.x, fcy = (float)centre.y;
    // Grid point (i, b): column edge i of 0-4 (u = (i - 2) su), band edge b of 0-8.
    auto gx = [&](s32 i, s32 b) {
        float u = fpu_mul((float)(i - 2), su), v = fpu_mul((float)b, sv);
        // Turns the grid about the light. At angle 0 the bands run straight down; at a quarter
        // turn they run to the right.
        return fpu_add(fpu_add(fcx, fpu_mul(u, cs)), fpu_mul(v, sn));
    };
    auto gy = [&](s32 i, s32 b) {
        float u = fpu_mul((float)(i - 2), su), v = fpu_mul((float)b, sv);
        return fpu_sub(fpu_add(fcy, fpu_mul(v, cs)), fpu_mul(u, sn));
    };
    for (s32 b = 0; b < 8; b++)
        for (s32 j = 0; j < 4; j++) {
            u32 p = prim_at(c, w, (u32)(4 * b + j));
            if (p == 0) continue;
            set_shown(c, p, !hidden);
            if (hidden) continue;
            // Neighbouring quads compute their shared corners from the same grid indices, so no
            // gaps open between them.
            set_v(c, p, 0, gx(j, b), gy(j, b));
            set_v(c, p, 1, gx(j + 1, b), gy(j + 1, b));
            set_v(c, p, 2, gx(j + 1, b + 1), gy(j + 1, b + 1));
            set_v(c, p, 3, gx(j, b + 1), gy(j, b + 1));
        }
    ret(c, 1);
}

// (work) -> 1. Kind 2: one full-screen quad with a colour per corner.
void seff_lf_screen_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.lf_screen);
    if (W::state.get(c, w) == 0) {
        // For this kind the first four words of the work are corner colours, where the other kinds
        // keep the light's position, so nothing here may project it.
        const u32 col[4] = {ld<u32>(c, w), ld<u32>(c, w + 4), ld<u32>(c, w + 8), ld<u32>(c, w + 12)};
        // Only prim 0 of the slot's range is used, with priority 1 where glow and beam pass 0.
        set_up_prim(c, L, self, w, 0, first_prim(c, w), 512, 448, col, 1);
        W::state.set(c, w, 1);
    }
    u32 p = prim_at(c, w, 0);
    if (p != 0) set_shown(c, p, !hidden_bit(c, w));
    ret(c, 1);
}
