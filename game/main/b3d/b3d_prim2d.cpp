// The renderers of the 2-D draw prims of kinds 0 to 3: sprites, sprite
// batches, quads and quad batches, drawn through the open device's indexed
// immediate-mode function after the render states are set from the flags.
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/rw/engine/rwengine.h"

namespace {
using P = B3D2DPrim;

// The renderer's frame: four 64-byte vertices, the five index lists, the
// corners, a rotation matrix, the raster offset and projected points.
constexpr u32 F_VERTS = 0, F_LISTS = 256, F_CORNERS = 304, F_MATRIX = 368, F_OFFSET = 432, F_SCREEN = 448,
              F_CAMPTS = 496, F_WORLD = 544, F_SIZE = 592;
// Byte offsets inside one 64-byte vertex. The position takes the first twelve bytes, and the
// colour at V_RGBA is four floats, so it fills bytes 32 to 47.
constexpr u32 V_X = 0, V_Y = 4, V_Z = 8, V_CAMZ = 12, V_U = 16, V_V = 20, V_INVZ = 24, V_RGBA = 32;

// None is a prim that asks for no texture, and NoRaster is one whose texture record holds no
// raster but which is drawn all the same. Abort makes the caller return before it sets any render
// state or draws.
enum class Tex { None, Ok, NoRaster, Abort };
struct TexInfo {
    Tex state;
    float width, height;
};

// Resolves a prim's texture slot and sets the texture raster.
[[gnu::always_inline]] inline TexInfo resolve_texture(EeCtx* c, u32 at, s16 slot, u32 prim, bool batch) {
    // Slot -1 is the valid way to ask for no texture, so it is tested ahead of the range check,
    // which would otherwise report it as an error.
    if (slot == -1) {
        call(c, at, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), 1, 0);
        return {Tex::None, 0, 0};
    }
    // Valid slots run from 0 to the texture count less one: with 8 textures, slots 8 and -2 both
    // end here. The test must come before the pool address is formed from the slot.
    if (slot < -1 || slot >= B3D_TextureCount.get(c)) {
        vcall(c, at, addr_of::B3D_Printf, 0u, (s32)slot);
        return {Tex::Abort, 0, 0};
    }
    u32 t = B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)slot;
    u32 raster = B3DTexture::raster.get(c, t);
    // The batch argument decides what a missing raster means: true gives up the whole prim, false
    // lets the draw go on with texels of zero. Of the four renderers only the sprite batch passes
    // true.
    if (!raster) {
        vcall(c, at, addr_of::B3D_Printf, 0u, (s32)P::id.get(c, prim));
        return {batch ? Tex::Abort : Tex::NoRaster, 0, 0};
    }
    call(c, at, addr_of::B3D_SetTextureRasterState, raster);
    // The size is handed back as floats because the callers divide texel positions by it to get
    // coordinates: texel 32 of a 64-wide texture becomes 0.5.
    return {Tex::Ok, fpu_cvt_s(B3DTexture::width.get(c, t)), fpu_cvt_s(B3DTexture::height.get(c, t))};
}

// Turns the prim's flag bits into device states. The values differ per state, so the bits cannot
// be passed through as they are: flags 0x0308 give address state 3, filter 2, Z write 0 and Z test
// 1.
void render_states(EeCtx* c, u32 at, u16 flags, u8 blend) {
    call(c, at, addr_of::B3D_SetTextureAddressState, (flags & 0x0008) ? 3 : 1);
    call(c, at, addr_of::B3D_SetTextureFilterState, (flags & 0x0100) ? 2 : 1);
    // A blend row is 8 bytes, the source factor first and the destination factor 4 bytes on, so
    // blend 3 reads the words at 24 and 28.
    call(c, at, addr_of::B3D_SetSrcBlendState, ld<u32>(c, B3D_BLEND_TABLE + 8 * blend));
    call(c, at, addr_of::B3D_SetDestBlendState, ld<u32>(c, B3D_BLEND_TABLE + 8 * blend + 4));
    call(c, at, addr_of::B3D_SetVertexAlphaState, (flags >> 11) & 1);
    call(c, at, addr_of::B3D_SetShadeModeState, (flags & 0x0004) ? 2 : 1);
    // Bits 0x0200 and 0x0400 are switches that turn depth writing and depth testing off, so a prim
    // with neither bit gets both.
    call(c, at, addr_of::B3D_SetZWriteState, (flags & 0x0200) ? 0 : 1);
    call(c, at, addr_of::B3D_SetZTestState, (flags & 0x0400) ? 0 : 1);
    call(c, at, addr_of::B3D_SetCullModeState, 1);
    // This state has no setter of its own here and goes straight to the device's function, whose
    // address is loaded from the device table at the time of the call.
    call(c, at, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), 14, 0);
}

// Gives the guest address of vertex i, for ld and st; vo below gives the same place as an offset
// from the frame's start, for host access.
u32 vert(u32 f, u32 i) { return f + F_VERTS + 64 * i; }

void put_colour(EeCtx* c, u32 v, u32 rgba) {
    // The bytes are widened to floats without scaling, so 255 is stored as 255.0 and not as 1.0.
    for (u32 k = 0; k < 4; k++) st<float>(c, v + V_RGBA + 4 * k, fpu_cvt_s(ld<u8>(c, rgba + k)));
}
void put_uv(EeCtx* c, u32 v, float u, float vv) {
    st<float>(c, v + V_U, u);
    st<float>(c, v + V_V, vv);
}
// Both values describe one depth: invz must be the reciprocal of camz. Prims that are not
// projected use 1 for both.
void put_z(EeCtx* c, u32 v, float camz, float invz) {
    st<float>(c, v + V_CAMZ, camz);
    st<float>(c, v + V_INVZ, invz);
}

// Vertex i's offset in the frame.
constexpr u32 vo(u32 i) { return F_VERTS + 64 * i; }

// All bounds are inclusive, and farz is the lower end of the Z range, so the device's near Z is
// the larger number. A coordinate that is not a number fails its comparisons and counts as
// outside.
bool inside(const GuestRec& F, u32 v, float nearz, float farz) {
    float x = F.load<float>(v + V_X), y = F.load<float>(v + V_Y), z = F.load<float>(v + V_Z);
    return x >= -1700.0f && x <= 2200.0f && y >= -1700.0f && y <= 2200.0f && z >= farz && z <= nearz;
}

// The clip test and the draw of one quad: whole when all four vertices are
// inside, else the list of the lowest vertex outside with as many indices
// as vertices are inside.
void clip_draw(const GuestRec& F, u32 at) {
    EeCtx* c = F.c;
    u32 f = F.a;
    float nearz = rwDeviceZNear.get(c), farz = rwDeviceZFar.get(c);
    // With only vertex 1 outside, first_out ends as 1 and in as 3, so the second list is drawn
    // with three indices. With vertices 0 and 2 outside, the first list is taken with two.
    s32 first_out = -1, in = 0;
    for (u32 i = 0; i < 4; i++) {
        if (inside(F, vo(i), nearz, farz)) in++;
        else if (first_out < 0) first_out = (s32)i;
    }
    // Each list is 8 bytes, room for four 16-bit indices. The lists for a vertex outside lie at 0,
    // 8, 16 and 24, and the list of the whole quad follows them at 32.
    u32 list = f + F_LISTS + (first_out < 0 ? 32 : 8 * (u32)first_out);
    // The arguments are the primitive type, the vertices, their count, the index list and the
    // number of indices. That number is 4 for a whole quad, and the call is made even when it is
    // 0.
    call(c, at, ld<u32>(c, RW_DEVICE_IM2D_INDEXED_SLOT), 4, f + F_VERTS, 4, list, in);
}
void clip_draw(EeCtx* c, u32 at, u32 f) { clip_draw(GuestRec(c, f, F_SIZE), at); }
// The same with the four vertices' positions as they were just stored in
// the frame's host bytes (nothing ran since): read from registers.
void clip_draw(const GuestRec& F, u32 at, const float (&x)[4], const float (&y)[4], const float (&z)[4]) {
    EeCtx* c = F.c;
    float nearz = rwDeviceZNear.get(c), farz = rwDeviceZFar.get(c);
    s32 first_out = -1, in = 0;
    for (u32 i = 0; i < 4; i++) {
        // These bounds repeat those of inside(), and the choice of list repeats the overload
        // above. A change to one must be made in the other, or single sprites would be cut
        // differently from the other prims.
        if (x[i] >= -1700.0f && x[i] <= 2200.0f && y[i] >= -1700.0f && y[i] <= 2200.0f && z[i] >= farz && z[i] <= nearz)
            in++;
        else if (first_out < 0)
            first_out = (s32)i;
    }
    u32 list = F.a + F_LISTS + (first_out < 0 ? 32 : 8 * (u32)first_out);
    call(c, at, ld<u32>(c, RW_DEVICE_IM2D_INDEXED_SLOT), 4, F.a + F_VERTS, 4, list, in);
}

void copy_lists(EeCtx* c, u32 f) {
    // Copies the five 8-byte lists as ten words. clip_draw passes an address within this copy, so
    // it must be filled before the first draw.
    for (u32 i = 0; i < 40; i += 4) st<u32>(c, f + F_LISTS + i, ld<u32>(c, B3D_INDEX_LISTS + i));
}

// The camera raster's offset inside its parent raster, for flag 0x0080.
void raster_offset(EeCtx* c, u32 at, u32 f, s8 camera, float& ox, float& oy) {
    // The camera slot is signed and is widened with its sign before the multiplication. No range
    // check is made, so the caller must supply a slot of the pool.
    u32 cam = B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * (u32)(s32)camera;
    u32 raster = ld<u32>(c, ld<u32>(c, cam) + 96);
    // The engine writes two signed halfwords side by side at F_OFFSET, which are then read back as
    // s16 so that a negative offset keeps its sign.
    call(c, at, addr_of::RwRasterGetOffset, raster, f + F_OFFSET, f + F_OFFSET + 2);
    ox = fpu_cvt_s(ld<s16>(c, f + F_OFFSET));
    oy = fpu_cvt_s(ld<s16>(c, f + F_OFFSET + 2));
}

// Corners relative to the pivot, mirrored by the flags: two x and two y
// values, each converted and mirrored once: (x0, y0), (x1, y0), (x1, y1),
// (x0, y1), z 0.
void corner_values(u16 w, u16 h, s16 pvx, s16 pvy, u16 flags, float (&xs)[4], float (&ys)[4]) {
    // The operands widen to int before the subtraction, so a pivot beyond the size gives a
    // negative value and does not wrap. A width of 32 with pivot 16 gives x0 = -16 and x1 = 16.
    float x0 = fpu_cvt_s(-pvx), x1 = fpu_cvt_s(w - pvx), y0 = fpu_cvt_s(-pvy), y1 = fpu_cvt_s(h - pvy);
    // Mirroring negates the offsets about the pivot, so a width of 32 with pivot 8 goes from -8
    // and 24 to 8 and -24. The texels stay with their vertices, which is what turns the picture
    // over.
    if (flags & 0x0010) x0 = fpu_sub(0.0f, x0), x1 = fpu_sub(0.0f, x1);
    if (flags & 0x0020) y0 = fpu_sub(0.0f, y0), y1 = fpu_sub(0.0f, y1);
    xs[0] = x0, xs[1] = x1, xs[2] = x1, xs[3] = x0;
    ys[0] = y0, ys[1] = y0, ys[2] = y1, ys[3] = y1;
}
void corners(EeCtx* c, u32 f, u16 w, u16 h, s16 pvx, s16 pvy, u16 flags) {
    float xs[4], ys[4];
    corner_values(w, h, pvx, pvy, flags, xs, ys);
    for (u32 i = 0; i < 4; i++) {
        // The corners are laid out as 12-byte vectors with a z of their own because rotate_corners
        // hands this array to the engine's point transform.
        st<float>(c, f + F_CORNERS + 12 * i, xs[i]);
        st<float>(c, f + F_CORNERS + 12 * i + 4, ys[i]);
        st<float>(c, f + F_CORNERS + 12 * i + 8, 0.0f);
    }
}

void rotate_corners(EeCtx* c, u32 at, u32 f, u32 axis, float angle) {
    call(c, at, addr_of::B3D_MatrixRotateDegrees, f + F_MATRIX, axis, angle);
    // The points are transformed in place, so the unrotated corners are gone afterwards. They must
    // still be relative to the pivot here, as the rotation turns about the origin.
    call(c, at, addr_of::RwV3dTransformPoints, f + F_CORNERS, f + F_CORNERS, 4, f + F_MATRIX);
}

// Projects `n` world points at F_WORLD through the camera into F_SCREEN / F_CAMPTS.
void project(EeCtx* c, u32 at, u32 f, u32 n, s8 camera) {
    // The screen, camera and world areas each hold 48 bytes, or four 12-byte points, so n must not
    // go above 4. A larger n would run into the next area of the frame.
    call(c, at, addr_of::B3D_CameraProjectPoints, f + F_SCREEN, f + F_CAMPTS, f + F_WORLD, n, (s32)camera);
}
}  // namespace

// (prim): one rectangle with pivot, mirror, scale and rotation. Its frame
// lies on the guest stack, in RAM or the scratchpad, so every step writes
// the frame's host bytes; the values of the prim are read through its view
// (the prim may lie anywhere).
GAME_FUNC(B3D_Draw2DSprite, 0x11CA00, SIZE_UNKNOWN) {
    enter(c, 0x11CA00);
    u32 p = arg(c, 0);
    GuestFrame fr(c, F_SIZE);
    u32 f = fr.addr();
    u8* fh = rt_guest_range(f, F_SIZE);
    if (!fh) rt_fatal(c, "B3D_Draw2DSprite: its stack frame at %08X is outside memory", f);
    // Writes go through the host pointer at a frame offset, not a guest address, so vo() belongs
    // with it and vert() does not.
    auto put = [fh](u32 off, float v) { rt_store_<float>(fh + off, v); };
    GuestRec pr(c, p, B3D_PRIM_SIZE);
    const u8* lists = rt_guest_range(B3D_INDEX_LISTS, 40);
    for (u32 i = 0; i < 40; i += 4)
        rt_store_<u32>(fh + F_LISTS + i, lists ? rt_load_<u32>(lists + i) : ld<u32>(c, B3D_INDEX_LISTS + i));
    u16 flags = pr.get(P::flags);
    float depth = pr.get(P::depth), scale = pr.get(P::scale), angle = pr.get(P::angle);
    // Size falls off with distance only when both bits, 0x0040 and 0x0002, are set: scale 2 at
    // depth 4 becomes 0.5. A depth of zero keeps the given scale and avoids the division.
    if ((flags & 0x0042) == 0x0042 && depth != 0.0f) scale = fpu_div(scale, depth);
    bool d3 = flags & 0x0002;
    // The depth is the view depth b3d_prepare_prims stored in the prim, so that step must come
    // first. A depth of 4 gives camz 4 and invz 0.25.
    float camz = d3 ? depth : 1.0f, invz = d3 ? fpu_div(1.0f, depth) : 1.0f;
    TexInfo t = resolve_texture(c, addr_of::B3D_Draw2DSprite, pr.get(P::texture), p, false);
    if (t.state == Tex::Abort) return;
    // The prim's view is taken afresh after each step that calls out, here and below, before more
    // fields are read or written through it.
    pr = GuestRec(c, p, B3D_PRIM_SIZE);
    u16 u = pr.get(P::u), v = pr.get(P::v), w = pr.get(P::w), h = pr.get(P::h);
    float uL = 0, vT = 0, uR = 0, vB = 0;
    if (t.state == Tex::Ok) {
        // Only an unrotated sprite with flag 0x0100 and a scale of at most 2 may use its exact far
        // texel edges. Others have those edges moved slightly.
        bool plain = scale <= 2.0f && angle == 0.0f && (flags & 0x0100);
        uL = fpu_div(fpu_cvt_s(u), t.width);
        vT = fpu_div(fpu_cvt_s(v), t.height);
        // The two edges move by different steps and cannot share one expression. With u = 0, w =
        // 32 and a 64-wide texture, the plain right edge is 32 / 64 and the other 31.9 / 64; the
        // bottom edge gains 0.01 instead.
        uR = fpu_div(!(flags & 0x0010) && plain ? fpu_cvt_s(u + w) : fpu_sub(fpu_cvt_s(u + w), 0.1f), t.width);
        vB = fpu_div(!(flags & 0x0020) && plain ? fpu_cvt_s(v + h) : fpu_add(fpu_cvt_s(v + h), 0.01f), t.height);
    }
    // The order matches corner_values: left top, right top, right bottom, left bottom. Changing
    // one order without the other would twist the picture over the quad.
    const float us[4] = {uL, uR, uR, uL}, vs[4] = {vT, vT, vB, vB};
    render_states(c, addr_of::B3D_Draw2DSprite, flags, pr.get(P::blend));
    pr = GuestRec(c, p, B3D_PRIM_SIZE);
    // The colour bytes are read once when the frame's vertices cannot
    // overlap them (the prim in host memory, apart), else before each store.
    const bool apart = pr.h && host_apart(pr.h + P::rgba, 4, fh, F_SIZE);
    float col[4] = {};
    if (apart)
        for (u32 k = 0; k < 4; k++) col[k] = fpu_cvt_s(pr.h[P::rgba + k]);
    for (u32 i = 0; i < 4; i++) {
        for (u32 k = 0; k < 4; k++) put(vo(i) + V_RGBA + 4 * k, apart ? col[k] : fpu_cvt_s(pr.load<u8>(P::rgba + k)));
        put(vo(i) + V_U, us[i]);
        put(vo(i) + V_V, vs[i]);
        put(vo(i) + V_CAMZ, camz);
        put(vo(i) + V_INVZ, invz);
    }
    // The corners stay in registers as stored; a call out reads them back
    // from the frame.
    float cx[4], cy[4], cz[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    corner_values(w, h, pr.get(P::pivotX), pr.get(P::pivotY), flags, cx, cy);
    for (u32 i = 0; i < 4; i++) put(F_CORNERS + 12 * i, cx[i]), put(F_CORNERS + 12 * i + 4, cy[i]), put(F_CORNERS + 12 * i + 8, cz[i]);
    // After a call out the frame holds the true corners and the locals may be stale, above all
    // after a rotation, which rewrites the corners in the frame.
    auto reload = [&] {
        for (u32 i = 0; i < 4; i++) {
            cx[i] = rt_load_<float>(fh + F_CORNERS + 12 * i);
            cy[i] = rt_load_<float>(fh + F_CORNERS + 12 * i + 4);
            cz[i] = rt_load_<float>(fh + F_CORNERS + 12 * i + 8);
        }
    };
    if (flags & 0x0080) {
        float ox, oy;
        raster_offset(c, addr_of::B3D_Draw2DSprite, f, pr.get(P::camera), ox, oy);
        reload();
        pr = GuestRec(c, p, B3D_PRIM_SIZE);
        // The shifted position is stored in the prim itself. b3d_prepare_prims must therefore
        // write scrX and scrY again before the next draw, or the offset would be taken away twice.
        pr.set(P::scrX, fpu_sub(pr.get(P::scrX), ox));
        pr.set(P::scrY, fpu_sub(pr.get(P::scrY), oy));
    }
    // Scaling happens while the corners are still relative to the pivot, so the pivot stays put:
    // corners at -16 and 16 with scale 2 become -32 and 32.
    if (scale != 1.0f)
        for (u32 i = 0; i < 4; i++) {
            cx[i] = fpu_mul(cx[i], scale), cy[i] = fpu_mul(cy[i], scale);
            put(F_CORNERS + 12 * i, cx[i]), put(F_CORNERS + 12 * i + 4, cy[i]);
        }
    if (angle != 0.0f) {
        rotate_corners(c, addr_of::B3D_Draw2DSprite, f, B3D_AXIS_SPRITE, angle);
        reload();
        pr = GuestRec(c, p, B3D_PRIM_SIZE);
    }
    float sx = pr.get(P::scrX), sy = pr.get(P::scrY), sz = pr.get(P::scrZ);
    float vx[4], vy[4], vz[4];
    for (u32 i = 0; i < 4; i++) {
        // Adding the position last puts the pivot exactly on it: corners at -16 and 16 with scrX
        // 100 give 84 and 116.
        vx[i] = fpu_add(cx[i], sx), vy[i] = fpu_add(cy[i], sy), vz[i] = fpu_add(cz[i], sz);
        put(vo(i) + V_X, vx[i]), put(vo(i) + V_Y, vy[i]), put(vo(i) + V_Z, vz[i]);
    }
    clip_draw(GuestRec(c, f, F_SIZE), addr_of::B3D_Draw2DSprite, vx, vy, vz);
}

// (prim): the same rectangle at `count` positions.
GAME_FUNC(B3D_Draw2DSpriteBatch, 0x11D3E0, SIZE_UNKNOWN) {
    enter(c, 0x11D3E0);
    using B = B3D2DSpriteBatch;
    u32 p = arg(c, 0);
    GuestFrame fr(c, F_SIZE);
    u32 f = fr.addr();
    copy_lists(c, f);
    u16 flags = P::flags.get(c, p);
    // The texture slot is read through the batch's own layout, while flags, blend, camera and
    // colour come from the layout shared by all prims.
    TexInfo t = resolve_texture(c, addr_of::B3D_Draw2DSpriteBatch, B::texture.get(c, p), p, true);
    if (t.state == Tex::Abort) return;
    render_states(c, addr_of::B3D_Draw2DSpriteBatch, flags, P::blend.get(c, p));
    // One colour serves all corners and all positions. It is stored once, as the loop below
    // rewrites only position, depth and texels.
    for (u32 i = 0; i < 4; i++) put_colour(c, vert(f, i), p + P::rgba);
    u16 u = B::u.get(c, p), v = B::v.get(c, p), w = B::w.get(c, p), h = B::h.get(c, p);
    float angle = B::angle.get(c, p);
    corners(c, f, w, h, B::pivotX.get(c, p), B::pivotY.get(c, p), flags);
    // The rotation is the same for each position and is done once, ahead of the loop. The scale
    // can change with depth and has to wait.
    if (angle != 0.0f) rotate_corners(c, addr_of::B3D_Draw2DSpriteBatch, f, B3D_AXIS_BATCH, angle);
    float ox = 0, oy = 0;
    raster_offset(c, addr_of::B3D_Draw2DSpriteBatch, f, P::camera.get(c, p), ox, oy);
    // The unscaled corners are kept here so that each position starts from them; scaling them in
    // place would carry one position's scale into the next.
    float base[4][3];
    for (u32 i = 0; i < 4; i++)
        for (u32 k = 0; k < 3; k++) base[i][k] = ld<float>(c, f + F_CORNERS + 12 * i + 4 * k);
    u16 count = B::count.get(c, p);
    u32 xs = B::xs.get(c, p), ys = B::ys.get(c, p), zs = B::zs.get(c, p);
    for (u32 n = 0; n < count; n++) {
        float x = ld<float>(c, xs + 4 * n), y = ld<float>(c, ys + 4 * n), z = ld<float>(c, zs + 4 * n);
        float camz = 1.0f, invz = 1.0f;
        // With this flag the arrays hold world points, and each is projected on its own; without
        // it they already hold screen positions. The depth is the third component of the
        // camera-space point, hence the 8.
        if (flags & 0x0002) {
            st<float>(c, f + F_WORLD, x);
            st<float>(c, f + F_WORLD + 4, y);
            st<float>(c, f + F_WORLD + 8, z);
            project(c, addr_of::B3D_Draw2DSpriteBatch, f, 1, P::camera.get(c, p));
            x = ld<float>(c, f + F_SCREEN);
            y = ld<float>(c, f + F_SCREEN + 4);
            z = ld<float>(c, f + F_SCREEN + 8);
            camz = ld<float>(c, f + F_CAMPTS + 8);
            invz = fpu_div(1.0f, camz);
        }
        // The shift is made on local values, so the caller's position arrays stay as they were.
        if (flags & 0x0080) {
            x = fpu_sub(x, ox);
            y = fpu_sub(y, oy);
        }
        // The scale is read again for each position, so the division by depth starts from the
        // prim's own value: scale 2 gives 0.5 at depth 4 and 0.25 at depth 8.
        float scale = B::scale.get(c, p);
        if ((flags & 0x0042) == 0x0042 && camz != 0.0f) scale = fpu_div(scale, camz);
        // The texels are worked out inside the loop because the far edges depend on the scale,
        // which may differ at each position.
        if (t.state == Tex::Ok) {
            bool rough = (flags & 0x0010) || scale > 2.0f || angle != 0.0f;
            bool rough_v = (flags & 0x0020) || scale > 2.0f || angle != 0.0f;
            float ue = fpu_cvt_s(u + w), ve = fpu_cvt_s(v + h);
            // For a far edge at texel 32 the three outcomes are 31.9 when mirrored, enlarged or
            // rotated, 32 with flag 0x0100, and 32.1 otherwise. The vertical edge follows the same
            // rule with its own mirror flag.
            ue = rough ? fpu_sub(ue, 0.1f) : (flags & 0x0100) ? ue : fpu_add(ue, 0.1f);
            ve = rough_v ? fpu_sub(ve, 0.1f) : (flags & 0x0100) ? ve : fpu_add(ve, 0.1f);
            float uL = fpu_div(fpu_cvt_s(u), t.width), vT = fpu_div(fpu_cvt_s(v), t.height);
            float uR = fpu_div(ue, t.width), vB = fpu_div(ve, t.height);
            const float uu[4] = {uL, uR, uR, uL}, vv[4] = {vT, vT, vB, vB};
            for (u32 i = 0; i < 4; i++) put_uv(c, vert(f, i), uu[i], vv[i]);
        }
        for (u32 i = 0; i < 4; i++) {
            float cx = base[i][0], cy = base[i][1];
            if (scale != 1.0f) {
                cx = fpu_mul(cx, scale);
                cy = fpu_mul(cy, scale);
            }
            u32 vv = vert(f, i);
            st<float>(c, vv + V_X, fpu_add(cx, x));
            st<float>(c, vv + V_Y, fpu_add(cy, y));
            st<float>(c, vv + V_Z, fpu_add(base[i][2], z));
            put_z(c, vv, camz, invz);
        }
        clip_draw(c, addr_of::B3D_Draw2DSpriteBatch, f);
        preempt(c);
    }
}

// (prim): one quad of four free vertices.
GAME_FUNC(B3D_Draw2DQuad, 0x11DE80, SIZE_UNKNOWN) {
    enter(c, 0x11DE80);
    using Q = B3D2DQuad;
    u32 p = arg(c, 0);
    GuestFrame fr(c, F_SIZE);
    u32 f = fr.addr();
    copy_lists(c, f);
    u16 flags = P::flags.get(c, p);
    float depth = P::depth.get(c, p);
    bool d3 = flags & 0x0002;
    // The whole quad shares one depth, even when its vertices lie at different distances, since
    // b3d_prepare_prims stores their average.
    float camz = d3 ? depth : 1.0f, invz = d3 ? fpu_div(1.0f, depth) : 1.0f;
    TexInfo t = resolve_texture(c, addr_of::B3D_Draw2DQuad, Q::texture.get(c, p), p, false);
    if (t.state == Tex::Abort) return;
    for (u32 i = 0; i < 4; i++) {
        float uu = 0, vv = 0;
        if (t.state == Tex::Ok) {
            uu = fpu_div(fpu_cvt_s(Q::us.get(c, p, i)), t.width);
            vv = fpu_div(fpu_cvt_s(Q::vs.get(c, p, i)), t.height);
        }
        put_uv(c, vert(f, i), uu, vv);
    }
    render_states(c, addr_of::B3D_Draw2DQuad, flags, P::blend.get(c, p));
    // Each vertex has its own colour, four bytes apart in the prim, where the sprites use one
    // colour for all.
    for (u32 i = 0; i < 4; i++) put_colour(c, vert(f, i), p + P::rgba + 4 * i);
    if (flags & 0x0080) {
        float ox, oy;
        raster_offset(c, addr_of::B3D_Draw2DQuad, f, P::camera.get(c, p), ox, oy);
        for (u32 i = 0; i < 4; i++) {
            u32 sp = p + Q::scrPos + 12 * i;
            // As with the sprite, the shift is written back into the prim, so the screen positions
            // must be prepared again before another draw.
            st<float>(c, sp, fpu_sub(ld<float>(c, sp), ox));
            st<float>(c, sp + 4, fpu_sub(ld<float>(c, sp + 4), oy));
        }
    }
    for (u32 i = 0; i < 4; i++) {
        u32 sp = p + Q::scrPos + 12 * i, vv = vert(f, i);
        // The three floats can be copied as one 12-byte block because V_X, V_Y and V_Z lie side by
        // side at the start of the vertex.
        copy_words(c, vv, sp, 12);
        put_z(c, vv, camz, invz);
    }
    clip_draw(c, addr_of::B3D_Draw2DQuad, f);
}

// (prim): `count` quads from three float arrays, sharing colours and texels.
GAME_FUNC(B3D_Draw2DQuadBatch, 0x11E570, SIZE_UNKNOWN) {
    enter(c, 0x11E570);
    using Q = B3D2DQuadBatch;
    u32 p = arg(c, 0);
    GuestFrame fr(c, F_SIZE);
    u32 f = fr.addr();
    copy_lists(c, f);
    u16 flags = P::flags.get(c, p);
    TexInfo t = resolve_texture(c, addr_of::B3D_Draw2DQuadBatch, Q::texture.get(c, p), p, false);
    if (t.state == Tex::Abort) return;
    // The texels are shared by all quads, so they are divided once here. They stay zero when there
    // is no usable texture.
    float uu[4] = {}, vv[4] = {};
    if (t.state == Tex::Ok)
        for (u32 i = 0; i < 4; i++) {
            uu[i] = fpu_div(fpu_cvt_s(Q::us.get(c, p, i)), t.width);
            vv[i] = fpu_div(fpu_cvt_s(Q::vs.get(c, p, i)), t.height);
        }
    render_states(c, addr_of::B3D_Draw2DQuadBatch, flags, P::blend.get(c, p));
    for (u32 i = 0; i < 4; i++) put_colour(c, vert(f, i), p + P::rgba + 4 * i);
    float ox = 0, oy = 0;
    raster_offset(c, addr_of::B3D_Draw2DQuadBatch, f, P::camera.get(c, p), ox, oy);
    u16 count = Q::count.get(c, p);
    u32 xs = Q::xs.get(c, p), ys = Q::ys.get(c, p), zs = Q::zs.get(c, p);
    for (u32 k = 0; k < count; k++) {
        for (u32 i = 0; i < 4; i++) {
            // Each quad takes four consecutive elements, so vertex 1 of quad 2 is element 9, at
            // byte 36. The arrays must hold four times count floats.
            u32 e = 4 * (4 * k + i);
            st<float>(c, f + F_WORLD + 12 * i, ld<float>(c, xs + e));
            st<float>(c, f + F_WORLD + 12 * i + 4, ld<float>(c, ys + e));
            st<float>(c, f + F_WORLD + 12 * i + 8, ld<float>(c, zs + e));
        }
        // Raw and projected points have the same 12-byte layout, so the loop below can read either
        // through src.
        u32 src = f + F_WORLD;
        bool d3 = flags & 0x0002;
        if (d3) {
            project(c, addr_of::B3D_Draw2DQuadBatch, f, 4, P::camera.get(c, p));
            src = f + F_SCREEN;
        }
        for (u32 i = 0; i < 4; i++) {
            u32 v = vert(f, i);
            float x = ld<float>(c, src + 12 * i), y = ld<float>(c, src + 12 * i + 4), z = ld<float>(c, src + 12 * i + 8);
            if (flags & 0x0080) {
                x = fpu_sub(x, ox);
                y = fpu_sub(y, oy);
            }
            st<float>(c, v + V_X, x);
            st<float>(c, v + V_Y, y);
            st<float>(c, v + V_Z, z);
            // Each vertex keeps its own projected depth here, unlike the single quad, which has
            // one for all four.
            float camz = d3 ? ld<float>(c, f + F_CAMPTS + 12 * i + 8) : 1.0f;
            put_z(c, v, camz, d3 ? fpu_div(1.0f, camz) : 1.0f);
            put_uv(c, v, uu[i], vv[i]);
        }
        clip_draw(c, addr_of::B3D_Draw2DQuadBatch, f);
        preempt(c);
    }
}
