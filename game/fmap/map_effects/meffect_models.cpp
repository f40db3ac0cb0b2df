// The map effects' counter-driven model parts: an animated model placed at
// the part's position and given one fixed look from a frame counter of the
// routine's own (a loop with a hidden node and a scrolling texture, an alpha
// fade-in, the animation alone, a tint), and the scale callbacks the 3-D
// layer calls before drawing such a model.
#include "game/fmap/map_effects/meffect.h"
#include "game/guest_memory.h"

using namespace meffect;
using S = MEFFECT_SozaiRec;
using Mdl = B3DModel;

namespace {

constexpr float FRAME_TIME = 0.033333335f, LOOP_SCROLL = -0.016383333f;

// Where each routine keeps its fields.
struct ModelPart {
    // Byte offsets into the part's work area. The routines lay their fields out differently, and
    // this lets create, running and remove serve all four.
    u32 slot_at, layer_at, pos_at, counter_at;
};
// Whoever fills the work area must use the same offsets: MEFFECT_KindSeven_body, for one, writes
// positions at 12 for two of its parts and at 8 for the others.
constexpr ModelPart LOOP{6, 2, 12, 8}, FADE{2, 1, 8, 4}, ANIM{6, 1, 12, 8}, COLOR{2, 1, 8, 4};

s32 mat(EeCtx* c, const MeffectLayout& L, s32 g, u32 role) { return (s32)group_material(c, L, g, role); }

void set_position(EeCtx* c, u32 rec, u32 pw, const ModelPart& k) {
    u32 m = Mdl::rootMatrix.get(c, rec);
    // Offset 48 lies behind three 16-byte rows, so just the translation is replaced and rotation
    // and scale stay.
    copy_words(c, m + 48, pw + k.pos_at, 12);
}

// The shared creation: a model slot from the top of the pool, the model with
// its dictionary and animation, the callback, the position. Returns the
// record, or 0 (reported) when the pool is full.
u32 create(EeCtx* c, const MeffectLayout& L, u32 self, s32 g, u32 pw, const ModelPart& k, s32 dict_mat,
           s32 anim_mat, bool anim_only, u32 cb) {
    u32 pool = L.at(c, L.pool_mdl);
    s32 i = take_pool(c, pool, MDL_POOL);
    if (i < 0) {
        report(c, L, self, L.txt_models);
        return 0;
    }
    // Marked before the model is made, since take_pool would hand out the same entry again.
    st<u8>(c, pool + (u32)i, 1);
    s32 slot = i + (s32)MDL_FIRST;
    // The work area keeps the slot number, pool index plus MDL_FIRST; running and remove find the
    // model by it.
    st<s16>(c, pw + k.slot_at, (s16)slot);
    // Role 0 is the model file, used raw from its FIFO block. The dictionary and animation are
    // passed as slot numbers, so those materials must be ready before the part starts.
    u32 stream = raw_file(c, L, self, mat(c, L, g, 0));
    call(c, self, dll_main_calls.B3D_SetModel, stream, S::value.get(c, sozai(c, L, dict_mat)), slot);
    u32 rec = call<u32>(c, self, addr_of::B3D_GetModel, slot);
    u16 flags = Mdl::flags.get(c, rec);
    // Bit 0x01 shows the model. Clearing it keeps a new model hidden until running sets it; the
    // animation-only part gets 0x06 here and has 0x01 added later.
    Mdl::flags.set(c, rec, anim_only ? (u16)(flags | 0x06) : (u16)(flags & ~0x01));
    Mdl::scene.set(c, rec, ld<u8>(c, pw + k.layer_at));
    s16 a = (s16)S::value.get(c, sozai(c, L, anim_mat));
    Mdl::currentAnim.set(c, rec, a);
    Mdl::nextAnim.set(c, rec, -1);
    Mdl::t0.set(c, rec, 0.0f);
    // t1 takes the animation's length, while t2 is the time that the routines overwrite from their
    // own counter on each step.
    Mdl::t1.set(c, rec, call<float>(c, self, addr_of::B3D_GetAnimationDuration, (s32)a));
    Mdl::t3.set(c, rec, 1.0f);
    Mdl::t2.set(c, rec, 0.0f);
    Mdl::postRenderCB.set(c, rec, 0);
    // 0 for a part without a scale callback.
    Mdl::preRenderCB.set(c, rec, cb);
    set_position(c, rec, pw, k);
    return rec;
}

void remove(EeCtx* c, const MeffectLayout& L, u32 self, u32 pw, const ModelPart& k) {
    s32 slot = ld<s16>(c, pw + k.slot_at);
    call(c, self, dll_main_calls.B3D_DelModel, slot);
    st<u8>(c, L.at(c, L.pool_mdl) + (u32)(slot - (s32)MDL_FIRST), 0);
    // No branch of the part routines handles ST_DONE, so further calls leave the removed model
    // alone.
    st<u8>(c, pw, ST_DONE);
}

// The running step's common start: shown (with `show` bits), placed again.
u32 running(EeCtx* c, u32 self, u32 pw, const ModelPart& k, u16 show) {
    u32 rec = call<u32>(c, self, addr_of::B3D_GetModel, (s32)ld<s16>(c, pw + k.slot_at));
    Mdl::flags.set(c, rec, (u16)(Mdl::flags.get(c, rec) | show));
    // Copied on each step, so the model follows when the handler moves the effect.
    set_position(c, rec, pw, k);
    return rec;
}

// The time is worked out from the counter and not summed up, so no error builds up: counter 15
// gives about 0.5.
float anim_time(s32 counter) { return fpu_mul(fpu_cvt_s(counter), FRAME_TIME); }

void scale_node(EeCtx* c, u32 self, s32 slot, s32 node, u32 vec) {
    u32 frame = call<u32>(c, self, addr_of::B3D_ModelGetFrame, slot, node);
    // A model without this node is left as it is. The 1 makes RenderWare combine the scale with
    // the frame's matrix instead of replacing it.
    if (frame) call(c, self, addr_of::RwFrameScale, frame, vec, 1u);
}

s32 cb_counter(EeCtx* c, u32 self, s32 slot) {
    // A callback is given just the model's slot, so the part routine leaves its frame number in
    // the word at +92 of the record, and the callbacks read it here.
    return ld<s32>(c, call<u32>(c, self, addr_of::B3D_GetModel, slot) + 92);
}

}  // namespace

// Creation leads straight to ST_SIGNAL, the looping state; ST_RUN merely holds the counter at 0.
void MEFFECT_PartLoopModel_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1), self = L.at(c, L.loop_model);
    const ModelPart& k = LOOP;
    if (ld<u8>(c, pw) == ST_START) {
        // A signed byte in the work area selects the dictionary, so the variants must have
        // consecutive material numbers: base 40 with 2 takes material 42.
        s32 dict = mat(c, L, g, 2) + ld<s8>(c, pw + 1);
        // With a full pool the state stays at ST_START and the next call tries again.
        if (create(c, L, self, g, pw, k, dict, mat(c, L, g, 1), false, ld<u32>(c, L.at(c, L.loop_cb_word)))) {
            st<u8>(c, pw, ST_SIGNAL);
            st<s32>(c, pw + k.counter_at, 0);
        }
    }
    // Read again after creation, so that a new model takes its first step in the same call.
    u8 state = ld<u8>(c, pw);
    if (state == ST_RUN) {
        st<s32>(c, pw + k.counter_at, 0);
    } else if (state == ST_SIGNAL) {
        u32 rec = running(c, self, pw, k, 0x07);
        s32 n = ld<s32>(c, pw + k.counter_at);
        s32 slot = ld<s16>(c, pw + k.slot_at);
        st<s32>(c, rec + 92, n);
        // Node 8 is hidden at counter 16 and shown again at 58, thus unseen for 42 of the 60
        // frames in a round.
        if (n == 16) call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, slot, 8, 0);
        if (n == 58) call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, slot, 8, 1);
        call(c, self, addr_of::B3D_TransformGeometryTextureUV, slot, 4, 0.0f, LOOP_SCROLL);
        Mdl::t2.set(c, rec, anim_time(n));
        // 59 is followed by 0, which keeps the callback's frame number between 0 and 59.
        st<s32>(c, pw + k.counter_at, (n + 1) % 60);
    } else if (state == ST_STOP) {
        remove(c, L, self, pw, k);
    }
}

// Creates the model hidden and waits in ST_RUN until the handler sets ST_SIGNAL. One signal plays
// frames 0 to 17, then the model is hidden and waits for the next.
void MEFFECT_PartFadeModel_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1), self = L.at(c, L.fade_model);
    const ModelPart& k = FADE;
    if (ld<u8>(c, pw) == ST_START) {
        if (create(c, L, self, g, pw, k, mat(c, L, g, 2), mat(c, L, g, 1), false, ld<u32>(c, L.at(c, L.fade_cb_word)))) {
            st<u8>(c, pw, ST_RUN);
            st<s32>(c, pw + k.counter_at, 0);
        }
    }
    u8 state = ld<u8>(c, pw);
    if (state == ST_RUN) {
        st<s32>(c, pw + k.counter_at, 0);
    } else if (state == ST_SIGNAL) {
        u32 rec = running(c, self, pw, k, 0x07);
        s32 n = ld<s32>(c, pw + k.counter_at);
        st<s32>(c, rec + 92, n);
        // The test also bounds the table read: 18 alpha bytes, one per frame.
        if (n < 18) {
            u8 alpha = ld<u8>(c, L.at(c, L.fade_alphas) + (u32)n);
            call(c, self, addr_of::B3D_ModelSetMaterialAlpha, (u32)alpha, (s32)ld<s16>(c, pw + k.slot_at), 1);
        } else {
            // running has just set the show bit, so it has to be cleared again on this last step.
            // The next waiting pass puts the counter back to 0.
            Mdl::flags.set(c, rec, (u16)(Mdl::flags.get(c, rec) & ~0x01));
            st<u8>(c, pw, ST_RUN);
        }
        Mdl::t2.set(c, rec, anim_time(n));
        st<s32>(c, pw + k.counter_at, n + 1);
    } else if (state == ST_STOP) {
        remove(c, L, self, pw, k);
    }
}

void MEFFECT_PartAnimModel_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1), self = L.at(c, L.anim_model);
    const ModelPart& k = ANIM;
    if (ld<u8>(c, pw) == ST_START) {
        // The dictionary variant is an unsigned byte at +3 here, added to role 1, and the
        // animation is role 4 instead of role 1.
        s32 dict = mat(c, L, g, 1) + ld<u8>(c, pw + 3);
        if (create(c, L, self, g, pw, k, dict, mat(c, L, g, 4), true, 0)) {
            st<u8>(c, pw, ST_RUN);
            st<s32>(c, pw + k.counter_at, 0);
        }
    }
    u8 state = ld<u8>(c, pw);
    if (state == ST_RUN) {
        // 0x01 is enough, as create already set 0x06 for this part.
        u32 rec = running(c, self, pw, k, 0x01);
        s32 n = ld<s32>(c, pw + k.counter_at);
        Mdl::t2.set(c, rec, anim_time(n));
        st<s32>(c, pw + k.counter_at, n + 1);
    } else if (state == ST_STOP) {
        remove(c, L, self, pw, k);
    }
}

void MEFFECT_PartColorModel_body(EeCtx* c, const MeffectLayout& L) {
    s32 g = arg<s32>(c, 0);
    u32 pw = arg(c, 1), self = L.at(c, L.color_model);
    const ModelPart& k = COLOR;
    if (ld<u8>(c, pw) == ST_START) {
        if (create(c, L, self, g, pw, k, mat(c, L, g, 2), mat(c, L, g, 1), false, ld<u32>(c, L.at(c, L.color_cb_word)))) {
            s32 index = ld<s32>(c, pw + 20);
            s32 slot = ld<s16>(c, pw + k.slot_at);
            // Two colours exist. Another index is reported and the model keeps its own material
            // colours, but it runs all the same.
            if (index == 0 || index == 1) {
                u32 colour = L.at(c, L.color_table) + 4 * (u32)index;
                // The tint is applied once, at creation, to nodes 2 and 3; later steps do not
                // touch it.
                for (s32 node : {2, 3}) call(c, self, addr_of::B3D_ModelSetMaterialColorInFrame, colour, 7, slot, node);
            } else {
                report(c, L, self, L.txt_color);
            }
            st<u8>(c, pw, ST_SIGNAL);
            st<s32>(c, pw + k.counter_at, 0);
        }
    }
    u8 state = ld<u8>(c, pw);
    if (state == ST_RUN) {
        st<s32>(c, pw + k.counter_at, 0);
    } else if (state == ST_SIGNAL) {
        u32 rec = running(c, self, pw, k, 0x07);
        s32 n = ld<s32>(c, pw + k.counter_at);
        st<s32>(c, rec + 92, n);
        // Wraps from 59 to 0 like the loop model, without hiding or scrolling anything.
        st<s32>(c, pw + k.counter_at, (n + 1) % 60);
    } else if (state == ST_STOP) {
        remove(c, L, self, pw, k);
    }
}

void MEFFECT_ScaleCbTables_body(EeCtx* c, const MeffectLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.scale_cb_tables);
    // Taken as unsigned, so a negative counter fails the range test too.
    u32 n = (u32)cb_counter(c, self, slot);
    for (u32 i = 0; i < 3; i++) {
        s32 node = ld<s32>(c, L.at(c, L.cb_nodes) + 4 * i);
        // Each node has its own table with one 12-byte vector per frame: frame 10 is read 120
        // bytes in. From frame 60 on nothing is scaled.
        if (n < 60) scale_node(c, self, slot, node, ld<u32>(c, L.at(c, L.cb_tables) + 4 * i) + 12 * n);
    }
}

void MEFFECT_ScaleCbNode2_body(EeCtx* c, const MeffectLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.scale_cb_node2);
    u32 n = (u32)cb_counter(c, self, slot);
    // The table covers frames 0 to 17, the span of the fade; outside it node 2 keeps its size.
    if (n < 18) scale_node(c, self, slot, 2, L.at(c, L.node2_table) + 12 * n);
}

void MEFFECT_ScaleCbPulse_body(EeCtx* c, const MeffectLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.scale_cb_pulse);
    s32 n = cb_counter(c, self, slot);
    float s, z;
    // The first half grows x and y from 1.00 to 1.05 and z from 1.00 to 1.20, the second half
    // shrinks them back. Frame 15 gives 1.025 and 1.10, and so does frame 45; at frame 30 both
    // formulas meet at the peak.
    if (n < 30) {
        float t = fpu_cvt_s(n);
        s = fpu_div(fpu_add(100.0f, fpu_div(fpu_mul(5.0f, t), 30.0f)), 100.0f);
        z = fpu_div(fpu_add(100.0f, fpu_div(fpu_mul(20.0f, t), 30.0f)), 100.0f);
    } else {
        float t = fpu_cvt_s(n - 30);
        s = fpu_div(fpu_sub(105.0f, fpu_div(fpu_mul(5.0f, t), 30.0f)), 100.0f);
        z = fpu_div(fpu_sub(120.0f, fpu_div(fpu_mul(20.0f, t), 30.0f)), 100.0f);
    }
    // RwFrameScale takes a guest address, so the vector is built in a guest stack frame that must
    // live until both nodes are scaled.
    GuestFrame f(c, 12);
    u32 v = f.addr(0);
    st<float>(c, v, s), st<float>(c, v + 4, s), st<float>(c, v + 8, z);
    for (u32 i = 0; i < 2; i++) scale_node(c, self, slot, ld<s32>(c, L.at(c, L.pulse_nodes) + 4 * i), v);
}
