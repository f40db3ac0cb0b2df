// Atomics: their life cycle, geometry and frame, the default frame-sync and
// render callbacks, native instancing, the two bounding spheres and the
// atomic chunk.
#include "game/main/rw/world/rp_atomic_bodies.h"
#include "game/guest_memory.h"

using A = RpAtomic;

namespace {

// Creates, copies, streams and destroys atomics held in guest memory, where objects are u32
// addresses and parameters come in through arg(c, n). A new atomic has no frame and no geometry;
// RpAtomicSetFrame and RpAtomicSetGeometry attach them, and the chunk reader uses both. The local
// sphere comes from the geometry's morph targets, and the world sphere is derived from it and the
// frame's matrix when a dirty bit asks for it. Storage comes from a free list in the clump
// module's globals, so _rpClumpOpen has to run before an atomic can be created.
u32 atomic_free_list(EeCtx* c) { return rpClumpModuleGlobals::atomicFreeList.get(c, rpw_clump_globals(c)); }

// The morph-target sphere copied into the local sphere on a new geometry.
void take_target0_sphere(EeCtx* c, u32 atomic, u32 geometry) {
    // Sixteen bytes are the centre's x, y and z plus the radius. The morphTarget address is the
    // start of the array, so no index is needed for target 0.
    copy_words(c, atomic + A::boundingSphere.off,
               RpGeometry::morphTarget.get(c, geometry) + RpMorphTarget::sphere.off, 16);
}

// Tells the frame that its objects need updating after a geometry change. It does nothing for an
// atomic without a frame or outside a world. The from argument is the address of the routine on
// whose behalf the calls are made.
void mark_frame_if_in_world(EeCtx* c, u32 from, u32 atomic) {
    u32 frame = A::frame.get(c, atomic);
    if (frame && call<u32>(c, from, RpAtomicGetWorld, atomic)) call(c, from, RwFrameUpdateObjects, frame);
}

}  // namespace

// Returns 0 if the free list yields no block or a plugin constructor fails. The fields are filled
// in before the registry runs, so constructors see a complete default atomic.
GAME_FUNC(RpAtomicCreate, 0x18C4A8, SIZE_UNKNOWN) {
    enter(c, 0x18C4A8);
    u32 list = atomic_free_list(c);
    u32 a = rpw_fl_alloc(c, addr_of::RpAtomicCreate, list, 0x30014);
    if (a == 0) return ret(c, 0u);
    A::subType.set(c, a, 0);
    A::type.set(c, a, 1);
    // The frame is cleared before the RpAtomicSetFrame call below, so that call does not meet a
    // stale frame in a recycled block.
    A::frame.set(c, a, 0);
    A::syncCallBack.set(c, a, addr_of::_rpAtomicFrameSyncCallBack);
    A::repEntry.set(c, a, 0);
    A::flags.set(c, a, rpATOMICCOLLISIONTEST | rpATOMICRENDER);
    // The world sphere starts out dirty, so it is computed from a real frame later and not taken
    // from the zeros written below.
    A::privateFlags.set(c, a, rpATOMICPRIVATEWORLDBOUNDDIRTY);
    call(c, addr_of::RpAtomicCreate, RpAtomicSetFrame, a, 0u);
    A::geometry.set(c, a, 0);
    // Eight floats are cleared, the size of two spheres of 16 bytes each.
    for (u32 i = 0; i < 32; i += 4) st<float>(c, a + A::boundingSphere.off + i, 0.0f);
    A::renderCallBack.set(c, a, addr_of::AtomicDefaultRenderCallBack);
    A::startMorphTarget.set(c, a, 0);
    A::endMorphTarget.set(c, a, 0);
    A::position.set(c, a, 0.0f);
    st<u32>(c, a + A::inClumpLink + 4, 0);
    st<u32>(c, a + A::inClumpLink, 0);
    A::clump.set(c, a, 0);
    A::pipeline.set(c, a, 0);
    // With recipTime 1 and position 0, the blend factor in _rpAtomicResyncInterpolatedSphere
    // starts as 1 * 0 = 0, which is the start target.
    A::recipTime.set(c, a, 1.0f);
    A::interpFlags.set(c, a, rpINTERPOLATORDIRTYINSTANCE | rpINTERPOLATORDIRTYSPHERE);
    rpw_list_init(c, a + A::tieList.off);
    A::time.set(c, a, 1.0f);
    // A failing constructor has been undone by the registry.
    if (call<u32>(c, addr_of::RpAtomicCreate, _rwPluginRegistryInitObject, rpAtomicRegistry, a) == 0) {
        // Only the block goes back. RpAtomicDestroy would run the plugin destructors a second
        // time.
        rpw_fl_free(c, addr_of::RpAtomicCreate, list, a);
        return ret(c, 0u);
    }
    ret(c, a);
}

// Plugin destructors run first, while the geometry and frame are still attached. The result is 1
// in every case. The atomic is not unlinked from a clump here, so a caller that keeps the clump
// must remove it first.
GAME_FUNC(RpAtomicDestroy, 0x18E110, SIZE_UNKNOWN) {
    enter(c, 0x18E110);
    u32 a = arg(c, 0);
    call(c, addr_of::RpAtomicDestroy, _rwPluginRegistryDeInitObject, rpAtomicRegistry, a);
    if (u32 entry = A::repEntry.get(c, a)) call(c, addr_of::RpAtomicDestroy, RwResourcesFreeResEntry, entry);
    if (u32 g = A::geometry.get(c, a)) {
        // This gives up the atomic's reference, not necessarily the geometry itself, which other
        // atomics may share.
        call(c, addr_of::RpAtomicDestroy, addr_of::RpGeometryDestroy, g);
        A::geometry.set(c, a, 0);
        // Must come before the frame is released, because the helper finds the frame through the
        // atomic.
        mark_frame_if_in_world(c, addr_of::RpAtomicDestroy, a);
    }
    call(c, addr_of::RpAtomicDestroy, _rwObjectHasFrameReleaseFrame, a);
    rpw_fl_free(c, addr_of::RpAtomicDestroy, atomic_free_list(c), a);
    ret(c, 1u);
}

// The atomic takes its own reference to g and the caller keeps the one it had. Passing 0 detaches
// the geometry, and passing the current geometry changes neither reference counts nor sphere.
GAME_FUNC(RpAtomicSetGeometry, 0x18E330, SIZE_UNKNOWN) {
    enter(c, 0x18E330);
    u32 a = arg(c, 0), g = arg(c, 1), flags = arg(c, 2);
    u32 old = A::geometry.get(c, a);
    if (old == g) return ret(c, a);
    if (g) call(c, addr_of::RpAtomicSetGeometry, addr_of::_rpGeometryAddRef, g);
    if (old) call(c, addr_of::RpAtomicSetGeometry, addr_of::RpGeometryDestroy, old);
    A::geometry.set(c, a, g);
    // Bit 0 of flags keeps the present local sphere and skips the frame update. Without it, a null
    // g still marks the frame but leaves the old sphere values in place.
    if ((flags & 1) == 0) {
        if (g) take_target0_sphere(c, a, g);
        mark_frame_if_in_world(c, addr_of::RpAtomicSetGeometry, a);
    }
    ret(c, a);
}

GAME_FUNC(RpAtomicSetFrame, 0x18DC70, SIZE_UNKNOWN) {
    enter(c, 0x18DC70);
    u32 a = arg(c, 0), frame = arg(c, 1);
    call(c, addr_of::RpAtomicSetFrame, _rwObjectHasFrameSetFrame, a, frame);
    // The world sphere depends on the frame's matrix, so a change of frame makes the cached one
    // stale.
    A::privateFlags.set(c, a, A::privateFlags.get(c, a) | rpATOMICPRIVATEWORLDBOUNDDIRTY);
    ret(c, a);
}

// RpAtomicCreate installs this as the sync callback of a new atomic.
GAME_FUNC(_rpAtomicFrameSyncCallBack, 0x18E900, SIZE_UNKNOWN) { rp_atomic_frame_sync_body(c, arg(c, 0)); }

// The clone shares the source's geometry by reference and comes back with no frame and in no
// clump. The caller attaches both, as _rpClumpAtomicCloneIntoCB does.
GAME_FUNC(RpAtomicClone, 0x18E1C0, SIZE_UNKNOWN) {
    enter(c, 0x18E1C0);
    u32 src = arg(c, 0);
    u32 a = call<u32>(c, addr_of::RpAtomicClone, RpAtomicCreate);
    if (a == 0) return ret(c, 0u);
    A::type.set(c, a, A::type.get(c, src));
    A::subType.set(c, a, A::subType.get(c, src));
    A::flags.set(c, a, A::flags.get(c, src));
    // The source's world-bound bit may already be clear. The RpAtomicSetFrame call below sets it
    // again, so the clone works out its own world sphere.
    A::privateFlags.set(c, a, A::privateFlags.get(c, src));
    A::frame.set(c, a, 0);
    call(c, addr_of::RpAtomicClone, RpAtomicSetFrame, a, 0u);
    u32 g = A::geometry.get(c, src), mine = A::geometry.get(c, a);
    if (g != mine) {
        if (g) call(c, addr_of::RpAtomicClone, addr_of::_rpGeometryAddRef, g);
        if (mine) call(c, addr_of::RpAtomicClone, addr_of::RpGeometryDestroy, mine);
        A::geometry.set(c, a, g);
        if (g) take_target0_sphere(c, a, g);
    }
    // This overrides the target 0 sphere taken above, since the source's current sphere may be an
    // interpolated one or one kept through the flag of RpAtomicSetGeometry.
    copy_words(c, a + A::boundingSphere.off, src + A::boundingSphere.off, 16);
    A::renderCallBack.set(c, a, A::renderCallBack.get(c, src));
    A::pipeline.set(c, a, A::pipeline.get(c, src));
    // Copied as raw words, so the fields between offsets 76 and 95 must keep the same layout in
    // both atomics.
    copy_words(c, a + 76, src + 76, 20);
    // Plugins copy last, when the clone's own fields are final.
    call(c, addr_of::RpAtomicClone, _rwPluginRegistryCopyObject, rpAtomicRegistry, a, src);
    ret(c, a);
}

GAME_FUNC(AtomicDefaultRenderCallBack, 0x18DAA8, SIZE_UNKNOWN) { rp_atomic_default_render_body(c, arg(c, 0)); }

// Makes the geometry native by rendering it once in a special mode. It needs an attached geometry
// with exactly one morph target and returns 0 for another count. Bit 0x01000000 records the
// finished state, so a repeated call returns 1 without rendering.
GAME_FUNC(RpAtomicInstance, 0x18E7E0, SIZE_UNKNOWN) {
    enter(c, 0x18E7E0);
    u32 a = arg(c, 0);
    u32 g = A::geometry.get(c, a);
    if (RpGeometry::numMorphTargets.get(c, g) != 1) return ret(c, 0u);
    u32 flags = RpGeometry::flags.get(c, g);
    if (flags & 0x01000000u) return ret(c, 1u);
    // The existing resource entry is dropped before the render, so the callback cannot pick up the
    // old one.
    call(c, addr_of::RpAtomicInstance, addr_of::_rpGeometrySkyFreeResEntry, g);
    RpGeometry::flags.set(c, g, RpGeometry::flags.get(c, g) | 0x02000000u);
    call(c, addr_of::RpAtomicInstance, A::renderCallBack.get(c, a), a);
    // The flags are read again because the callback may have changed them. For example, 0x02000001
    // becomes 0x01000001.
    RpGeometry::flags.set(c, g, (RpGeometry::flags.get(c, g) & ~0x02000000u) | 0x01000000u);
    ret(c, 1u);
}

// The values are read when _rpClumpOpen creates the free list, so a later call does not affect a
// list already open.
GAME_FUNC(RpAtomicSetFreeListCreateParams, 0x18DA88, SIZE_UNKNOWN) {
    enter(c, 0x18DA88);
    _rpAtomicFreeListBlockSize.set(c, arg<s32>(c, 0));
    _rpAtomicFreeListPreallocBlocks.set(c, arg<s32>(c, 1));
}

// Callback for the sweep over used clump blocks in _rpClumpClose.
GAME_FUNC(_rpClumpFreeListDestroyClump, 0x18E878, SIZE_UNKNOWN) {
    enter(c, 0x18E878);
    ret(c, call<u32>(c, addr_of::_rpClumpFreeListDestroyClump, RpClumpDestroy, arg(c, 0)));
}

// ---- Bounding spheres -------------------------------------------------------------------------

GAME_FUNC(_rpAtomicResyncInterpolatedSphere, 0x18C208, SIZE_UNKNOWN) {
    enter(c, 0x18C208);
    u32 a = arg(c, 0);
    u32 g = A::geometry.get(c, a);
    // With no geometry there is nothing to blend, and the dirty bits stay as they are.
    if (g == 0) return;
    s32 start = A::startMorphTarget.get(c, a), end = A::endMorphTarget.get(c, a);
    s32 count = RpGeometry::numMorphTargets.get(c, g);
    u32 targets = RpGeometry::morphTarget.get(c, g);
    auto sphere = [&](s32 i) { return targets + (u32)i * RP_MORPH_TARGET_SIZE + RpMorphTarget::sphere.off; };
    u32 local = a + A::boundingSphere.off;
    // Equal ends need no blending. A start index outside the geometry's targets falls back to
    // target 0.
    if (start == end) {
        copy_words(c, local, sphere(start < count ? start : 0), 16);
    } else if (start < count && end < count) {
        u32 s = sphere(start), e = sphere(end);
        // The factor is position divided by time. With time 2, recipTime 0.5 and position 0.5 it
        // is 0.25, so radii 4 and 8 blend to (8 - 4) * 0.25 + 4 = 5.
        float factor = fpu_mul(A::recipTime.get(c, a), A::position.get(c, a));
        float sr = ld<float>(c, s + 12), er = ld<float>(c, e + 12);
        st<float>(c, local + 12, fpu_add(fpu_mul(fpu_sub(er, sr), factor), sr));
        for (u32 k = 0; k < 12; k += 4) {
            float sc = ld<float>(c, s + k), ec = ld<float>(c, e + k);
            st<float>(c, local + k, fpu_add(sc, fpu_mul(fpu_sub(ec, sc), factor)));
        }
    } else {
        // One of the two indices is past the last target, so target 0's sphere is used unblended.
        copy_words(c, local, sphere(0), 16);
    }
    // The local sphere is now current, which in turn makes the world sphere stale.
    A::interpFlags.set(c, a, A::interpFlags.get(c, a) & ~(u32)rpINTERPOLATORDIRTYSPHERE);
    A::privateFlags.set(c, a, A::privateFlags.get(c, a) | rpATOMICPRIVATEWORLDBOUNDDIRTY);
}

// Moves the local centre through the frame's world matrix, scales the radius and clears the dirty
// bit. The local sphere must be up to date before this runs.
void rp_atomic_world_sphere_update(EeCtx* c, u32 a, u32 frame) {
    // Both calls are direct: their bodies run in place.
    u32 ltm = rw_frame_get_ltm_in(c, addr_of::RpAtomicGetWorldBoundingSphere, frame);
    rw_v3d_transform_point_in(c, addr_of::RpAtomicGetWorldBoundingSphere, a + A::worldBoundingSphere,
                              a + A::boundingSphere.off, ltm);
    float r = A::localRadius.get(c, a);
    GuestRec m(c, ltm, 64);
    // The word at offset 12 holds the matrix flags. Both low bits set mean an orthonormal matrix,
    // whose axes have length 1, so the radius carries over unchanged.
    if ((m.load<u32>(12) & 3) != 3) {
        float mx = 0.0f;
        // Visits the three axis rows at 0, 16 and 32 and leaves out the translation at 48. Axes
        // scaled by 1, 2 and 3 give squares 1, 4 and 9, so a radius of 2 becomes 2 * sqrt(9) = 6.
        for (u32 row = 0; row < 48; row += 16) {
            float x = m.load<float>(row), y = m.load<float>(row + 4), z = m.load<float>(row + 8);
            float len = fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z));
            if (row == 0 || len > mx) mx = len;
        }
        r = fpu_mul(r, fpu_sqrt(mx));
    }
    GuestRec w(c, a, RP_ATOMIC_CORE_SIZE);
    w.set(A::worldRadius, r);
    w.set(A::privateFlags, (u8)(w.get(A::privateFlags) & ~rpATOMICPRIVATEWORLDBOUNDDIRTY));
}

GAME_FUNC(RpAtomicGetWorldBoundingSphere, 0x18C378, SIZE_UNKNOWN) {
    rp_atomic_world_sphere_body(c, GuestRec(c, arg(c, 0), RP_ATOMIC_CORE_SIZE));
}

// ---- The atomic chunk -----------------------------------------------------------------------

GAME_FUNC(_rpAtomicChunkRead, 0x18BF58, SIZE_UNKNOWN) {
    enter(c, 0x18BF58);
    // The stream must stand just inside the atomic chunk, because the first thing looked for is
    // its struct. The two lists are records with an array address at 0 and a count at 4.
    u32 stream = arg(c, 0), frames = arg(c, 1), geoms = arg(c, 2);
    GuestFrame f(c, 24);
    u32 rec = f.addr(), psize = f.addr(16), pver = f.addr(20);
    auto fail = [&] {
        rpw_error(c, addr_of::_rpAtomicChunkRead, 0x8000001Au);
        ret(c, 0u);
    };
    if (call<s32>(c, addr_of::_rpAtomicChunkRead, RwStreamFindChunk, stream, 1u, psize, pver) == 0) return fail();
    // At most the 16-byte record is read; a longer struct is skipped past.
    u32 size = ld<u32>(c, psize), take = size < 16 ? size : 16;
    // Clearing the record first gives zeros for fields that a shorter struct lacks. A size of 8
    // leaves the flags word 0.
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, rec + i, 0);
    if (call<u32>(c, addr_of::_rpAtomicChunkRead, RwStreamRead, stream, rec, take) != take) return fail();
    if (size > take && call<u32>(c, addr_of::_rpAtomicChunkRead, RwStreamSkip, stream, size - take) == 0) return fail();
    u32 a = call<u32>(c, addr_of::_rpAtomicChunkRead, RpAtomicCreate);
    // Creation failure returns 0 without the error that fail raises.
    if (a == 0) return ret(c, 0u);
    // From here on a failure must also destroy the atomic, which gives back a frame or geometry
    // already attached.
    auto destroy_and_fail = [&] {
        call(c, addr_of::_rpAtomicChunkRead, RpAtomicDestroy, a);
        fail();
    };
    A::flags.set(c, a, (u8)ld<u32>(c, rec + 8));
    s32 nframes = ld<s32>(c, frames + 4), ngeoms = ld<s32>(c, geoms + 4);
    // An empty frame list means the atomic stays frameless and the stored index is ignored.
    // Otherwise the index must lie from 0 to nframes - 1.
    if (nframes != 0) {
        s32 i = ld<s32>(c, rec);
        if (i < 0 || i >= nframes) return destroy_and_fail();
        call(c, addr_of::_rpAtomicChunkRead, RpAtomicSetFrame, a, ld<u32>(c, ld<u32>(c, frames) + 4 * (u32)i));
    }
    if (ngeoms != 0) {
        s32 i = ld<s32>(c, rec + 4);
        if (i < 0 || i >= ngeoms) return destroy_and_fail();
        call(c, addr_of::_rpAtomicChunkRead, RpAtomicSetGeometry, a, ld<u32>(c, ld<u32>(c, geoms) + 4 * (u32)i), 0u);
    } else {
        // With no geometry list, the geometry follows inline as its own chunk.
        if (call<s32>(c, addr_of::_rpAtomicChunkRead, RwStreamFindChunk, stream, 0x0Fu, 0u, pver) == 0)
            return destroy_and_fail();
        u32 g = call<u32>(c, addr_of::_rpAtomicChunkRead, addr_of::RpGeometryStreamRead, stream);
        if (g == 0) return destroy_and_fail();
        call(c, addr_of::_rpAtomicChunkRead, RpAtomicSetGeometry, a, g, 0u);
        // The stream read left one reference and RpAtomicSetGeometry added a second. Dropping the
        // first leaves the atomic as holder of the remaining one.
        call(c, addr_of::_rpAtomicChunkRead, addr_of::RpGeometryDestroy, g);
    }
    // Cleared before the plugin chunks are read, so a nonzero id afterwards belongs to this atomic
    // and not to one read earlier.
    _rpAtomicRightsPluginId.set(c, 0);
    _rpAtomicRightsExtraData.set(c, 0);
    if (call<u32>(c, addr_of::_rpAtomicChunkRead, _rwPluginRegistryReadDataChunks, rpAtomicRegistry, stream, a) == 0)
        return destroy_and_fail();
    if (u32 id = _rpAtomicRightsPluginId.get(c))
        call(c, addr_of::_rpAtomicChunkRead, _rwPluginRegistryInvokeRights, rpAtomicRegistry, id, a,
             _rpAtomicRightsExtraData.get(c));
    ret(c, a);
}

GAME_FUNC(_rpAtomicChunkWrite, 0x18BD48, SIZE_UNKNOWN) {
    enter(c, 0x18BD48);
    using K = rpAtomicChunkWriteContext;
    u32 a = arg(c, 0), ctx = arg(c, 1);
    u32 stream = K::stream.get(c, ctx);
    // Failure is reported twice, as a 0 result and as status 0 in the context, which the caller
    // sets to 1 beforehand.
    auto fail = [&] {
        K::status.set(c, ctx, 0);
        ret(c, 0u);
    };
    s32 ngeoms = K::numGeometries.get(c, ctx);
    // The geometry count picks the layout: with a list, only an index is stored and the fixed part
    // is 40 bytes. The inline form has 52, the extra 12 being the geometry chunk's header.
    u32 size = ngeoms == 0
                   ? call<u32>(c, addr_of::_rpAtomicChunkWrite, RpAtomicStreamGetSize, a)
                   : call<u32>(c, addr_of::_rpAtomicChunkWrite, _rwPluginRegistryGetSize, rpAtomicRegistry, a) + 40;
    if (call<u32>(c, addr_of::_rpAtomicChunkWrite, _rwStreamWriteVersionedChunkHeader, stream, 0x14u, size, RW_VERSION,
                  RW_BUILD) == 0 ||
        call<u32>(c, addr_of::_rpAtomicChunkWrite, _rwStreamWriteVersionedChunkHeader, stream, 1u, 16u, RW_VERSION,
                  RW_BUILD) == 0)
        return fail();
    GuestFrame f(c, 16);
    u32 rec = f.addr();
    st<u32>(c, rec, 0);
    st<u32>(c, rec + 4, 0);
    st<u32>(c, rec + 8, A::flags.get(c, a));
    st<u32>(c, rec + 12, 0);
    // The search writes the frame's index into the first word of the record. A frame that is not
    // in the list fails the write.
    if (K::numFrames.get(c, ctx) != 0 && call<u32>(c, addr_of::_rpAtomicChunkWrite, addr_of::_rwFrameListFindFrame,
                                                   ctx + K::frameList, A::frame.get(c, a), rec) == 0)
        return fail();
    if (ngeoms != 0) {
        u32 g = A::geometry.get(c, a), list = K::geometries.get(c, ctx);
        s32 i = 0;
        while (i < ngeoms && ld<u32>(c, list + 4 * (u32)i) != g) i++;
        // Running off the end means the geometry is not in the list, so no valid index exists for
        // the reader.
        if (i == ngeoms) return fail();
        st<s32>(c, rec + 4, i);
    }
    if (call<u32>(c, addr_of::_rpAtomicChunkWrite, RwStreamWrite, stream, rec, 16u) == 0) return fail();
    // The inline geometry sits between the struct and the plugin data, the order in which
    // _rpAtomicChunkRead expects it.
    if (ngeoms == 0 &&
        call<u32>(c, addr_of::_rpAtomicChunkWrite, addr_of::RpGeometryStreamWrite, A::geometry.get(c, a), stream) == 0)
        return fail();
    if (call<u32>(c, addr_of::_rpAtomicChunkWrite, _rwPluginRegistryWriteDataChunks, rpAtomicRegistry, stream, a) == 0)
        return fail();
    ret(c, a);
}

// Passes two zeroed lists, so both counts are 0: the atomic comes back without a frame and its
// geometry is read inline.
GAME_FUNC(RpAtomicStreamRead, 0x18E530, SIZE_UNKNOWN) {
    enter(c, 0x18E530);
    u32 stream = arg(c, 0);
    GuestFrame f(c, 16);
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, f.addr(i), 0);
    ret(c, call<u32>(c, addr_of::RpAtomicStreamRead, _rpAtomicChunkRead, stream, f.addr(), f.addr(8)));
}

GAME_FUNC(RpAtomicStreamWrite, 0x18E558, SIZE_UNKNOWN) {
    enter(c, 0x18E558);
    u32 a = arg(c, 0), stream = arg(c, 1);
    GuestFrame f(c, 24);
    u32 ctx = f.addr();
    // Zero counts make _rpAtomicChunkWrite skip the frame lookup and write the geometry inline,
    // which matches RpAtomicStreamRead.
    for (u32 i = 0; i < 24; i += 4) st<u32>(c, ctx + i, 0);
    rpAtomicChunkWriteContext::stream.set(c, ctx, stream);
    rpAtomicChunkWriteContext::status.set(c, ctx, 1);
    ret(c, call<u32>(c, addr_of::RpAtomicStreamWrite, _rpAtomicChunkWrite, a, ctx));
}

GAME_FUNC(RpAtomicStreamGetSize, 0x18E4E0, SIZE_UNKNOWN) {
    enter(c, 0x18E4E0);
    u32 a = arg(c, 0);
    u32 g = call<u32>(c, addr_of::RpAtomicStreamGetSize, addr_of::RpGeometryStreamGetSize, A::geometry.get(c, a));
    // The 52 bytes are a 12-byte struct header, the 16-byte record, and 12-byte headers for the
    // geometry and the extension. The atomic chunk's own header is not counted.
    ret(c, g + 52 + call<u32>(c, addr_of::RpAtomicStreamGetSize, _rwPluginRegistryGetSize, rpAtomicRegistry, a));
}
