// The map effects' part routines: a particle system kept at the part's
// position, two screen quads whose texture scrolls, and one quad whose
// rectangle, colour and texture window come from a key-frame file.
#include "game/fmap/map_effects/meffect.h"
#include "game/guest_memory.h"

using namespace meffect;
using S = MEFFECT_SozaiRec;
using P = MEFFECT_PartWork;
using Prim = B3D2DPrim;
using Ptc = B3DParticle;

// Starts the role's animation from time 0 on a particle record, or leaves the record without one
// when the role is -1. The animation material must be ready, since its value is used as the slot
// number.
void meffect::particle_start_anim(EeCtx* c, const MeffectLayout& L, u32 self, u32 rec, s32 g, u32 role) {
    s32 anim = (s32)group_material(c, L, g, role);
    if (anim == -1) {
        // Both numbers are cleared, so an animation from the record's earlier user does not go on.
        Ptc::nextAnim.set(c, rec, -1);
        Ptc::currentAnim.set(c, rec, -1);
        return;
    }
    s16 a = (s16)S::value.get(c, sozai(c, L, anim));
    Ptc::t0.set(c, rec, 0.0f);
    Ptc::nextAnim.set(c, rec, -1);
    Ptc::currentAnim.set(c, rec, a);
    // t1 holds the length, with the current time t2 starting at 0, as for the models.
    Ptc::t1.set(c, rec, call<float>(c, self, addr_of::B3D_GetAnimationDuration, (s32)a));
    Ptc::t3.set(c, rec, 1.0f);
    // Added to the flags already there, so bits set by the caller before this call survive.
    Ptc::flags.set(c, rec, (u16)(Ptc::flags.get(c, rec) | 0x06));
    Ptc::t2.set(c, rec, 0.0f);
}

namespace {

s32 slot_of(EeCtx* c, const MeffectLayout& L, s32 g, u32 role) {
    // No test for -1 here: the group must fill this role and the material must be ready, or the
    // result is no slot number.
    return S::value.get(c, sozai(c, L, (s32)group_material(c, L, g, role)));
}

void all_colours(EeCtx* c, u32 prim, u8 r, u8 g, u8 b, u8 a) {
    for (u32 j = 0; j < 4; j++) {
        // One 4-byte colour per corner, red first and alpha last.
        u32 p = prim + Prim::rgba + 4 * j;
        st<u8>(c, p, r), st<u8>(c, p + 1, g), st<u8>(c, p + 2, b), st<u8>(c, p + 3, a);
    }
}

}  // namespace

void MEFFECT_PartParticle_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1);
    u32 self = L.at(c, L.part_particle);
    u32 pool = L.at(c, L.pool_ptc);
    if (P::state.get(c, pw) == ST_START) {
        s32 i = take_pool(c, pool, PTC_POOL);
        // The state stays at ST_START, so the part reports and tries again on its next call.
        if (i < 0) {
            report(c, L, self, L.txt_particle);
        } else {
            st<u8>(c, pool + (u32)i, 1);
            // Particle slots are numbered like the pool itself, so nothing is added here or taken
            // off on deletion.
            P::particle.set(c, pw, (s16)i);
            u32 rec = call<u32>(c, self, addr_of::B3D_GetParticle, i);
            u32 stream = raw_file(c, L, self, (s32)group_material(c, L, g, 0));
            // Role 0 is the particle file, used raw, and role 1 is passed as a slot number. The
            // animation comes from role 2 below.
            call(c, self, dll_main_calls.B3D_SetParticle, stream, slot_of(c, L, g, 1), i);
            Ptc::scene.set(c, rec, P::layer.get(c, pw));
            Ptc::flags.set(c, rec, (u16)(Ptc::flags.get(c, rec) | 0x11));
            particle_start_anim(c, L, self, rec, g, 2);
            // The frame is reached through the record's clump, which is why it is looked up after
            // B3D_SetParticle.
            u32 frame = ld<u32>(c, Ptc::clump.get(c, rec) + MEFFECT_CLUMP_FRAME);
            float s = P::scale.get(c, pw);
            // The scale below is combined with the matrix in place, so whatever was left in it has
            // to go first.
            call(c, self, addr_of::RwFrameSetIdentity, frame);
            {
                // The vector must be in guest memory for the call; the inner block gives the stack
                // space back as soon as it is used.
                GuestFrame f(c, 12);
                u32 v = f.addr(0);
                st<float>(c, v, s), st<float>(c, v + 4, s), st<float>(c, v + 8, s);
                call(c, self, addr_of::RwFrameScale, frame, v, 1);
            }
            call(c, self, dll_main_calls.B3D_ParticleSetScale, (s32)(s16)Ptc::slot.get(c, rec), -1, s, s);
            P::state.set(c, pw, ST_RUN);
        }
    }
    // Read again, so that a new system is placed in the same call. Otherwise it would stand at the
    // origin, where the identity matrix put it, until the next one.
    u8 state = P::state.get(c, pw);
    if (state == ST_RUN) {
        u32 rec = call<u32>(c, self, addr_of::B3D_GetParticle, (s32)P::particle.get(c, pw));
        u32 frame = ld<u32>(c, Ptc::clump.get(c, rec) + MEFFECT_CLUMP_FRAME);
        // The position is written directly into the frame's matrix, behind RenderWare's back, so
        // the update call after it is needed for the clump to follow.
        copy_words(c, frame + MEFFECT_FRAME_POS, pw + 8, 12);
        call(c, self, addr_of::RwFrameUpdateObjects, frame);
    } else if (state == ST_STOP) {
        s16 i = P::particle.get(c, pw);
        call(c, self, dll_main_calls.B3D_DelParticle, (s32)i);
        // Freed after the deletion, so the entry cannot be taken while its particle still exists.
        st<u8>(c, pool + (u32)i, 0);
        P::state.set(c, pw, ST_DONE);
    }
}

void MEFFECT_PartScrollQuads_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1);
    u32 self = L.at(c, L.part_scroll);
    u32 pool = L.at(c, L.pool_prim);
    // Read once, so the quads keep their starting texture window until the next call.
    u8 state = P::state.get(c, pw);
    if (state == ST_START) {
        // Two entries are needed at once. Neither is marked until both are found, so a pool with
        // one left is not changed and the start is tried again later.
        s32 found[2], n = 0;
        for (s32 i = PRIM_POOL - 1; i >= 0 && n < 2; i--)
            if (ld<u8>(c, pool + (u32)i) == 0) found[n++] = i;
        if (n < 2) return report(c, L, self, L.txt_prims);
        P::prim0.set(c, pw, (s16)(found[0] + PRIM_FIRST));
        P::prim1.set(c, pw, (s16)(found[1] + PRIM_FIRST));
        st<u8>(c, pool + (u32)found[0], 1);
        st<u8>(c, pool + (u32)found[1], 1);
        // Both quads show the same texture; the tables give them different corners and windows.
        s16 tex = (s16)slot_of(c, L, g, 0);
        u32 tu = L.at(c, L.scroll_tu), tv = L.at(c, L.scroll_tv), tx = L.at(c, L.scroll_tx), ty = L.at(c, L.scroll_ty);
        for (u32 k = 0; k < 2; k++) {
            s32 num = k == 0 ? P::prim0.get(c, pw) : P::prim1.get(c, pw);
            u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, num);
            Prim::flags.set(c, p, 0x4F01);
            // The first quad gets priority 1 and the second 0, which fixes their order within the
            // shared layer.
            Prim::priority.set(c, p, k == 0 ? 1 : 0);
            Prim::camera.set(c, p, P::layer.get(c, pw));
            Prim::blend.set(c, p, 3);
            Prim::layer.set(c, p, 3);
            all_colours(c, p, 255, 255, 255, 255);
            B3D2DQuad::texture.set(c, p, tex);
            for (u32 j = 0; j < 4; j++) {
                // Each table has 8 bytes per quad and 2 per corner: quad 1, corner 2 is read at
                // 12.
                u32 t = 8 * k + 2 * j;
                st<u16>(c, p + B3D2DQuad::us.off + 2 * j, ld<u16>(c, tu + t));
                st<u16>(c, p + B3D2DQuad::vs.off + 2 * j, ld<u16>(c, tv + t));
                st<float>(c, p + B3D2DQuad::px.off + 4 * j, fpu_cvt_s(ld<s16>(c, tx + t)));
                st<float>(c, p + B3D2DQuad::py.off + 4 * j, fpu_cvt_s(ld<s16>(c, ty + t)));
                st<float>(c, p + B3D2DQuad::pz.off + 4 * j, 0.0f);
            }
            // Linked after all fields are set, so that no half-filled quad can be drawn.
            call(c, self, addr_of::B3D_Link2DDrawPrim, num);
        }
        P::state.set(c, pw, ST_RUN);
    } else if (state == ST_RUN) {
        for (u32 k = 0; k < 2; k++) {
            s32 num = k == 0 ? P::prim0.get(c, pw) : P::prim1.get(c, pw);
            u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, num);
            // Copied on each call, so a changed layer in the work area takes effect while the part
            // runs.
            Prim::camera.set(c, p, P::layer.get(c, pw));
            for (u32 j = 0; j < 4; j++) {
                st<u16>(c, p + B3D2DQuad::us.off + 2 * j, (u16)(ld<u16>(c, p + B3D2DQuad::us.off + 2 * j) + 77));
                st<u16>(c, p + B3D2DQuad::vs.off + 2 * j, (u16)(ld<u16>(c, p + B3D2DQuad::vs.off + 2 * j) + 179));
            }
            // Only the first corner is tested, but all four move by the same 256, which keeps the
            // window's size. From 250 a step of 77 leads to 327, which becomes 71; exactly 256
            // stays.
            for (u32 a : {B3D2DQuad::us.off, B3D2DQuad::vs.off})
                if (ld<u16>(c, p + a) > 256)
                    for (u32 j = 0; j < 4; j++) st<u16>(c, p + a + 2 * j, (u16)(ld<u16>(c, p + a + 2 * j) - 256));
        }
    } else if (state == ST_STOP) {
        for (s32 num : {(s32)P::prim0.get(c, pw), (s32)P::prim1.get(c, pw)}) {
            // Taken out of the draw list before its byte is freed, or the next user would get a
            // prim that is still linked.
            call(c, self, addr_of::B3D_UnLink2DDrawPrim, num);
            st<u8>(c, pool + (u32)(num - (s32)PRIM_FIRST), 0);
        }
        P::state.set(c, pw, ST_DONE);
    }
}

// The key-frame file is read only inside its FIFO block: a rectangle block
// or key table outside the file is skipped, and a key walk reaching the
// file's end acts as if the closing -1 entry followed.
void MEFFECT_PartKeySprite_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1);
    u32 self = L.at(c, L.part_key_sprite);
    u32 pool = L.at(c, L.pool_prim);
    // Role 1 is the key-frame file, role 0 the texture.
    s32 keyfile = (s32)group_material(c, L, g, 1);
    auto file_view = [&](u32* file, u32* size) {
        RawView v = raw_view(c, L, self, keyfile);
        *file = v.addr;
        *size = v.size;
    };
    // Compares against what is left behind off instead of adding, because off + len could wrap
    // around. With size 100 and off 96, a length of 8 fails against the 4 bytes left.
    auto inside = [](u32 size, u32 off, u32 len) { return off <= size && len <= size - off; };
    if (P::state.get(c, pw) == ST_START) {
        P::prim0.set(c, pw, -1);
        s32 i = take_pool(c, pool, PRIM_POOL);
        // No free prim: the state is still ST_START, so the next call tries again, here without a
        // report.
        if (i < 0) return;
        st<u8>(c, pool + (u32)i, 1);
        P::prim0.set(c, pw, (s16)(i + PRIM_FIRST));
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, i + (s32)PRIM_FIRST);
        u32 file, size;
        file_view(&file, &size);
        Prim::flags.set(c, p, 0x4801);
        Prim::camera.set(c, p, P::layer.get(c, pw));
        Prim::priority.set(c, p, 255);
        Prim::layer.set(c, p, 3);
        all_colours(c, p, 255, 255, 255, 255);
        B3D2DQuad::texture.set(c, p, (s16)slot_of(c, L, g, 0));
        // The word at 12 is the offset of the rectangle block. Falling back to size makes the next
        // check fail, as nothing fits behind the end.
        u32 ro = inside(size, 12, 4) ? ld<u32>(c, file + 12) : size;
        // Without a rectangle block the quad has no area at the origin: it
        // draws nothing, whatever an earlier user left in the prim.
        float xs[4] = {}, ys[4] = {};
        if (inside(size, ro, 20)) {
            u32 r = file + ro;
            // The block holds the blend byte, then x, y, width and height as words at 4, 8, 12 and
            // 16, 20 bytes in all.
            Prim::blend.set(c, p, ld<u8>(c, r));
            s32 x = ld<s32>(c, r + 4), y = ld<s32>(c, r + 8), w = ld<s32>(c, r + 12), h = ld<s32>(c, r + 16);
            // Corners run around the rectangle: x = 10 and w = 20 give 10, 30, 30, 10. The texture
            // coordinates further down must keep the same order.
            const float rx[4] = {fpu_cvt_s(x), fpu_cvt_s(x + w), fpu_cvt_s(x + w), fpu_cvt_s(x)};
            const float ry[4] = {fpu_cvt_s(y), fpu_cvt_s(y), fpu_cvt_s(y + h), fpu_cvt_s(y + h)};
            for (u32 j = 0; j < 4; j++) xs[j] = rx[j], ys[j] = ry[j];
        }
        float z = ld<float>(c, L.at(c, L.key_depth));
        for (u32 j = 0; j < 4; j++) {
            st<float>(c, p + B3D2DQuad::px.off + 4 * j, xs[j]);
            st<float>(c, p + B3D2DQuad::py.off + 4 * j, ys[j]);
            st<float>(c, p + B3D2DQuad::pz.off + 4 * j, z);
        }
        call(c, self, addr_of::B3D_Link2DDrawPrim, i + (s32)PRIM_FIRST);
        P::state.set(c, pw, ST_RUN);
    }
    u8 state = P::state.get(c, pw);
    if (state == ST_RUN) {
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (s32)P::prim0.get(c, pw));
        u32 file, size;
        file_view(&file, &size);
        u32 ro = inside(size, 12, 4) ? ld<u32>(c, file + 12) : size;
        // The word at 16 leads to the key table. A key has 12 bytes: frame at 0, texture position
        // at 2 and 4, colour at 6 to 9. At least the first must fit.
        u32 ko = inside(size, 16, 4) ? ld<u32>(c, file + 16) : size;
        if (!inside(size, ro, 20) || !inside(size, ko, 12)) return;
        // The rectangle's size is also the size of the texture window, so the keys need to give
        // just its corner.
        u16 w = ld<u16>(c, file + ro + 12), h = ld<u16>(c, file + ro + 16);
        // The frame number is read but not advanced here; it has to be set in the work area from
        // outside.
        s32 f = (s16)P::frame.get(c, pw);
        auto next_frame = [&](u32 k) -> s32 {  // the frame of the key after k, -1 past the file
            return inside(size, k + 12, 12) ? ld<s16>(c, file + k + 12) : -1;
        };
        // Stops at the key whose successor is at or after the current frame. With keys at 0, 10
        // and 20, frame 10 stays on key 0 with t = 1, which gives the values of key 10.
        u32 k = ko;
        while (next_frame(k) != -1 && next_frame(k) < f) k += 12;
        u32 cur = file + k;
        s32 u, v;
        u8 rgba[4];
        // No key follows, so the last one's values are held as they are.
        if (next_frame(k) == -1) {
            for (u32 j = 0; j < 4; j++) rgba[j] = ld<u8>(c, cur + 6 + j);
            u = ld<s16>(c, cur + 2), v = ld<s16>(c, cur + 4);
        } else {
            u32 nxt = cur + 12;
            s32 cf = ld<s16>(c, cur);
            // The share of the way between the two keys: frame 15 between 10 and 20 gives 0.5, so
            // a colour going from 100 to 200 becomes 150. The difference is taken as signed, so
            // falling values work too.
            float t = fpu_div(fpu_cvt_s(f - cf), fpu_cvt_s(ld<s16>(c, nxt) - cf));
            auto lerp = [&](s32 a, s32 b) { return fpu_cvt_w(fpu_add(fpu_cvt_s(a), fpu_mul(fpu_cvt_s(b - a), t))); };
            for (u32 j = 0; j < 4; j++) rgba[j] = (u8)lerp(ld<u8>(c, cur + 6 + j), ld<u8>(c, nxt + 6 + j));
            u = lerp(ld<s16>(c, cur + 2), ld<s16>(c, nxt + 2));
            v = lerp(ld<s16>(c, cur + 4), ld<s16>(c, nxt + 4));
        }
        all_colours(c, p, rgba[0], rgba[1], rgba[2], rgba[3]);
        u16 us[4] = {(u16)u, (u16)(u + w), (u16)(u + w), (u16)u};
        u16 vs[4] = {(u16)v, (u16)v, (u16)(v + h), (u16)(v + h)};
        for (u32 j = 0; j < 4; j++) {
            st<u16>(c, p + B3D2DQuad::us.off + 2 * j, us[j]);
            st<u16>(c, p + B3D2DQuad::vs.off + 2 * j, vs[j]);
        }
    } else if (state == ST_STOP) {
        s16 num = P::prim0.get(c, pw);
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, (s32)num);
        st<u8>(c, pool + (u32)(num - (s32)PRIM_FIRST), 0);
        P::state.set(c, pw, ST_DONE);
    }
}
