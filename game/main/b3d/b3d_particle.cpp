// Particle emitters and particle nodes: the per-frame emitter update with
// the node's fixed radius, emitter scaling and flags, and the frames and
// matrices of a particle slot's nodes.
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

namespace {
// Addresses of the message formats given to B3D_Printf; every call passes the slot and then the
// node after the address.
constexpr u32 MSG_EMPTY_SLOT = 0x3B6658, MSG_NO_HIERARCHY = 0x3B6620, MSG_NO_LTM = 0x3B6690, MSG_NO_MATRIX = 0x3B66C0;

// Follows two pointers, emitter + 12 and then + 16 of what it finds, to the table
// RpPrtStdPropTabGetPropOffset takes. Neither load is checked, so e must be a real emitter.
u32 emitter_props(EeCtx* c, u32 e) { return ld<u32>(c, ld<u32>(c, e + 12) + 16); }
// Multiplies in place, so repeated calls compound: scaling by 2 twice leaves four times the first
// size.
void scale_pair(EeCtx* c, u32 a, float sx, float sy) {
    st<float>(c, a, fpu_mul(ld<float>(c, a), sx));
    st<float>(c, a + 4, fpu_mul(ld<float>(c, a + 4), sy));
}
}  // namespace

// Returns the atomic because RpClumpForAllAtomics stops at the first callback that returns null;
// the other callbacks here do the same. The library's update comes first, so the radius stored
// below replaces whatever it left.
GAME_FUNC(B3D_AtomicUpdateEmitterCB, 0x120E20, SIZE_UNKNOWN) {
    enter(c, 0x120E20);
    u32 atomic = arg(c, 0), data = arg(c, 1);
    if (call<s32>(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::RpAtomicIsPTank, atomic) ||
        call<s32>(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::RpAtomicIsParticleEmitter, atomic))
        call(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::RpPrtStdAtomicUpdate, atomic, data);
    // An atomic without an emitter gives 0 and skips the radius step.
    u32 e = call<u32>(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::RpPrtStdAtomicGetEmitter, atomic);
    if (e && (call<u16>(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::B3D_AtomicGetFlags, atomic) & 0x20)) {
        // The resync has to come before the store to atomic + 40, so that the node's own radius is
        // the value that stays.
        if (ld<u32>(c, atomic + 76) & 0x02)
            call(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::_rpAtomicResyncInterpolatedSphere, atomic);
        float r = call<float>(c, addr_of::B3D_AtomicUpdateEmitterCB, addr_of::B3D_AtomicGetRadius, atomic);
        // The same radius goes to the atomic and to its emitter, which keeps the two in agreement.
        st<float>(c, atomic + 40, r);
        st<float>(c, e + 36, r);
    }
    ret(c, atomic);
}

// (atomic, {f32 sx, f32 sy}): property 5's two pairs, else property 1's size pair.
GAME_FUNC(B3D_EmitterScaleCB, 0x120910, SIZE_UNKNOWN) {
    enter(c, 0x120910);
    u32 atomic = arg(c, 0), rec = arg(c, 1);
    float sx = ld<float>(c, rec), sy = ld<float>(c, rec + 4);
    u32 e = call<u32>(c, addr_of::B3D_EmitterScaleCB, addr_of::RpPrtStdAtomicGetEmitter, atomic);
    if (!e) return ret(c, atomic);
    u32 props = emitter_props(c, e);
    // The lookup gives a byte offset from the emitter, or -1 when the property is absent. Zero is
    // not the failure value, so the test is against -1.
    s32 p = call<s32>(c, addr_of::B3D_EmitterScaleCB, addr_of::RpPrtStdPropTabGetPropOffset, props, 5);
    if (p != -1) {
        // With an offset of 200, sx multiplies the floats at emitter + 200 and + 216, and sy those
        // at + 204 and + 220.
        scale_pair(c, e + (u32)p, sx, sy);
        scale_pair(c, e + (u32)p + 16, sx, sy);
    } else if ((p = call<s32>(c, addr_of::B3D_EmitterScaleCB, addr_of::RpPrtStdPropTabGetPropOffset, props, 1)) != -1) {
        // Reached only without property 5, so one call never scales both blocks.
        scale_pair(c, e + (u32)p + 116, sx, sy);
    }
    ret(c, atomic);
}

// Replaces the whole flags word at emitter + 4 instead of merging bits, so the caller passes the
// complete set. Atomics without an emitter are passed over.
GAME_FUNC(B3D_EmitterSetFlagsCB, 0x120ED0, SIZE_UNKNOWN) {
    enter(c, 0x120ED0);
    u32 atomic = arg(c, 0), v = ld<u32>(c, arg(c, 1));
    if (u32 e = call<u32>(c, addr_of::B3D_EmitterSetFlagsCB, addr_of::RpPrtStdAtomicGetEmitter, atomic))
        st<u32>(c, e + 4, v);
    ret(c, atomic);
}

GAME_FUNC(B3D_ParticleSetMark, 0x11AED8, SIZE_UNKNOWN) {
    enter(c, 0x11AED8);
    u32 atomic = arg(c, 0);
    call(c, addr_of::B3D_ParticleSetMark, addr_of::B3D_AtomicSetMarkCB, atomic, 0u);
    ret(c, atomic);
}

// (slot, node) -> the node's frame (node -1: the clump's), or 0.
GAME_FUNC(B3D_ParticleGetFrame, 0x11AEF8, SIZE_UNKNOWN) {
    enter(c, 0x11AEF8);
    s32 slot = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 r = call<u32>(c, addr_of::B3D_ParticleGetFrame, main_calls.B3D_GetParticle, slot);
    // The first word of a slot's record is its clump; a slot outside the pool and a free one both
    // end up as 0 here.
    u32 clump = r ? ld<u32>(c, r) : 0;
    if (!clump) {
        vcall(c, addr_of::B3D_ParticleGetFrame, addr_of::B3D_Printf, MSG_EMPTY_SLOT, slot, node);
        return ret(c, 0);
    }
    // Answered before the hierarchy is looked up, so a clump without one can still give its own
    // frame.
    if (node == -1) return ret(c, ld<u32>(c, clump + 4));
    u32 h = call<u32>(c, addr_of::B3D_ParticleGetFrame, addr_of::B3D_GetClumpHierarchy, clump);
    if (!h) {
        vcall(c, addr_of::B3D_ParticleGetFrame, addr_of::B3D_Printf, MSG_NO_HIERARCHY, slot, node);
        return ret(c, 0);
    }
    // A node that is not found gives 0 without a message here; the matrix functions below print
    // their own when they get 0.
    ret(c, call<u32>(c, addr_of::B3D_ParticleGetFrame, addr_of::B3D_GetNodeFrame, h, node));
}

GAME_FUNC(B3D_ParticleGetLTM, 0x11AFB0, SIZE_UNKNOWN) {
    enter(c, 0x11AFB0);
    s32 slot = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 out = arg(c, 2);
    // An empty slot therefore prints two messages, one from B3D_ParticleGetFrame and one from
    // here. On failure out is left untouched.
    u32 f = call<u32>(c, addr_of::B3D_ParticleGetLTM, addr_of::B3D_ParticleGetFrame, slot, node);
    if (!f) {
        vcall(c, addr_of::B3D_ParticleGetLTM, addr_of::B3D_Printf, MSG_NO_LTM, slot, node);
        return ret(c, 0);
    }
    copy_matrix(c, out, call<u32>(c, addr_of::B3D_ParticleGetLTM, addr_of::RwFrameGetLTM, f));
    ret(c, 1);
}

GAME_FUNC(B3D_ParticleGetMatrix, 0x11B040, SIZE_UNKNOWN) {
    enter(c, 0x11B040);
    s32 slot = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 out = arg(c, 2);
    u32 f = call<u32>(c, addr_of::B3D_ParticleGetMatrix, addr_of::B3D_ParticleGetFrame, slot, node);
    if (!f) {
        vcall(c, addr_of::B3D_ParticleGetMatrix, addr_of::B3D_Printf, MSG_NO_MATRIX, slot, node);
        return ret(c, 0);
    }
    // The modelling matrix lies inside the frame at + 16, so this copies the node's local
    // transform, where B3D_ParticleGetLTM copies the world one.
    copy_matrix(c, out, f + 16);
    ret(c, 1);
}

GAME_FUNC(B3D_ParticleSetMatrix, 0x11B0C8, SIZE_UNKNOWN) {
    enter(c, 0x11B0C8);
    s32 slot = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 src = arg(c, 2);
    u32 f = call<u32>(c, addr_of::B3D_ParticleSetMatrix, addr_of::B3D_ParticleGetFrame, slot, node);
    if (!f) {
        vcall(c, addr_of::B3D_ParticleSetMatrix, addr_of::B3D_Printf, MSG_NO_MATRIX, slot, node);
        return ret(c, 0);
    }
    // The reverse copy of B3D_ParticleGetMatrix, into the same place in the frame.
    copy_matrix(c, f + 16, src);
    ret(c, 1);
}
