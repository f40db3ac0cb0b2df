// Particle system slots: emitter clumps read from memory with their
// hierarchy and its blend copies, marked as particle atomics and linked in
// slot order; their deletion; and the per-node emitter flags, property
// blocks, particle size scale and drawing switches.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"

namespace {
using P = B3DParticle;

// Does no range check; callers test valid() first or already hold a good index.
u32 record(EeCtx* c, s32 n) { return B3D_ParticlePool.get(c) + B3D_PARTICLE_SIZE * (u32)n; }
bool valid(EeCtx* c, s32 n) { return n >= 0 && n < B3D_ParticleCount.get(c); }
// A nonzero clump field is what marks a slot as taken, so a record counts as used only between a
// successful B3D_SetParticle and the end of B3D_DelParticle.
u32 used(EeCtx* c, s32 n) { return (valid(c, n) && P::clump.get(c, record(c, n))) ? record(c, n) : 0; }

// The atomic of a node of a used slot, or 0.
u32 node_atomic(EeCtx* c, s32 n, s32 node) {
    u32 p = used(c, n);
    if (!p) return 0;
    // The hierarchy is asked of the clump each time, not read from the record. A 0 at any stage of
    // the chain from hierarchy to frame to atomic ends the lookup with 0.
    u32 h = call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, P::clump.get(c, p));
    u32 f = h ? call<u32>(c, 0, addr_of::B3D_GetNodeFrame, h, node) : 0;
    return f ? call<u32>(c, 0, addr_of::B3D_FrameGetAtomic, f) : 0;
}
u32 node_emitter(EeCtx* c, s32 n, s32 node) {
    u32 a = node_atomic(c, n, node);
    return a ? call<u32>(c, 0, addr_of::RpPrtStdAtomicGetEmitter, a) : 0;
}

// The setters' shared form: every atomic for node -1, else the node's atomic.
void node_setter(EeCtx* c, u32 cb, bool byte) {
    // The callbacks take their value by address, so it is first written to a guest stack frame
    // that lives until this function returns.
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 v = arg(c, 2);
    u32 p = used(c, n);
    if (!p) return ret(c, -1);
    GuestFrame f(c, 16);
    // The byte form keeps the low eight bits only: 0x1FF is stored as 0xFF.
    if (byte) st<u8>(c, f.addr(), (u8)v);
    else st<u32>(c, f.addr(), v);
    if (node == -1) {
        call(c, 0, addr_of::RpClumpForAllAtomics, P::clump.get(c, p), cb, f.addr());
        return ret(c, 1);
    }
    // A single node goes to the same callback directly, with the same data address, so both routes
    // apply the value alike.
    u32 a = node_atomic(c, n, node);
    if (!a) return ret(c, -1);
    call(c, 0, cb, a, f.addr());
    ret(c, 1);
}
}  // namespace

// (clump data, dictionary slot or negative, slot) -> the slot, or -1.
void B3D_SetParticle(EeCtx* c) {
    u32 data = arg(c, 0);
    s32 dict = arg<s32>(c, 1), n = arg<s32>(c, 2);
    // A taken slot is refused, so its clump and list link are never overwritten; it must be freed
    // with B3D_DelParticle first.
    if (!valid(c, n) || P::clump.get(c, record(c, n))) return ret(c, -1);
    u32 p = record(c, n);
    bool temporary = false;
    // With no dictionary given, a new empty one is current while the clump is read. If it can't be
    // created, the current dictionary becomes 0 and there is nothing to destroy at the end.
    if (dict < 0) {
        u32 d = call<u32>(c, 0, addr_of::RwTexDictionaryCreate);
        temporary = d != 0;
        call(c, 0, addr_of::RwTexDictionarySetCurrent, d);
    } else if (dict < B3D_DictCount.get(c)) {
        // An index past the count or an empty entry is not an error: the load goes on with
        // whichever dictionary is already current.
        if (u32 d = ld<u32>(c, B3D_DictPool.get(c) + 4 * (u32)dict)) call(c, 0, addr_of::RwTexDictionarySetCurrent, d);
    }
    s32 result = -1;
    GuestFrame f(c, 16);
    if (u32 s = b3d_open_memory_stream(c, data, f.addr())) {
        u32 clump = 0;
        // The clump reader expects the stream just past the chunk's header, so it runs only once
        // the chunk is found.
        if (call<u32>(c, 0, addr_of::RwStreamFindChunk, s, 0x10, 0, 0))
            clump = call<u32>(c, 0, addr_of::RpClumpStreamRead, s);
        // Closed whether or not a clump was read; a failed read leaves the record untouched and
        // the slot free.
        call(c, 0, RwStreamClose, s, f.addr());
        if (clump) {
            P::clump.set(c, p, clump);
            u32 h = call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, clump);
            P::hierarchy.set(c, p, h);
            if (h) {
                // The widened flags are written back and also handed to both blend copies, so all
                // three hierarchies share them.
                u32 flags = ld<u32>(c, h) | 0x3000u;
                st<u32>(c, h, flags);
                u32 ip = ld<u32>(c, h + 32);
                call(c, 0, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, ip, 1);
                call(c, 0, addr_of::RpHAnimHierarchyAttach, h);
                // Read from the source interpolator and passed on as the key frame size the copies
                // must have room for.
                u32 keys = ld<u32>(c, ip + 32);
                for (Field<u32> fl : {P::blend0, P::blend1}) {
                    u32 b = call<u32>(c, 0, addr_of::RpHAnimHierarchyCreateFromHierarchy, h, flags, keys);
                    // A copy that can't be made is stored as 0, which B3D_DelParticle skips; the
                    // load still succeeds.
                    fl.set(c, p, b);
                    if (b) call(c, 0, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, ld<u32>(c, b + 32), 1);
                }
            }
            call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicReadNodeUserData, 0);
            call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicSetMarkCB, 0);
            // Finds the nearest taken slot below this one to keep the list in slot order. With
            // slots 1 and 4 in use and n = 3, it tries 2, stops at 1, and the links become 1, 3,
            // 4.
            s32 m = n - 1;
            while (m >= 0 && !P::clump.get(c, call<u32>(c, 0, addr_of::B3D_GetParticle, m))) m--;
            if (m >= 0) {
                u32 q = record(c, m);
                // The new record must take over its neighbour's link before that link is
                // overwritten, or the rest of the list would be lost. Links are record addresses,
                // not slot numbers.
                P::next.set(c, p, P::next.get(c, q));
                P::next.set(c, q, p);
            } else {
                // No lower slot is in use, so the record becomes the head; on an empty list its
                // link is 0.
                P::next.set(c, p, B3D_ParticleHead.get(c));
                B3D_ParticleHead.set(c, p);
            }
            P::flags.set(c, p, 0);
            // -1 stands for no animation, since 0 could be a real index.
            P::currentAnim.set(c, p, -1);
            P::nextAnim.set(c, p, -1);
            result = n;
        }
    }
    // The temporary dictionary is found again through the current one, so nothing between its
    // creation and here may make another current.
    if (temporary) call(c, 0, addr_of::RwTexDictionaryDestroy, call<u32>(c, 0, addr_of::RwTexDictionaryGetCurrent));
    ret(c, result);
}

// (slot) -> 1; 0 for a bad or free slot; -1 when the clump is not destroyed.
void B3D_DelParticle(EeCtx* c) {
    u32 p = used(c, arg<s32>(c, 0));
    if (!p) return ret(c, 0);
    u32 clump = P::clump.get(c, p);
    // Detached before the loop below destroys it, while its link to the frames still exists.
    if (u32 h = call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, clump)) call(c, 0, addr_of::RpHAnimHierarchyDetach, h);
    for (Field<u32> f : {P::hierarchy, P::blend0, P::blend1}) {
        if (u32 x = f.get(c, p)) {
            call(c, 0, addr_of::RpHAnimHierarchyDestroy, x);
            f.set(c, p, 0);
        }
    }
    // The head has no predecessor to relink, so it is handled apart; otherwise the walk stops at
    // the record whose link points to this one.
    if (B3D_ParticleHead.get(c) == p) {
        B3D_ParticleHead.set(c, P::next.get(c, p));
    } else {
        for (u32 q = B3D_ParticleHead.get(c); q; q = P::next.get(c, q)) {
            if (P::next.get(c, q) == p) {
                P::next.set(c, q, P::next.get(c, p));
                break;
            }
        }
    }
    if (call<s32>(c, 0, addr_of::RpClumpDestroy, clump) != 1) return ret(c, -1);
    // Cleared last, because this is what frees the slot; if the clump is not destroyed, the slot
    // stays taken.
    P::clump.set(c, p, 0);
    ret(c, 1);
}

// (slot) -> the record, or 0 outside the pool.
GAME_FUNC(B3D_GetParticle, 0x11A858, SIZE_UNKNOWN) {
    enter(c, 0x11A858);
    s32 n = arg<s32>(c, 0);
    // A free slot inside the pool still gives a nonzero address, so callers must check the clump
    // field too.
    ret(c, valid(c, n) ? record(c, n) : 0u);
}

// (slot, node or -1, flags) -> 1, or -1.
GAME_FUNC(B3D_ParticleSetEmitterFlags, 0x11A8B0, SIZE_UNKNOWN) {
    enter(c, 0x11A8B0);
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    u32 v = arg(c, 2);
    u32 p = used(c, n);
    if (!p) return ret(c, -1);
    if (node == -1) {
        GuestFrame f(c, 16);
        st<u32>(c, f.addr(), v);
        call(c, addr_of::B3D_ParticleSetEmitterFlags, addr_of::RpClumpForAllAtomics, P::clump.get(c, p),
             addr_of::B3D_EmitterSetFlagsCB, f.addr());
        return ret(c, 1);
    }
    // Unlike the -1 form, which passes over atomics without an emitter, a named node without one
    // is reported as a failure.
    u32 e = node_emitter(c, n, node);
    if (!e) return ret(c, -1);
    st<u32>(c, e + 4, v);
    ret(c, 1);
}

// (slot, node) -> the emitter's flags, or 0.
GAME_FUNC(B3D_ParticleGetEmitterFlags, 0x11ABC8, SIZE_UNKNOWN) {
    enter(c, 0x11ABC8);
    u32 e = node_emitter(c, arg<s32>(c, 0), arg<s32>(c, 1));
    // 0 can mean flags of zero or no emitter; the result alone does not tell them apart.
    ret(c, e ? ld<u32>(c, e + 4) : 0u);
}

// (slot, node, property id) -> the emitter's property block, or 0.
void B3D_ParticleGetEmitterProperty(EeCtx* c) {
    u32 e = node_emitter(c, arg<s32>(c, 0), arg<s32>(c, 1));
    if (!e) return ret(c, 0);
    u32 table = ld<u32>(c, ld<u32>(c, e + 12) + 16);
    s32 off = call<s32>(c, 0, addr_of::RpPrtStdPropTabGetPropOffset, table, arg<s32>(c, 2));
    // The offset counts from the emitter, so 64 gives e + 64. The result points into the live
    // emitter, and writing through it changes the emitter itself.
    ret(c, off == -1 ? 0u : e + (u32)off);
}

// (slot, node) -> the standard emitter block, or 0.
void B3D_ParticleGetEmitterStandard(EeCtx* c) {
    ret(c, call<u32>(c, 0, B3D_ParticleGetEmitterProperty, arg<s32>(c, 0), arg<s32>(c, 1), 1));
}

// (slot, node or -1; sx, sy): the size of particles emitted from now on.
void B3D_ParticleSetScale(EeCtx* c) {
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    float sx = farg(c, 0), sy = farg(c, 1);
    u32 p = used(c, n);
    // Returns nothing, so an unused slot is passed over silently.
    if (!p) return;
    if (node == -1) {
        GuestFrame f(c, 16);
        st<float>(c, f.addr(0), sx);
        st<float>(c, f.addr(4), sy);
        call(c, 0, addr_of::RpClumpForAllAtomics, P::clump.get(c, p), addr_of::B3D_EmitterScaleCB, f.addr());
        return;
    }
    auto scale = [&](u32 a, float s) { st<float>(c, a, fpu_mul(ld<float>(c, a), s)); };
    // The same choice and offsets as B3D_EmitterScaleCB, which serves node -1; change both
    // together or one node will scale differently from the whole clump.
    if (u32 size = call<u32>(c, 0, B3D_ParticleGetEmitterProperty, n, node, 5)) {
        scale(size, sx);
        scale(size + 16, sx);
        scale(size + 4, sy);
        scale(size + 20, sy);
    } else if (u32 std_block = call<u32>(c, 0, B3D_ParticleGetEmitterProperty, n, node, 1)) {
        // The fallback scales the single pair at + 116 and + 120, and a node with neither property
        // is left as it is.
        scale(std_block + 116, sx);
        scale(std_block + 120, sy);
    }
}

// (slot, node or -1, value) -> 1, or -1.
void B3D_ParticleSetNodeDisp(EeCtx* c) { node_setter(c, addr_of::B3D_AtomicSetDispCB, false); }
void B3D_ParticleSetNodeZMask(EeCtx* c) { node_setter(c, addr_of::B3D_AtomicSetZMaskCB, false); }
// The blend is stored as one byte, where the display and Z-mask setters store a full word.
void B3D_ParticleSetNodeBlend(EeCtx* c) { node_setter(c, addr_of::B3D_AtomicSetBlendCB, true); }
