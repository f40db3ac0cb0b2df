// The face-animation table: 32 entries of 21 bone records each, written by
// the lip-sync, the head animation and the blinking, and applied to a
// character model's frames by the render callback once per armed frame.
#include "game/fmap/events/lface_anim.h"

#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/hanim/rphanim.h"
#include "game/main/rw/world/rpworld.h"

namespace {
using B = LFaceAnimBuf;
using R = LFaceAnimBone;
constexpr s32 RW_PRECONCAT = 1;
constexpr u32 DEFAULT_FLAGS[B::BONES] = {
    R::OFFSET_RECORD,   R::OFFSET_RECORD,   R::OFFSET_RECORD,   R::OFFSET_RECORD, R::OFFSET_RECORD,
    R::OFFSET_RECORD,   R::OFFSET_RECORD,   R::OFFSET_RECORD,   R::OFFSET_RECORD, R::OFFSET_RECORD,
    R::OFFSET_RECORD,   R::OFFSET_RECORD,   R::OFFSET_RECORD,   R::OFFSET_RECORD, R::ROTATION_RECORD,
    R::ROTATION_RECORD, R::ROTATION_RECORD, R::OFFSET_RECORD,   R::OFFSET_RECORD, R::OFFSET_RECORD,
    R::ROTATION_RECORD,
};

// The sine of the interpolation: x + x^3 (c3 + x^2 (c5 + ... + x^2 c13)).
float slerp_sine(float x) {
    constexpr float C13 = 1.5896910e-10f, C11 = -2.5050760e-08f, C9 = 2.7557314e-06f, C7 = -1.9841270e-04f,
                    C5 = 8.3333338e-03f, C3 = -0.16666667f;
    float x2 = fpu_mul(x, x);
    float p = fpu_add(C11, fpu_mul(x2, C13));
    p = fpu_add(C9, fpu_mul(x2, p));
    p = fpu_add(C7, fpu_mul(x2, p));
    p = fpu_add(C5, fpu_mul(x2, p));
    p = fpu_add(C3, fpu_mul(x2, p));
    return fpu_add(x, fpu_mul(fpu_mul(x2, x), p));
}

void LFaceAnimInit_body(EeCtx* c, const EventLayout& L) {
    u32 table = L.at(c, L.LFaceAnimBuf);
    for (u32 n = 0; n < B::COUNT; n++) {
        u32 e = B::at(table, n);
        B::model.set(c, e, -1);
        B::flags.set(c, e, 0);
        for (u32 i = 0; i < B::BONES; i++) R::flags.set(c, B::bone(e, i), 0);
        preempt(c);
    }
    ret(c, 1);
}

// No range check: the callers keep the index within the table.
void LFaceAnimGetBuf_body(EeCtx* c, const EventLayout& L) {
    ret(c, B::at(L.at(c, L.LFaceAnimBuf), arg(c, 0)));
}

void LFaceAnimSetDefaultBuf_body(EeCtx* c, const EventLayout& L) {
    u32 e = B::at(L.at(c, L.LFaceAnimBuf), arg(c, 0));
    B::model.set(c, e, -1);
    B::flags.set(c, e, B::ACTIVE);
    for (u32 i = 0; i < B::BONES; i++) {
        u32 r = B::bone(e, i);
        for (u32 k = 0; k < 4; k++) R::q0.set(c, r, k, k == 3 ? 1.0f : 0.0f), R::q1.set(c, r, k, k == 3 ? 1.0f : 0.0f);
        for (u32 k = 0; k < 3; k++) R::p0.set(c, r, k, 0.0f), R::p1.set(c, r, k, 0.0f);
        R::duration.set(c, r, 1.0f);
        R::time.set(c, r, 0.0f);
        R::flags.set(c, r, DEFAULT_FLAGS[i]);
    }
}

// The matrix of the node with that id in the hierarchy's matrix array.
void LFaceAnimGetNodeMatrix_body(EeCtx* c, const EventLayout& L) {
    u32 h = arg(c, 0);
    s32 id = arg<s32>(c, 1);
    s32 index = call<s32>(c, L.at(c, L.LFaceAnimGetNodeMatrix), addr_of::RpHAnimIDGetIndex, h, id);
    ret(c, RpHAnimHierarchy::pMatrixArray.get(c, h) + 64u * (u32)index);
}

// One bone record on its frame: the offset first, then the rotation, each
// pre-concatenated.
void apply_bone(EeCtx* c, u32 self, u32 r, u32 frame) {
    u32 flags = R::flags.get(c, r);
    GuestFrame f(c, 64, 16);
    u32 v = f.addr(0), q = f.addr(16), axis = f.addr(32), angle = f.addr(48);
    if (flags & R::OFFSET) {
        float t = fpu_div(R::time.get(c, r), R::duration.get(c, r));
        for (u32 k = 0; k < 3; k++) {
            float p0 = R::p0.get(c, r, k);
            st<float>(c, v + 4 * k, fpu_add(p0, fpu_mul(fpu_sub(R::p1.get(c, r, k), p0), t)));
        }
        call(c, self, addr_of::RwFrameTranslate, frame, v, RW_PRECONCAT);
    }
    if (flags & R::ROTATE) {
        float t = fpu_div(R::time.get(c, r), R::duration.get(c, r)), w[4];
        lface_slerp(c, self, R::q0.at(r), R::q1.at(r), t, w);
        for (u32 k = 0; k < 4; k++) st<float>(c, q + 4 * k, w[k]);
        call(c, self, addr_of::RtQuatQueryRotate, q, axis, angle);
        call(c, self, addr_of::RwFrameRotate, frame, axis, RW_PRECONCAT, ld<float>(c, angle));
    }
}

// The render callback of a character model: the first entry naming the
// model, when active, moves its frames by the 21 bone records and hands the
// new frame matrices to the model's animation hierarchy. The callback slot
// is cleared in every case, so that it runs once per arming.
void LFaceAnimCallbackFunc_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.LFaceAnimCallbackFunc);
    s32 model = arg<s32>(c, 0);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, model);
    u32 table = L.at(c, L.LFaceAnimBuf), e = 0;
    for (u32 n = 0; n < B::COUNT && e == 0; n++)
        if (B::model.get(c, B::at(table, n)) == model) e = B::at(table, n);
    if (e != 0 && (B::flags.get(c, e) & B::ACTIVE) && m != 0) {
        u32 nodes = L.at(c, L.LFaceAnimNodeTbl);
        for (u32 i = 0; i < B::BONES; i++) {
            u32 frame = call<u32>(c, self, addr_of::B3D_ModelGetFrame, model, ld<s32>(c, nodes + 4 * i));
            // A model without the node has no frame for the record.
            if (frame != 0) apply_bone(c, self, B::bone(e, i), frame);
            preempt(c);
        }
        call(c, self, addr_of::RwFrameGetLTM, RpClump::frame.get(c, B3DModel::clump.get(c, m)));
        u32 h = B3DModel::hierarchy.get(c, m);
        for (s32 n = 0; h != 0 && n < RpHAnimHierarchy::numNodes.get(c, h); n++) {
            u32 node = RpHAnimHierarchy::pNodeInfo.get(c, h) + RP_HANIM_NODE_SIZE * (u32)n;
            u32 to = call<u32>(c, self, L.at(c, L.LFaceAnimGetNodeMatrix), h, RpHAnimNodeInfo::nodeID.get(c, node));
            // A node id the hierarchy does not know has no matrix to take it.
            u32 first = RpHAnimHierarchy::pMatrixArray.get(c, h);
            u32 count = (u32)RpHAnimHierarchy::numNodes.get(c, h);
            if (to < first || (u64)to >= (u64)first + 64u * count) continue;
            u32 ltm = RpHAnimNodeInfo::pFrame.get(c, node) + RwFrame::ltm;
            copy_words(c, to, ltm, 64);
            preempt(c);
        }
    }
    // A slot number the 3-D layer does not hold has no record to clear.
    if (m != 0) B3DModel::preRenderCB.set(c, m, 0);
}

template <const EventLayout& L>
constexpr LayoutFunc lface_anim_funcs[] = {
    {&L.LFaceAnimInit, SIZE_UNKNOWN, layout_entry<L, LFaceAnimInit_body>},
    {&L.LFaceAnimGetBuf, SIZE_UNKNOWN, layout_entry<L, LFaceAnimGetBuf_body>},
    {&L.LFaceAnimSetDefaultBuf, SIZE_UNKNOWN, layout_entry<L, LFaceAnimSetDefaultBuf_body>},
    {&L.LFaceAnimCallbackFunc, SIZE_UNKNOWN, layout_entry<L, LFaceAnimCallbackFunc_body>},
    {&L.LFaceAnimGetNodeMatrix, SIZE_UNKNOWN, layout_entry<L, LFaceAnimGetNodeMatrix_body>},
};
}  // namespace

EVENT_REGISTER(lface_anim, "the face-animation table", lface_anim_funcs);

void lface_slerp(EeCtx* c, u32 from, u32 q0, u32 q1, float t, float q[4]) {
    if (t <= 0.0f) {
        for (u32 k = 0; k < 4; k++) q[k] = ld<float>(c, q0 + 4 * k);
        return;
    }
    if (t >= 1.0f) {
        for (u32 k = 0; k < 4; k++) q[k] = ld<float>(c, q1 + 4 * k);
        return;
    }
    GuestFrame f(c, 40, 16);
    u32 cache = f.addr(0);
    call(c, from, addr_of::RtQuatSetupSlerpCache, q0, q1, cache);
    float a = fpu_sub(1.0f, t), b = t;
    if (RtQuatSlerpCache::nearlyEqual.get(c, cache) == 0) {
        float omega = RtQuatSlerpCache::omega.get(c, cache);
        a = slerp_sine(fpu_mul(a, omega));
        b = slerp_sine(fpu_mul(t, omega));
    }
    for (u32 k = 0; k < 4; k++)
        q[k] = fpu_add(fpu_mul(RtQuatSlerpCache::raFrom.get(c, cache, k), a),
                       fpu_mul(RtQuatSlerpCache::raTo.get(c, cache, k), b));
}
