// The render-state setters that skip the engine when a state already has
// the wanted value, and the drawing steps the camera pass and the 2-D prim
// renderers share: the projection of points through a camera, a rotation
// matrix from degrees, a camera's fog states and the two line kinds.
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/b3d/b3d_rec.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"

namespace {
using P = B3D2DPrim;
using L = B3D2DLine;
using LL = B3D2DLineList;

// Sets state s to v through the device when its current value differs.
void set_changed(EeCtx* c, u32 at, u32 s, s32 v) {
    // The device getter writes the current value through a pointer, so it needs a cell in guest
    // memory; a host local would have no address to hand over.
    GuestFrame f(c, 16);
    call(c, at, ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT), s, f.addr());
    // Both device entries are read from their slots at the time of the call, so a device table
    // changed later is still followed.
    if (ld<s32>(c, f.addr()) != v) call(c, at, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), s, v);
}
// Sends the state without reading it back first, unlike set_changed.
void dev_state(EeCtx* c, u32 at, u32 state, u32 value) { call(c, at, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), state, value); }

// The camera record of slot n, or 0 outside the pool.
u32 camera_record(EeCtx* c, s32 n) {
    // The test is on the signed number, before the cast to u32 below, so a negative slot ends here
    // and not as a huge offset.
    if (n < 0 || n >= B3D_CameraCount.get(c)) return 0;
    return B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * (u32)n;
}
}  // namespace

// The guest address serves twice, for entering the function and as the call site of the device
// calls; the state number is fixed per setter and the value is the first argument.
#define B3D_STATE_SETTER(name, addr, state)              \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                 \
        enter(c, addr);                                   \
        set_changed(c, addr, state, arg<s32>(c, 0));      \
    }
B3D_STATE_SETTER(B3D_SetTextureRasterState, 0x11C5D8, 1)
B3D_STATE_SETTER(B3D_SetTextureAddressState, 0x11C630, 2)
B3D_STATE_SETTER(B3D_SetShadeModeState, 0x11C688, 7)
B3D_STATE_SETTER(B3D_SetCullModeState, 0x11C6E0, 20)
B3D_STATE_SETTER(B3D_SetSrcBlendState, 0x11C738, 10)
B3D_STATE_SETTER(B3D_SetDestBlendState, 0x11C790, 11)
B3D_STATE_SETTER(B3D_SetVertexAlphaState, 0x11C7E8, 12)
B3D_STATE_SETTER(B3D_SetZTestState, 0x11C840, 6)
B3D_STATE_SETTER(B3D_SetZWriteState, 0x11C898, 8)
B3D_STATE_SETTER(B3D_SetTextureFilterState, 0x11C8F0, 9)
#undef B3D_STATE_SETTER

// (screen out, view out, points, count, camera slot): view-space points and
// their screen positions on the camera's target with the depth values of
// the camera being drawn. A slot outside the pool writes nothing; a target
// texture outside the pool or without a raster gives a target of size 0.
GAME_FUNC(B3D_CameraProjectPoints, 0x11C288, SIZE_UNKNOWN) {
    enter(c, 0x11C288);
    u32 screen = arg(c, 0), view = arg(c, 1), in = arg(c, 2);
    s32 count = arg<s32>(c, 3), slot = arg<s32>(c, 4);
    u32 cam = camera_record(c, slot);
    if (!cam) return;
    // Fills the whole view array in one call; the loop below reads it back, and the line list
    // takes its depths from it, so it needs 12 bytes for each point.
    call(c, addr_of::B3D_CameraProjectPoints, addr_of::RwV3dTransformPoints, view, in, count,
         B3DCamera::camera.get(c, cam) + RwCamera::viewMatrix);
    s16 target = B3DCamera::targetTexture.get(c, cam);
    u32 raster = 0;
    // Only -1 means the display. Other negative numbers match neither branch and leave raster at
    // 0.
    if (target == -1) {
        raster = B3DDisplayRaster.get(c);
    } else if (target >= 0 && target < B3D_TextureCount.get(c)) {
        u32 r = B3DTexture::raster.get(c, B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)target);
        // The pool field holds the address of an object whose first word is the raster, hence the
        // second load.
        if (r) raster = ld<u32>(c, r);
    }
    float w = raster ? fpu_cvt_s(ld<s32>(c, raster + 12)) : 0.0f;
    float h = raster ? fpu_cvt_s(ld<s32>(c, raster + 16)) : 0.0f;
    float near = B3D_CamNear.get(c), far = B3D_CamFar.get(c), g = B3D_CamG.get(c), zn = B3D_CamZNear.get(c);
    for (s32 i = 0; i < count; i++) {
        u32 v = view + 12 * (u32)i, s = screen + 12 * (u32)i;
        float vx = ld<float>(c, v), vy = ld<float>(c, v + 4), vz = ld<float>(c, v + 8);
        // x / z is a fraction of the target's width, so no half-width is added: vx 2, vz 8 and w
        // 640 give 160.
        st<float>(c, s, fpu_mul(fpu_div(vx, vz), w));
        st<float>(c, s + 4, fpu_mul(fpu_div(vy, vz), h));
        // At vz equal to near the product is 0 and the depth is exactly zn; beyond that it follows
        // 1 / vz, not vz.
        st<float>(c, s + 8, fpu_add(fpu_div(fpu_mul(fpu_mul(fpu_sub(vz, near), g), far), vz), zn));
    }
}

// (matrix, axis; angle in degrees): the rotation, its sine and cosine from
// the game's own polynomials.
GAME_FUNC(B3D_MatrixRotateDegrees, 0x11C3C8, SIZE_UNKNOWN) {
    enter(c, 0x11C3C8);
    u32 m = arg(c, 0), axis = arg(c, 1);
    float a = farg(c, 0);
    // Takes off whole turns and keeps the fraction: 725.5 gives n 725, 725 % 360 is 5, and 5 - 725
    // added to the angle leaves 5.5. The remainder has the sign of n, so -450.5 becomes -90.5.
    if (a >= 360.0f || a < 0.0f) {
        s32 n = fpu_cvt_w(a);
        a = fpu_add(fpu_cvt_s(sub32(n % 360, n)), a);
    }
    // Folds the angle into -180 to 180, so 270 becomes -90. The series below are expanded around 0
    // and lose accuracy as x grows.
    if (a > 180.0f) a = fpu_sub(a, 360.0f);
    else if (a < -180.0f) a = fpu_add(a, 360.0f);
    // Degrees to radians; the constant is pi in single precision.
    float x = fpu_div(fpu_mul(a, bits_float(0x40490FDB)), 180.0f);
    float x2 = fpu_mul(x, x);
    const float c6 = bits_float(0xAD47D74E), c5 = bits_float(0x310F74F6), c4 = bits_float(0x3493F27C),
                c3 = bits_float(0x37D00D01), c2 = bits_float(0x3AB60B61), c1 = bits_float(0x3D2AAAAB);
    // Horner steps in x2 from the highest term down. Adds and subtracts alternate because c4 and
    // c2 are stored positive, while c6 carries its own minus sign.
    float p = fpu_add(fpu_mul(x2, c6), c5);
    p = fpu_sub(fpu_mul(p, x2), c4);
    p = fpu_add(fpu_mul(p, x2), c3);
    p = fpu_sub(fpu_mul(p, x2), c2);
    p = fpu_add(fpu_mul(p, x2), c1);
    // Two more factors of x2 make the lowest term of p one in x to the fourth; the terms 1 and x2
    // / 2 are joined in the next step.
    p = fpu_mul(fpu_mul(p, x2), x2);
    float cosine = fpu_sub(1.0f, fpu_sub(fpu_mul(x2, 0.5f), p));
    const float s5 = bits_float(0x2F2EC9D3), s4 = bits_float(0x32D72F34), s3 = bits_float(0x3638EF1B),
                s2 = bits_float(0x39500D01), s1 = bits_float(0x3C088889), s0 = bits_float(0x3E2AAAAB);
    // The same scheme for the sine. The factor x2 * x afterwards makes its lowest term cubic, and
    // the linear term x is added last.
    float q = fpu_sub(fpu_mul(x2, s5), s4);
    q = fpu_add(fpu_mul(q, x2), s3);
    q = fpu_sub(fpu_mul(q, x2), s2);
    q = fpu_add(fpu_mul(q, x2), s1);
    q = fpu_sub(fpu_mul(q, x2), s0);
    q = fpu_mul(q, fpu_mul(x2, x));
    float sine = fpu_add(q, x);
    // The callee wants one minus the cosine, so 90 degrees passes about 1 and 1. The final 0 is
    // RenderWare's replace mode: the old contents of the matrix are overwritten, not combined.
    call(c, addr_of::B3D_MatrixRotateDegrees, RwMatrixRotateOneMinusCosineSine, m, axis, fpu_sub(1.0f, cosine), sine,
         0u);
}

// (camera slot): fog on with the camera's colour when its fog flag is set,
// else off; a slot outside the pool has fog off.
GAME_FUNC(B3D_SetCameraFogStates, 0x11C948, SIZE_UNKNOWN) {
    enter(c, 0x11C948);
    u32 cam = camera_record(c, arg<s32>(c, 0));
    // The off path touches only the enable state 14; the colour and type states keep their last
    // values.
    if (!cam || !(B3DCamera::flags.get(c, cam) & 0x40)) return dev_state(c, addr_of::B3D_SetCameraFogStates, 14, 0);
    dev_state(c, addr_of::B3D_SetCameraFogStates, 14, 1);
    u32 fc = cam + B3DCamera::fogColor;
    // Packs bytes stored as red, green, blue, alpha into a word with alpha on top: 10 20 30 FF in
    // hex becomes 0xFF102030.
    u32 rgba = (u32)ld<u8>(c, fc + 3) << 24 | (u32)ld<u8>(c, fc) << 16 | (u32)ld<u8>(c, fc + 1) << 8 | ld<u8>(c, fc + 2);
    dev_state(c, addr_of::B3D_SetCameraFogStates, 15, rgba);
    dev_state(c, addr_of::B3D_SetCameraFogStates, 16, 1);
}

namespace {
// Byte offsets inside one 64-byte vertex. A line is two such vertices back to back, so the second
// starts at verts + 64.
constexpr u32 V_X = 0, V_Y = 4, V_Z = 8, V_CAMZ = 12, V_INVZ = 24, V_RGBA = 32;

// Turns the prim's flags and blend number into device states. A blend row is 8 bytes, source
// factor first and destination factor second.
void line_states(EeCtx* c, u32 at, u32 p) {
    u16 flags = P::flags.get(c, p);
    u32 row = B3D_BLEND_TABLE + 8 * (u32)P::blend.get(c, p);
    call(c, at, addr_of::B3D_SetTextureFilterState, (flags & 0x0100) ? 2 : 1);
    call(c, at, addr_of::B3D_SetSrcBlendState, ld<s32>(c, row));
    call(c, at, addr_of::B3D_SetDestBlendState, ld<s32>(c, row + 4));
    call(c, at, addr_of::B3D_SetVertexAlphaState, (flags >> 11) & 1);
    call(c, at, addr_of::B3D_SetShadeModeState, (flags & 0x0004) ? 2 : 1);
    // These two flags switch something off, so a prim with neither bit both tests and writes
    // depth.
    call(c, at, addr_of::B3D_SetZWriteState, (flags & 0x0200) ? 0 : 1);
    call(c, at, addr_of::B3D_SetZTestState, (flags & 0x0400) ? 0 : 1);
    call(c, at, addr_of::B3D_SetCullModeState, 1);
    // Lines are drawn without fog, whatever B3D_SetCameraFogStates set for the camera.
    dev_state(c, at, 14, 0);
}

// Widens four colour bytes to four floats in the same order, still on the 0 to 255 scale.
void put_colour(EeCtx* c, u32 v, u32 rgba) {
    for (u32 k = 0; k < 4; k++) st<float>(c, v + V_RGBA + 4 * k, fpu_cvt_s(ld<u8>(c, rgba + k)));
}
// Leaves the colour floats alone, so a caller may set colours once and move the points many times.
void put_point(EeCtx* c, u32 v, float x, float y, float z, float d, float r) {
    st<float>(c, v + V_X, x);
    st<float>(c, v + V_Y, y);
    st<float>(c, v + V_Z, z);
    st<float>(c, v + V_CAMZ, d);
    st<float>(c, v + V_INVZ, r);
}
bool inside(EeCtx* c, u32 v) {
    float nearz = rwDeviceZNear.get(c), farz = rwDeviceZFar.get(c);
    float x = ld<float>(c, v + V_X), y = ld<float>(c, v + V_Y), z = ld<float>(c, v + V_Z);
    // Depth runs backwards here: the near plane has the larger device value, so z must lie from
    // farz up to nearz.
    return x >= -1700.0f && x <= 2200.0f && y >= -1700.0f && y <= 2200.0f && z >= farz && z <= nearz;
}
void draw_if_inside(EeCtx* c, u32 at, u32 verts) {
    // Both ends must pass. A line with one end outside is dropped whole, not clipped.
    if (inside(c, verts) && inside(c, verts + 64)) call(c, at, ld<u32>(c, RW_DEVICE_IM2D_PRIMITIVE_SLOT), 1, verts, 2);
}
// The offset of the prim's camera raster inside its parent, into off / off + 2.
void raster_offset(EeCtx* c, u32 at, u32 p, u32 off) {
    // The record address is worked out directly, so the prim must hold a camera slot inside the
    // pool.
    u32 cam = B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * (u32)(s32)P::camera.get(c, p);
    call(c, at, addr_of::RwRasterGetOffset, RwCamera::frameBuffer.get(c, B3DCamera::camera.get(c, cam)), off, off + 2);
}
}  // namespace

// (prim of kind 4): one line between its two prepared points.
GAME_FUNC(B3D_Draw2DLine, 0x11EDC8, SIZE_UNKNOWN) {
    enter(c, 0x11EDC8);
    u32 p = arg(c, 0);
    u16 flags = P::flags.get(c, p);
    // Without flag 0x0002 both ends use depth 1 and reciprocal 1. With it, a prim depth of 4 gives
    // 0.25 for both.
    float d = 1.0f, r = 1.0f;
    if (flags & 0x0002) {
        d = P::depth.get(c, p);
        r = fpu_div(1.0f, d);
    }
    // Two vertices of 64 bytes, then the raster offset pair at 128.
    GuestFrame f(c, 144);
    u32 verts = f.addr(0), off = f.addr(128);
    dev_state(c, addr_of::B3D_Draw2DLine, 1, 0);
    put_colour(c, verts, p + L::rgba);
    put_colour(c, verts + 64, p + L::rgba + 4);
    line_states(c, addr_of::B3D_Draw2DLine, p);
    if (flags & 0x0080) {
        raster_offset(c, addr_of::B3D_Draw2DLine, p, off);
        float ox = fpu_cvt_s(ld<s16>(c, off)), oy = fpu_cvt_s(ld<s16>(c, off + 2));
        for (u32 i = 0; i < 2; i++) {
            u32 pt = p + L::scrPos + 12 * i;
            // The shift is made in the prim itself, so its stored points differ after the draw;
            // the loop below reads the shifted values.
            st<float>(c, pt, fpu_sub(ld<float>(c, pt), ox));
            st<float>(c, pt + 4, fpu_sub(ld<float>(c, pt + 4), oy));
        }
    }
    for (u32 i = 0; i < 2; i++) {
        u32 pt = p + L::scrPos + 12 * i;
        put_point(c, verts + 64 * i, ld<float>(c, pt), ld<float>(c, pt + 4), ld<float>(c, pt + 8), d, r);
    }
    draw_if_inside(c, addr_of::B3D_Draw2DLine, verts);
}

// (prim of kind 5): N lines from the caller's arrays, two entries a line.
GAME_FUNC(B3D_Draw2DLineList, 0x11F1F0, SIZE_UNKNOWN) {
    enter(c, 0x11F1F0);
    u32 p = arg(c, 0);
    u16 flags = P::flags.get(c, p);
    GuestFrame f(c, 224);
    // After the vertices and the offset pair come three scratch areas of two 12-byte points each:
    // screen, view and world.
    u32 verts = f.addr(0), off = f.addr(128), scr = f.addr(144), view = f.addr(168), world = f.addr(192);
    dev_state(c, addr_of::B3D_Draw2DLineList, 1, 0);
    // Set once before the loop, since put_point leaves colours alone; the lines share one start
    // colour and one end colour.
    put_colour(c, verts, p + LL::rgba);
    put_colour(c, verts + 64, p + LL::rgba + 4);
    line_states(c, addr_of::B3D_Draw2DLineList, p);
    raster_offset(c, addr_of::B3D_Draw2DLineList, p, off);
    float ox = fpu_cvt_s(ld<s16>(c, off)), oy = fpu_cvt_s(ld<s16>(c, off + 2));
    u32 xs = LL::xs.get(c, p), ys = LL::ys.get(c, p), zs = LL::zs.get(c, p);
    u32 n = LL::count.get(c, p);
    // The count is in lines, so each array needs twice as many entries. A count of 0 draws nothing
    // but still sets the states.
    for (u32 k = 0; k < n; k++) {
        float d[2] = {1.0f, 1.0f}, r[2] = {1.0f, 1.0f};
        for (u32 e = 0; e < 2; e++) {
            u32 j = 2 * k + e;
            st<float>(c, world + 12 * e, ld<float>(c, xs + 4 * j));
            st<float>(c, world + 12 * e + 4, ld<float>(c, ys + 4 * j));
            st<float>(c, world + 12 * e + 8, ld<float>(c, zs + 4 * j));
        }
        // With the flag the entries are world points to be projected; without it they already are
        // screen positions and go through unchanged with depth 1.
        if (flags & 0x0002) {
            call(c, addr_of::B3D_Draw2DLineList, addr_of::B3D_CameraProjectPoints, scr, view, world, 2,
                 (s32)P::camera.get(c, p));
            for (u32 e = 0; e < 2; e++) {
                // The view-space z that the projection left behind gives each end its own depth,
                // where the single line shares one.
                d[e] = ld<float>(c, view + 12 * e + 8);
                r[e] = fpu_div(1.0f, d[e]);
            }
        } else {
            copy_words(c, scr, world, 24);
        }
        for (u32 e = 0; e < 2; e++) {
            float x = ld<float>(c, scr + 12 * e), y = ld<float>(c, scr + 12 * e + 4);
            // The shift is applied to local values, so the caller's arrays stay as they were.
            if (flags & 0x0080) {
                x = fpu_sub(x, ox);
                y = fpu_sub(y, oy);
            }
            put_point(c, verts + 64 * e, x, y, ld<float>(c, scr + 12 * e + 8), d[e], r[e]);
        }
        draw_if_inside(c, addr_of::B3D_Draw2DLineList, verts);
    }
}
