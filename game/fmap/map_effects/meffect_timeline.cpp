// The map effects' timeline parts: a particle system or a model placed once
// and driven, frame by frame, from the key-framed tracks of a timeline file
// (node display, material alpha, texture scrolling, node scaling in the
// model's pre-render callback). The file is read in place in its FIFO
// block; entries and keys that lie outside the block are skipped.
#include "game/fmap/map_effects/meffect.h"
#include "game/guest_memory.h"

using namespace meffect;
using S = MEFFECT_SozaiRec;
using Ptc = B3DParticle;
using Mdl = B3DModel;

namespace {

// The work block of the timeline parts.
struct TrackWork {
    // The fields pack without a gap: bytes 0 and 1, the halfword at 2, the word at 4, four
    // quaternion floats from 8 and three position floats from 24. The bodies here write only state
    // and slot; layer, frame and placement come from outside.
    static constexpr Field<u8> state{0}, layer{1};
    static constexpr Field<u16> frame{2};
    static constexpr Field<s32> slot{4};
    static constexpr u32 quat = 8, pos = 24;
};
using T = TrackWork;

// Bytes in a block's header: entry count, entry array offset and key array offset, both offsets
// counted from the start of the file.
constexpr u32 BLOCK = 12;
// The values index the headers, so their order is the file's: B_ALPHA's header lies at byte 12,
// B_ZSCALE's at 72. The scale blocks must stay consecutive, as the callback adds the axis to
// B_XSCALE.
enum { B_DISP, B_ALPHA, B_USCROLL, B_VSCROLL, B_XSCALE, B_YSCALE, B_ZSCALE };

s32 slot_of(EeCtx* c, const MeffectLayout& L, s32 g, u32 role) {
    return S::value.get(c, sozai(c, L, (s32)group_material(c, L, g, role)));
}

// One entry of a block: its node, first key, key count and (scroll blocks) offset.
struct Entry {
    // first counts keys, not bytes, into the block's key array; offset stays 0 outside the scroll
    // blocks.
    u16 node, first, count;
    float offset;
};

// Calls fn(entry, key array offset) for every entry of a block inside the file.
template <class Fn>
void each_entry(EeCtx* c, const RawView& tl, u32 block, Fn fn) {
    u32 d = block * BLOCK;
    if (!tl.inside(d, BLOCK)) return;
    u32 n = ld<u32>(c, tl.addr + d), ents = ld<u32>(c, tl.addr + d + 4), keys = ld<u32>(c, tl.addr + d + 8);
    bool scroll = block == B_USCROLL || block == B_VSCROLL;
    u32 size = scroll ? 12 : 6;
    for (u32 i = 0; i < n; i++) {
        // The first test keeps the subtraction from wrapping, and the division counts whole
        // entries: in a 100-byte file with 12-byte entries at 40, (100 - 40) / 12 = 5, so i = 5
        // ends the walk whatever n claims.
        if (ents > tl.size || i >= (tl.size - ents) / size) return;
        u32 e = tl.addr + ents + i * size;
        Entry en{ld<u16>(c, e), 0, 0, 0.0f};
        if (scroll) en.offset = ld<float>(c, e + 4), en.first = ld<u16>(c, e + 8), en.count = ld<u16>(c, e + 10);
        else en.first = ld<u16>(c, e + 2), en.count = ld<u16>(c, e + 4);
        fn(en, keys);
    }
}

// The guest address of key k of an entry, or 0 when it lies outside the file.
u32 key_at(const RawView& tl, u32 keys, u32 k, u32 size) {
    // The sum is taken in 64 bits so that a large array offset cannot wrap back into the file. In
    // a 100-byte file a 4-byte key at 96 passes and one at 97 does not.
    u64 off = (u64)keys + (u64)k * size;
    if (off > tl.size || size > tl.size - off) return 0;
    return tl.addr + (u32)off;
}

// The key search of the alpha and scale tracks: prev = the last key below f,
// next = the first at f or later. False when no key lies below f.
bool key_search(EeCtx* c, const RawView& tl, u32 keys, const Entry& e, u32 size, s32 f, u32* prev, u32* next) {
    *prev = *next = 0;
    // Needs keys sorted by rising frame, as the walk ends at the first key not below f. With keys
    // at 0, 10 and 20, f = 10 gives prev 0 and next 10; f = 0 gives no prev, so the callers write
    // nothing. As prev < f <= next, the span they divide by is not zero.
    for (u32 k = e.first; k < (u32)e.first + e.count; k++) {
        u32 a = key_at(tl, keys, k, size);
        if (!a) continue;
        if ((s32)ld<u16>(c, a) < f) *prev = a;
        else { *next = a; break; }
    }
    return *prev != 0;
}

float anim_time(EeCtx* c, u32 self, u16 frame) {
    s32 v = call<s32>(c, self, addr_of::SYS_GetVsyncVal);
    // A vsync value of 2 at frame 45 gives 90 / 60 = 1.5.
    return fpu_div(fpu_cvt_s(v * (s32)frame), 60.0f);
}

// Writes the part's rotation and position into the modelling matrix m.
void place(EeCtx* c, u32 self, u32 pw, u32 m) {
    float x = ld<float>(c, pw + T::quat), y = ld<float>(c, pw + T::quat + 4), z = ld<float>(c, pw + T::quat + 8),
          w = ld<float>(c, pw + T::quat + 12);
    // Dividing by the squared length lets the quaternion have any nonzero length. For (0, 0, 1, 1)
    // the sum is 2 and s is 1, which makes the first two rows (0, 1, 0) and (-1, 0, 0), a quarter
    // turn about z.
    float s = fpu_div(2.0f, fpu_add(fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z)), fpu_mul(w, w)));
    float xs = fpu_mul(x, s), ys = fpu_mul(y, s), zs = fpu_mul(z, s);
    float wx = fpu_mul(w, xs), wy = fpu_mul(w, ys), wz = fpu_mul(w, zs);
    float xx = fpu_mul(x, xs), xy = fpu_mul(x, ys), xz = fpu_mul(x, zs);
    float yy = fpu_mul(y, ys), yz = fpu_mul(y, zs), zz = fpu_mul(z, zs);
    const float v[9] = {fpu_sub(1.0f, fpu_add(yy, zz)), fpu_add(xy, wz), fpu_sub(xz, wy),
                        fpu_sub(xy, wz), fpu_sub(1.0f, fpu_add(xx, zz)), fpu_add(yz, wx),
                        fpu_add(xz, wy), fpu_sub(yz, wx), fpu_sub(1.0f, fpu_add(xx, yy))};
    // Rows lie 16 bytes apart but only three floats of each are written, which leaves the word at
    // 12 free for the value set below.
    for (u32 r = 0; r < 3; r++)
        for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, v[3 * r + k]);
    copy_words(c, m + 48, pw + T::pos, 12);
    st<u32>(c, m + 12, 3);
    call(c, self, addr_of::RwMatrixOptimize, m, 0u);
}

}  // namespace

// Each call does the step of the current state. A start that gets a slot runs on into the first
// ST_RUN step in the same call, because the state is read again after it. The group's material
// roles are 0 for the stream, 1 for the value passed with it, 2 for the timeline and 3 for the
// animation.
void MEFFECT_PartTrackParticle_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1);
    u32 self = L.at(c, L.track_particle);
    u32 pool = L.at(c, L.pool_ptc);
    if (T::state.get(c, pw) == ST_START) {
        s32 i = take_pool(c, pool, PTC_POOL);
        // With no slot free the state stays ST_START, so the next call tries again.
        if (i < 0) return;
        st<u8>(c, pool + (u32)i, 1);
        T::slot.set(c, pw, i);
        u32 stream = raw_file(c, L, self, (s32)group_material(c, L, g, 0));
        call(c, self, dll_main_calls.B3D_SetParticle, stream, slot_of(c, L, g, 1), i);
        u32 rec = call<u32>(c, self, addr_of::B3D_GetParticle, i);
        Ptc::flags.set(c, rec, (u16)(Ptc::flags.get(c, rec) | 0x11));
        Ptc::scene.set(c, rec, T::layer.get(c, pw));
        particle_start_anim(c, L, self, rec, g, 3);
        place(c, self, pw, ld<u32>(c, Ptc::clump.get(c, rec) + MEFFECT_CLUMP_FRAME) + 0x10);
        T::state.set(c, pw, ST_RUN);
    }
    u8 state = T::state.get(c, pw);
    s32 slot = T::slot.get(c, pw);
    if (state == ST_RUN) {
        RawView tl = raw_view(c, L, self, (s32)group_material(c, L, g, 2));
        u32 rec = call<u32>(c, self, addr_of::B3D_GetParticle, slot);
        Ptc::flags.set(c, rec, (u16)(Ptc::flags.get(c, rec) | 0x10));
        u16 f = T::frame.get(c, pw);
        each_entry(c, tl, B_DISP, [&](const Entry& e, u32 keys) {
            // A key acts only in the frame it names, and there is no break, so of two keys on one
            // frame the later wins.
            for (u32 k = e.first; k < (u32)e.first + e.count; k++) {
                u32 a = key_at(tl, keys, k, 4);
                if (!a || ld<u16>(c, a) != f) continue;
                bool show = ld<s8>(c, a + 2) == 0;
                call(c, self, dll_main_calls.B3D_ParticleSetNodeDisp, slot, (u32)e.node, show ? 1 : 0);
                u32 flags = call<u32>(c, self, addr_of::B3D_ParticleGetEmitterFlags, slot, (u32)e.node);
                // Bit 0x08 is set while the node is hidden; the emitter's other flags are read
                // back and kept.
                flags = show ? flags & ~0x08u : flags | 0x08u;
                call(c, self, addr_of::B3D_ParticleSetEmitterFlags, slot, (u32)e.node, flags);
            }
        });
        Ptc::t2.set(c, rec, anim_time(c, self, f));
    } else if (state == ST_SIGNAL) {
        u32 rec = call<u32>(c, self, addr_of::B3D_GetParticle, slot);
        // Only bit 0x10 is dropped. The particle keeps its slot, and the state stays as it is
        // until it is set to ST_STOP from outside.
        Ptc::flags.set(c, rec, (u16)(Ptc::flags.get(c, rec) & ~0x10));
    } else if (state == ST_STOP) {
        call(c, self, dll_main_calls.B3D_DelParticle, slot);
        st<u8>(c, pool + (u32)slot, 0);
        T::state.set(c, pw, ST_DONE);
    }
}

// Takes the same path as the particle part but has no step for ST_SIGNAL, and leaves node scaling
// to the pre-render callback, which gets the group and frame through the model's gameArea.
void MEFFECT_PartTrackModel_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1);
    u32 self = L.at(c, L.track_model);
    u32 pool = L.at(c, L.pool_mdl);
    if (T::state.get(c, pw) == ST_START) {
        s32 i = take_pool(c, pool, MDL_POOL);
        if (i < 0) return;
        st<u8>(c, pool + (u32)i, 1);
        // Pool bytes count from 0 and model slots from MDL_FIRST, so the stop step subtracts it
        // again to free the right byte.
        s32 slot = i + (s32)MDL_FIRST;
        T::slot.set(c, pw, slot);
        u32 stream = raw_file(c, L, self, (s32)group_material(c, L, g, 0));
        call(c, self, dll_main_calls.B3D_SetModel, stream, slot_of(c, L, g, 1), slot);
        u32 rec = call<u32>(c, self, addr_of::B3D_GetModel, slot);
        Mdl::scene.set(c, rec, T::layer.get(c, pw));
        Mdl::flags.set(c, rec, 1);
        s32 anim = (s32)group_material(c, L, g, 3);
        if (anim == -1) {
            Mdl::nextAnim.set(c, rec, -1);
            Mdl::currentAnim.set(c, rec, -1);
        } else {
            s16 a = (s16)S::value.get(c, sozai(c, L, anim));
            Mdl::t0.set(c, rec, 0.0f);
            Mdl::nextAnim.set(c, rec, -1);
            Mdl::currentAnim.set(c, rec, a);
            Mdl::t1.set(c, rec, call<float>(c, self, addr_of::B3D_GetAnimationDuration, (s32)a));
            Mdl::t3.set(c, rec, 1.0f);
            Mdl::flags.set(c, rec, (u16)(Mdl::flags.get(c, rec) | 0x06));
            Mdl::t2.set(c, rec, 0.0f);
        }
        Mdl::postRenderCB.set(c, rec, 0);
        // The callback finds its timeline through this group number, so it is stored before the
        // callback is installed.
        Mdl::gameArea.set(c, rec, MODEL_CB_GROUP, (u16)g);
        Mdl::preRenderCB.set(c, rec, L.at(c, L.timeline_scale_cb));
        place(c, self, pw, Mdl::rootMatrix.get(c, rec));
        T::state.set(c, pw, ST_RUN);
    }
    u8 state = T::state.get(c, pw);
    s32 slot = T::slot.get(c, pw);
    if (state == ST_RUN) {
        RawView tl = raw_view(c, L, self, (s32)group_material(c, L, g, 2));
        u16 f = T::frame.get(c, pw);
        each_entry(c, tl, B_DISP, [&](const Entry& e, u32 keys) {
            for (u32 k = e.first; k < (u32)e.first + e.count; k++) {
                u32 a = key_at(tl, keys, k, 4);
                if (!a || ld<u16>(c, a) != f) continue;
                call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, slot, (u32)e.node,
                     ld<s8>(c, a + 2) == 0 ? 1 : 0);
                // Unlike the particle's walk, the first key on this frame wins.
                break;
            }
        });
        each_entry(c, tl, B_ALPHA, [&](const Entry& e, u32 keys) {
            u32 prev, next;
            if (!key_search(c, tl, keys, e, 4, f, &prev, &next)) return;
            s32 alpha;
            if (!next) {
                alpha = ld<u8>(c, prev + 2);
            } else {
                s32 pf = ld<u16>(c, prev), nf = ld<u16>(c, next), pa = ld<u8>(c, prev + 2), na = ld<u8>(c, next + 2);
                // From 0 at frame 10 to 255 at frame 20, frame 13 gives 3 * 255 / 10 = 76, the
                // fraction cut off.
                alpha = pa + ((s32)(s16)(f - pf) * (na - pa)) / (s32)(s16)(nf - pf);
            }
            call(c, self, addr_of::B3D_ModelSetMaterialAlpha, (u32)(u8)alpha, slot, (u32)e.node);
        });
        for (u32 b : {(u32)B_USCROLL, (u32)B_VSCROLL}) {
            each_entry(c, tl, b, [&](const Entry& e, u32 keys) {
                s8 flag = 0;
                for (u32 k = e.first; k < (u32)e.first + e.count; k++) {
                    u32 a = key_at(tl, keys, k, 4);
                    // The last key at or before f decides; until one is reached the flag stays 0
                    // and the node is not scrolled.
                    if (a && ld<u16>(c, a) <= f) flag = ld<s8>(c, a + 2);
                }
                if (flag == 0) return;
                float du = b == B_USCROLL ? e.offset : 0.0f, dv = b == B_USCROLL ? 0.0f : e.offset;
                call(c, self, addr_of::B3D_TransformGeometryTextureUV, slot, (u32)e.node, du, dv);
            });
        }
        u32 rec = call<u32>(c, self, addr_of::B3D_GetModel, slot);
        Mdl::gameArea.set(c, rec, MODEL_CB_FRAME, f);
        Mdl::t2.set(c, rec, anim_time(c, self, f));
    } else if (state == ST_STOP) {
        call(c, self, dll_main_calls.B3D_DelModel, slot);
        st<u8>(c, pool + (u32)(slot - (s32)MDL_FIRST), 0);
        T::state.set(c, pw, ST_DONE);
    }
}

void MEFFECT_TimelineScaleCb_body(EeCtx* c, const MeffectLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.timeline_scale_cb);
    u32 rec = call<u32>(c, self, addr_of::B3D_GetModel, slot);
    s32 g = Mdl::gameArea.get(c, rec, MODEL_CB_GROUP);
    s32 f = Mdl::gameArea.get(c, rec, MODEL_CB_FRAME);
    RawView tl = raw_view(c, L, self, (s32)group_material(c, L, g, 2));
    for (u32 axis = 0; axis < 3; axis++) {
        each_entry(c, tl, B_XSCALE + axis, [&](const Entry& e, u32 keys) {
            u32 prev, next;
            if (!key_search(c, tl, keys, e, 8, f, &prev, &next)) return;
            float factor;
            if (!next) {
                factor = ld<float>(c, prev + 4);
            } else {
                s32 pf = ld<u16>(c, prev), nf = ld<u16>(c, next);
                float pv = ld<float>(c, prev + 4), nv = ld<float>(c, next + 4);
                // From 1.0 at frame 0 to 2.0 at frame 10, frame 5 gives 1.5.
                factor = fpu_add(pv, fpu_div(fpu_mul(fpu_sub(nv, pv), fpu_cvt_s((s16)(f - pf))),
                                             fpu_cvt_s((s16)(nf - pf))));
            }
            u32 frame = call<u32>(c, self, addr_of::B3D_ModelGetFrame, slot, (u32)e.node);
            if (frame == 0) {
                call(c, self, L.at(c, L.debug_print), L.at(c, L.txt_node), (u32)e.node);
                // Leaves only this entry; the walk goes on with the next.
                return;
            }
            // The guest routine reads the vector from guest memory, so it needs 12 bytes there and
            // not a host array.
            GuestFrame gf(c, 12);
            u32 v = gf.addr(0);
            for (u32 k = 0; k < 3; k++) st<float>(c, v + 4 * k, k == axis ? factor : 1.0f);
            // The 1 is RenderWare's pre-concatenation: the scale is combined with the frame's
            // matrix instead of replacing it, so the three axes add up.
            call(c, self, addr_of::RwFrameScale, frame, v, 1u);
        });
    }
}
