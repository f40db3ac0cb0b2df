// A model's look node by node: the drawing switches of a node's atomic (or
// of every atomic), node matrices, material colours and alphas, textures
// from a dictionary, and texture-coordinate scrolling.
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

namespace {
using M = B3DModel;

u32 record(EeCtx* c, s32 n) { return B3D_ModelPool.get(c) + B3D_MODEL_SIZE * (u32)n; }
bool valid(EeCtx* c, s32 n) { return n >= 0 && n < B3D_ModelCount.get(c); }
// The record of a model in use, or 0.
u32 used(EeCtx* c, s32 n) { return (valid(c, n) && M::clump.get(c, record(c, n))) ? record(c, n) : 0; }

u32 node_frame(EeCtx* c, u32 m, s32 node) {
    u32 h = M::hierarchy.get(c, m);
    return h ? call<u32>(c, 0, addr_of::B3D_GetNodeFrame, h, node) : 0;
}
u32 node_atomic(EeCtx* c, u32 m, s32 node) {
    u32 f = node_frame(c, m, node);
    return f ? call<u32>(c, 0, addr_of::B3D_FrameGetAtomic, f) : 0;
}

// The shared form of the display, Z-mask and blend setters.
void node_setter(EeCtx* c, u32 cb, bool byte) {
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 v = arg(c, 2);
    if (!valid(c, n)) return ret(c, 0);
    u32 m = used(c, n);
    if (!m) return ret(c, -1);
    GuestFrame f(c, 16);
    if (byte) st<u8>(c, f.addr(), (u8)v);
    else st<u32>(c, f.addr(), v);
    if (node == -1) {
        call(c, 0, addr_of::RpClumpForAllAtomics, M::clump.get(c, m), cb, f.addr());
        return ret(c, 1);
    }
    u32 atomic = node_atomic(c, m, node);
    if (!atomic) return ret(c, -1);
    call(c, 0, cb, atomic, f.addr());
    ret(c, 1);
}

// The tests of the matrix operations: the node frame of a model in use, or 0.
u32 matrix_frame(EeCtx* c, s32 n, s32 node) {
    u32 m = used(c, n);
    return m ? node_frame(c, m, node) : 0;
}
}  // namespace

// (slot, node or -1, hidden) -> 1; 0 bad slot; -1 otherwise.
void B3D_ModelSetNodeDisp(EeCtx* c) { node_setter(c, addr_of::B3D_AtomicSetDispCB, false); }
// (slot, node or -1, mask) -> 1; 0 bad slot; -1 otherwise.
void B3D_ModelSetNodeZMask(EeCtx* c) { node_setter(c, addr_of::B3D_AtomicSetZMaskCB, false); }
// (slot, node or -1, blend) -> 1; 0 bad slot; -1 otherwise.
void B3D_ModelSetNodeBlend(EeCtx* c) { node_setter(c, addr_of::B3D_AtomicSetBlendCB, true); }

// (slot, node or -1, translucent) -> 0 when one node's atomic changed, else -1.
void B3D_ModelSetNodeAlpha(EeCtx* c) {
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 v = arg(c, 2);
    u32 m = used(c, n);
    if (!m) return ret(c, -1);
    if (node == -1) {
        GuestFrame f(c, 16);
        st<u32>(c, f.addr(), v);
        call(c, 0, addr_of::RpClumpForAllAtomics, M::clump.get(c, m), addr_of::B3D_AtomicSetAlphaCB, f.addr());
        return ret(c, -1);
    }
    if (node < 0) return ret(c, -1);
    u32 atomic = node_atomic(c, m, node);
    if (!atomic) return ret(c, -1);
    u32 flags = call<u32>(c, 0, addr_of::B3D_AtomicGetFlags, atomic) & 0xFFFFu;
    flags = v ? (flags | 0x04) : (flags & ~0x04u);
    call(c, 0, addr_of::B3D_AtomicSetFlags, atomic, flags);
    ret(c, 0);
}

// (slot, node) -> the atomic's blend; 0 bad slot; 255 when it has none.
void B3D_ModelGetNodeBlend(EeCtx* c) {
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    if (!valid(c, n)) return ret(c, 0);
    u32 m = used(c, n);
    u32 atomic = m ? node_atomic(c, m, node) : 0;
    if (!atomic) return ret(c, 255);
    ret(c, call<u32>(c, 0, addr_of::B3D_AtomicGetBlend, atomic) & 0xFFu);
}

// (slot, node) -> 1 when the node's atomic is translucent, else 0.
void B3D_ModelGetNodeAlpha(EeCtx* c) {
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    if (!valid(c, n)) return ret(c, 0);
    u32 atomic = node_atomic(c, record(c, n), node);
    if (!atomic) return ret(c, 0);
    ret(c, (call<u32>(c, 0, addr_of::B3D_AtomicGetFlags, atomic) & 0x04) ? 1 : 0);
}

// (slot, node) -> the node's frame, or 0; the model's frames brought up to date.
GAME_FUNC(B3D_ModelGetFrame, 0x1188D8, SIZE_UNKNOWN) {
    enter(c, 0x1188D8);
    u32 m = used(c, arg<s32>(c, 0));
    if (!m) return ret(c, 0);
    call(c, addr_of::B3D_ModelGetFrame, addr_of::RwFrameUpdateObjects, ld<u32>(c, M::clump.get(c, m) + 4));
    ret(c, node_frame(c, m, arg<s32>(c, 1)));
}

// (slot, node, out) -> 1 with the node's world matrix copied, or 0.
void B3D_ModelGetLTM(EeCtx* c) {
    s32 node = arg<s32>(c, 1);
    u32 out = arg(c, 2);
    u32 m = used(c, arg<s32>(c, 0));
    if (!m) return ret(c, 0);
    call(c, 0, addr_of::RwFrameUpdateObjects, ld<u32>(c, M::clump.get(c, m) + 4));
    u32 f = node_frame(c, m, node);
    if (!f) return ret(c, 0);
    copy_matrix(c, out, call<u32>(c, 0, addr_of::RwFrameGetLTM, f));
    ret(c, 1);
}

// (slot, node, out) -> 1 with the node's modelling matrix copied, or 0.
void B3D_ModelGetMatrix(EeCtx* c) {
    u32 f = matrix_frame(c, arg<s32>(c, 0), arg<s32>(c, 1));
    if (!f) return ret(c, 0);
    copy_matrix(c, arg(c, 2), f + 16);
    ret(c, 1);
}

// (slot, node, in) -> 1 with the node's modelling matrix replaced, or 0.
void B3D_ModelSetMatrix(EeCtx* c) {
    u32 f = matrix_frame(c, arg<s32>(c, 0), arg<s32>(c, 1));
    if (!f) return ret(c, 0);
    copy_matrix(c, f + 16, arg(c, 2));
    ret(c, 1);
}

// (alpha, slot, material id or -1) -> 1, or -1.
GAME_FUNC(B3D_ModelSetMaterialAlpha, 0x118598, SIZE_UNKNOWN) {
    enter(c, 0x118598);
    u32 alpha = arg(c, 0);
    s32 id = arg<s32>(c, 2);
    u32 m = used(c, arg<s32>(c, 1));
    if (!m) return ret(c, -1);
    GuestFrame f(c, 16);
    if (id == -1) {
        st<u8>(c, f.addr(), (u8)alpha);
        call(c, addr_of::B3D_ModelSetMaterialAlpha, addr_of::RpClumpForAllAtomics, M::clump.get(c, m),
             addr_of::B3D_AtomicSetMaterialAlphaCB, f.addr());
    } else {
        st<u32>(c, f.addr(0), alpha);
        st<s32>(c, f.addr(4), id);
        call(c, addr_of::B3D_ModelSetMaterialAlpha, addr_of::RpClumpForAllAtomics, M::clump.get(c, m),
             addr_of::B3D_AtomicSetKeyMaterialAlphaCB, f.addr());
    }
    ret(c, 1);
}

// (colour address, channel mask, slot, node or -1) -> 0 when applied, 1 on failure.
GAME_FUNC(B3D_ModelSetMaterialColorInFrame, 0x118638, SIZE_UNKNOWN) {
    enter(c, 0x118638);
    u32 colour = arg(c, 0), mask = arg(c, 1);
    s32 node = arg<s32>(c, 3);
    u32 m = used(c, arg<s32>(c, 2));
    if (!m) return ret(c, 1);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(0), colour);
    st<u8>(c, f.addr(4), (u8)mask);
    if (node == -1) {
        call(c, addr_of::B3D_ModelSetMaterialColorInFrame, addr_of::RpClumpForAllAtomics, M::clump.get(c, m),
             addr_of::B3D_AtomicSetMaterialColorCB, f.addr());
        return ret(c, 0);
    }
    u32 atomic = node_atomic(c, m, node);
    if (!atomic) return ret(c, 1);
    call(c, addr_of::B3D_ModelSetMaterialColorInFrame, addr_of::B3D_AtomicSetMaterialColorCB, atomic, f.addr());
    ret(c, 0);
}

// (word, dictionary slot, slot) -> 1, or -1: textured materials take the
// textures of their names from the dictionary, which stays current.
void B3D_ModelReplaceTexture(EeCtx* c) {
    u32 word = arg(c, 0);
    s32 dict = arg<s32>(c, 1);
    u32 m = used(c, arg<s32>(c, 2));
    if (!m || dict < 0 || dict >= B3D_DictCount.get(c)) return ret(c, -1);
    call(c, 0, addr_of::RwTexDictionarySetCurrent, ld<u32>(c, B3D_DictPool.get(c) + 4 * (u32)dict));
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), word);
    call(c, 0, addr_of::RpClumpForAllAtomics, M::clump.get(c, m), addr_of::B3D_AtomicReplaceTextureCB, f.addr());
    ret(c, 1);
}

// (dictionary slot, texture name, slot, material id) -> 1, or -1.
GAME_FUNC(B3D_ModelSetTexture, 0x1187F8, SIZE_UNKNOWN) {
    enter(c, 0x1187F8);
    s32 dict = arg<s32>(c, 0), id = arg<s32>(c, 3);
    u32 name = arg(c, 1);
    u32 m = used(c, arg<s32>(c, 2));
    if (!m || dict < 0 || dict >= B3D_DictCount.get(c)) return ret(c, -1);
    u32 d = ld<u32>(c, B3D_DictPool.get(c) + 4 * (u32)dict);
    if (!d) return ret(c, -1);
    u32 tex = call<u32>(c, addr_of::B3D_ModelSetTexture, addr_of::RwTexDictionaryFindNamedTexture, d, name);
    if (!tex) return ret(c, -1);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(0), tex);
    st<s32>(c, f.addr(4), id);
    call(c, addr_of::B3D_ModelSetTexture, addr_of::RpClumpForAllAtomics, M::clump.get(c, m),
         addr_of::B3D_AtomicSetKeyMaterialTextureCB, f.addr());
    ret(c, 1);
}

// (slot; u, v) -> 1, or -1: every atomic's texture coordinates shifted.
void B3D_TransformModelTextureUV(EeCtx* c) {
    u32 m = used(c, arg<s32>(c, 0));
    if (!m) return ret(c, -1);
    GuestFrame f(c, 16);
    st<float>(c, f.addr(0), farg(c, 0));
    st<float>(c, f.addr(4), farg(c, 1));
    call(c, 0, addr_of::RpClumpForAllAtomics, M::clump.get(c, m), addr_of::B3D_AtomicScrollUVCB, f.addr());
    ret(c, 1);
}

// (slot, node; u, v) -> -1: the node's first atomic's texture coordinates shifted.
GAME_FUNC(B3D_TransformGeometryTextureUV, 0x118470, SIZE_UNKNOWN) {
    enter(c, 0x118470);
    s32 node = arg<s32>(c, 1);
    float u = farg(c, 0), v = farg(c, 1);
    u32 m = used(c, arg<s32>(c, 0));
    if (!m) return ret(c, -1);
    u32 fr = M::hierarchy.get(c, m) ? node_frame(c, m, node) : ld<u32>(c, M::clump.get(c, m) + 4);
    if (!fr) return ret(c, -1);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(8), 0);
    call(c, addr_of::B3D_TransformGeometryTextureUV, addr_of::RwFrameForAllObjects, fr, addr_of::B3D_FrameGetAtomicCB2,
         f.addr(8));
    u32 atomic = ld<u32>(c, f.addr(8));
    if (!atomic) return ret(c, -1);
    st<float>(c, f.addr(0), u);
    st<float>(c, f.addr(4), v);
    call(c, addr_of::B3D_TransformGeometryTextureUV, addr_of::B3D_AtomicScrollUVCB, atomic, f.addr());
    ret(c, -1);
}
