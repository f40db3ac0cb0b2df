// The object set-up of atomics drawn by the PS2All node: mesh header and
// cache, instance key and flags, morph weight, object-to-camera matrix, the
// clip decision, primitive and transform type, material modulation and the
// lights that reach the atomic. Each step is also a function of its own.
#include "game/main/rw/ps2all/ps2all.h"

namespace {

// Gives the address of the word that holds the mesh cache pointer, not the pointer itself. With
// exactly one morph target the word lies in the geometry, so all atomics of that geometry use one
// cache; with any other count each atomic has a word of its own.
u32 cache_word(EeCtx* c, u32 atomic, u32 geometry) {
    return RpGeometry::numMorphTargets.get(c, geometry) == 1
               ? geometry + (u32)ps2allGeometryCacheOffset.get(c)
               : atomic + (u32)ps2allAtomicCacheOffset.get(c);
}

void mesh_header_cache(EeCtx* c, u32 at, u32 atomic, u32 s) {
    u32 g = RpAtomic::geometry.get(c, atomic);
    u32 h = RpGeometry::mesh.get(c, g);
    PS2AllPipeState::meshHeader.set(c, s, h);
    u32 w = cache_word(c, atomic, g);
    u32 cache = ld<u32>(c, w);
    // The null test comes first so that the count is not read through a null cache. A cache made
    // for 3 meshes is resized when the header now has 4.
    if (cache == 0 || PS2AllMeshCache::count.get(c, cache) != RpMeshHeader::numMeshes.get(c, h))
        call(c, at, addr_of::rpObjectGetMeshCacheResize, w, (u32)RpMeshHeader::numMeshes.get(c, h));
    // Read again from w, because the resize was handed the address of the word and the pointer
    // read before the call may be out of date.
    PS2AllPipeState::meshCache.set(c, s, ld<u32>(c, w));
}

void morph_setup(EeCtx* c, u32 atomic, u32 s) {
    u32 g = RpAtomic::geometry.get(c, atomic);
    s32 n = RpGeometry::numMorphTargets.get(c, g);
    PS2AllPipeState::numMorphTargets.set(c, s, (u32)n);
    // Below two targets morphWeight keeps whatever the state held before. With recipTime 0.25 and
    // position 3 the weight is 0.75.
    if (n >= 2)
        PS2AllPipeState::morphWeight.set(
            c, s, float_bits(fpu_mul(RpAtomic::recipTime.get(c, atomic), RpAtomic::position.get(c, atomic))));
}

// Drops the geometry's lock bits and bit 0 of the atomic's interpFlags. The instance test reads
// both, so this has to run after it or the changes they report are lost.
void clear(EeCtx* c, u32 atomic) {
    RpGeometry::lockedSinceLastInst.set(c, RpAtomic::geometry.get(c, atomic), 0);
    RpAtomic::interpFlags.set(c, atomic, RpAtomic::interpFlags.get(c, atomic) & ~1u);
}

// dst_ptr is the address of a word that points to the output matrix, hence the extra load. The
// atomic's LTM is the first factor and the view matrix the second: object to world, then world to
// camera.
void transform_setup(EeCtx* c, u32 at, u32 atomic, u32 dst_ptr) {
    u32 ltm = call<u32>(c, at, addr_of::RwFrameGetLTM, RpAtomic::frame.get(c, atomic));
    call(c, at, addr_of::RwMatrixMultiply, ld<u32>(c, dst_ptr), ltm, rwCurrentCamera.get(c) + RwCamera::viewMatrix);
}

// Returns 2 when the bounding sphere lies inside all six camera planes and 1 as soon as it crosses
// or lies beyond one of them. A sphere wholly outside also gives 1, so the result decides about
// clipping and does not cull.
s32 frustum_test(EeCtx* c, u32 at, u32 atomic) {
    u32 sphere = call<u32>(c, at, addr_of::RpAtomicGetWorldBoundingSphere, atomic);
    float cx = ld<float>(c, sphere), cy = ld<float>(c, sphere + 4), cz = ld<float>(c, sphere + 8);
    float r = ld<float>(c, sphere + 12);
    u32 cam = rwCurrentCamera.get(c);
    u32 plane = cam + (u32)skyCameraExtOffset.get(c) + 96;
    // Each plane record takes 20 bytes, of which the normal (three floats) and the distance are
    // read.
    for (u32 i = 0; i < 6; i++, plane += 20) {
        float d = fpu_mul(cx, ld<float>(c, plane));
        d = fpu_add(d, fpu_mul(cy, ld<float>(c, plane + 4)));
        d = fpu_add(d, fpu_mul(cz, ld<float>(c, plane + 8)));
        d = fpu_sub(d, ld<float>(c, plane + 12));
        // The normals point outwards, so inside means at least r behind the plane. With r = 2, d =
        // -5 passes, d = -1 returns 1, and d = -2, just touching, still counts as inside.
        if (d > -r) return 1;
    }
    return 2;
}

void mat_modulate(EeCtx* c, u32 flags, u32 s) { PS2AllPipeState::matModulate.set(c, s, (flags & 0x40) ? 1 : 0); }

// Allocates size bytes of data behind a 24-byte header, so the data starts at the entry + 24. Only
// ownerRef records the ref address; storing the entry in that word is left to the caller.
u32 plain_entry(EeCtx* c, u32 at, u32 owner, u32 ref, u32 size, u32 destroy) {
    u32 e = call<u32>(c, at, rwAllocFn.get(c), size + 24, PS2ALL_ALLOC_HINT);
    if (e == 0) return 0;  // no header is written through a failed allocation
    RwResEntry::next.set(c, e, 0);
    RwResEntry::prev.set(c, e, 0);
    RwResEntry::size.set(c, e, (s32)size);
    RwResEntry::owner.set(c, e, owner);
    RwResEntry::ownerRef.set(c, e, ref);
    RwResEntry::destroyNotify.set(c, e, destroy);
    return e;
}

}  // namespace

// The primitive and transform type of a mesh header's flags; shared with the
// world-sector set-up.
void ps2all_prim_trans_type(EeCtx* c, u32 s, s32 clip) {
    u8 B = skyRenderFlags.get(c);
    u32 F = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
    // The order of the tests decides when several flags are set: 0x1 wins over the others, so 0x9
    // gives prim 4. Only the low byte is tested for zero, so 0x100 alone still gives prim 3. The
    // values are GS primitive types: 4 triangle strip, 3 triangle, 2 line strip, 1 line.
    u8 prim, trans;
    if (F & 0x1) { prim = 4; trans = B; }
    else if ((F & 0xFF) == 0) { prim = 3; trans = B | 0x04; }
    else if (F & 0x2) { prim = 3; trans = B | 0x04; }
    else if (F & 0x10) { prim = 4; trans = B; }
    else if (F & 0x8) { prim = 2; trans = B | 0x10; }
    else { prim = 1; trans = B | 0x14; }
    // Anything but the frustum test's 2 asks for clipping. With B = 0 and flags 0, trans is 0x04
    // for clip 2 and 0x06 for clip 1.
    if (clip != 2) trans |= 0x02;
    PS2AllPipeState::primType.set(c, s, prim);
    PS2AllPipeState::transType.set(c, s, trans);
}

// A resource entry of the engine's allocation, outside the arena.
u32 ps2all_plain_entry(EeCtx* c, u32 at, u32 owner, u32 ref, u32 size, u32 destroy) {
    return plain_entry(c, at, owner, ref, size, destroy);
}

// Runs the set-up steps in an order they depend on: the mesh header and cache go into the state
// first, since the instance test and the primitive type read them, and the clip result must exist
// before the transform type is chosen. The second argument is the address of the matrix pointer
// that transform_setup loads. The result is 1 in every case.
GAME_FUNC(RpAtomicPS2AllObjectSetupCallBack, 0x1A6440, 752) {
    enter(c, addr_of::RpAtomicPS2AllObjectSetupCallBack);
    u32 s = arg(c, 0), tw = arg(c, 1);
    u32 atomic = PS2AllPipeState::object.get(c, s);
    mesh_header_cache(c, addr_of::RpAtomicPS2AllObjectSetupCallBack, atomic, s);
    morph_setup(c, atomic, s);
    call(c, addr_of::RpAtomicPS2AllObjectSetupCallBack, addr_of::RpAtomicPS2AllObjInstanceTestFunc, atomic, s);
    // Only now may the lock and interpolation marks go, as the test above has turned them into
    // objInstance bits.
    clear(c, atomic);
    transform_setup(c, addr_of::RpAtomicPS2AllObjectSetupCallBack, atomic, tw);
    s32 clip = frustum_test(c, addr_of::RpAtomicPS2AllObjectSetupCallBack, atomic);
    ps2all_prim_trans_type(c, s, clip);
    mat_modulate(c, RpGeometry::flags.get(c, RpAtomic::geometry.get(c, atomic)), s);
    call(c, addr_of::RpAtomicPS2AllObjectSetupCallBack, addr_of::RpAtomicPS2AllLightingSetupFunc, s);
    ret(c, 1u);
}

void ps2all_atomic_mesh_cache(EeCtx* c, u32 at, u32 atomic, u32 s) { mesh_header_cache(c, at, atomic, s); }
void ps2all_atomic_morph(EeCtx* c, u32 atomic, u32 s) { morph_setup(c, atomic, s); }
void ps2all_atomic_clear(EeCtx* c, u32 atomic) { clear(c, atomic); }

GAME_FUNC(RpAtomicPS2AllObjInstanceTestFunc, 0x1A5FB8, 280) {
    enter(c, 0x1A5FB8);
    ps2all_atomic_instance_test(c, arg(c, 0), arg(c, 1));
}

void ps2all_atomic_instance_test(EeCtx* c, u32 atomic, u32 s) {
    u32 g = RpAtomic::geometry.get(c, atomic);
    u32 flags = RpGeometry::flags.get(c, g);
    // With this flag the state keeps the objIdentifier and objInstance it came with.
    if (flags & 0x1000000) return;
    u32 h = RpGeometry::mesh.get(c, g);
    // The serial number fills the low bits, the masked geometry flags start at bit 16 and the
    // morph target count at bit 24. Serial 0x12, flags 0x74 and one target give 0x01140012. The
    // mask leaves out 0x20 and 0x40, so switching lighting or material modulation does not change
    // the key.
    u32 key = RpMeshHeader::serialNum.get(c, h) | (flags & 0x9F) << 16 |
              ((u32)RpGeometry::numMorphTargets.get(c, g) & 0xFF) << 24;
    PS2AllPipeState::objIdentifier.set(c, s, key);
    // Only bit 0 is cleared; the other bits of the caller stay, and the findings below are added
    // to them.
    u32 inst = PS2AllPipeState::objInstance.get(c, s) & ~1u;
    // Only the first slot of the cache is examined, as standing for the whole object. With no
    // entry there, nothing can be compared.
    u32 entry = PS2AllMeshCache::slots.get(c, PS2AllPipeState::meshCache.get(c, s));
    if (entry == 0) return PS2AllPipeState::objInstance.set(c, s, inst);
    u32 d = entry + 24;
    u32 old = PS2AllInstanceData::objIdentifier.get(c, d);
    // A difference in the low 16 bits alone, such as a new serial number, sets 0x4. A difference
    // in the flags or the target count sets 0x8.
    if (key != old) inst |= ((key ^ old) & 0xFFFF0000u) == 0 ? 0x4 : 0x8;
    // Lock bit 0 sets 0x8. Otherwise the lock bits move up by three: 0x2 becomes 0x10 and 0x4
    // becomes 0x20, the same values RpAtomicPS2AllInstance tests in meshInstance for positions and
    // normals.
    if (u32 lock = RpGeometry::lockedSinceLastInst.get(c, g)) inst |= (lock & 1) ? 0x8 : (lock << 3) | 0x2;
    if (RpAtomic::interpFlags.get(c, atomic) & 1) {
        if ((s32)RpAtomic::endMorphTarget.get(c, atomic) != (s32)PS2AllInstanceData::morphEnd.get(c, d) ||
            (s32)RpAtomic::startMorphTarget.get(c, atomic) != (s32)PS2AllInstanceData::morphStart.get(c, d))
            inst |= 0x4;
    }
    PS2AllPipeState::objInstance.set(c, s, inst);
}

// Builds a lighting record on the guest stack from the inverse of the atomic's LTM, then applies
// the global lights and after them the local lights of the sectors the atomic is tied to. Geometry
// without flag 0x20 leaves before the light counter moves.
GAME_FUNC(RpAtomicPS2AllLightingSetupFunc, 0x1A60D0, 592) {
    enter(c, addr_of::RpAtomicPS2AllLightingSetupFunc);
    u32 s = arg(c, 0);
    u32 atomic = PS2AllPipeState::object.get(c, s);
    if (!(RpGeometry::flags.get(c, RpAtomic::geometry.get(c, atomic)) & 0x20)) return;
    // A new counter value makes the marks of earlier passes stale, so no light needs resetting. It
    // wraps from 65535 to 0.
    u16 counter = (u16)(rwLightCounter.get(c) + 1);
    rwLightCounter.set(c, counter);
    GuestFrame frame(c, 96);
    u32 rec = frame.addr(0);
    u32 ltm =
        call<u32>(c, addr_of::RpAtomicPS2AllLightingSetupFunc, addr_of::RwFrameGetLTM, RpAtomic::frame.get(c, atomic));
    call(c, addr_of::RpAtomicPS2AllLightingSetupFunc, RwMatrixInvert, rec + PS2AllLightingData::invMatrix, ltm);
    float scale = 1.0f, recip = 1.0f;
    // With both low bits set the matrix is taken as orthonormal and both factors stay 1. Otherwise
    // scale is the length of the inverse's third row: an atomic enlarged evenly by 2 gives scale
    // 0.5 and recip 2.
    if ((ld<u32>(c, ltm + 12) & 3) != 3) {
        u32 a = rec + PS2AllLightingData::invMatrix + 32;
        float ax = ld<float>(c, a), ay = ld<float>(c, a + 4), az = ld<float>(c, a + 8);
        float sum = fpu_add(fpu_mul(ax, ax), fpu_mul(ay, ay));
        sum = fpu_add(sum, fpu_mul(az, az));
        scale = fpu_sqrt(sum);
        // A zero length is passed on as 0 instead of being divided by.
        recip = scale > 0.0f ? fpu_div(1.0f, scale) : scale;
    }
    // Both factors must be in the record before the global lights run, because their callback gets
    // only the record.
    PS2AllLightingData::invScale.set(c, rec, scale);
    PS2AllLightingData::recipInvScale.set(c, rec, recip);
    call(c, addr_of::RpAtomicPS2AllLightingSetupFunc, addr_of::_rpWorldForAllGlobalLights,
         addr_of::_rpAtomicPS2AllDoApplyLight, rec);
    // Zero means not fetched yet; the sphere is asked for once, at the first light that needs it.
    u32 sphere = 0;
    u32 head = atomic + RpAtomic::tieList.off;
    // The tie lists are circular: the walk ends when a link leads back to the head, and an empty
    // list ends at once.
    for (u32 tie = ld<u32>(c, head); tie != head; tie = ld<u32>(c, tie)) {
        u32 sector = ld<u32>(c, tie + 8);
        u32 lhead = sector + RpWorldSector::lightTieList.off;
        for (u32 lt = ld<u32>(c, lhead); lt != lhead; lt = ld<u32>(c, lt)) {
            u32 light = ld<u32>(c, lt + 8);
            if (light == 0 || RpLight::lightFrame.get(c, light) == counter) continue;
            if (!(RpLight::flags.get(c, light) & 0x1)) continue;
            // Marked before the distance test, so a light found through two sectors is tested and
            // applied at most once, even when it is out of reach.
            RpLight::lightFrame.set(c, light, counter);
            if (sphere == 0)
                sphere = call<u32>(c, addr_of::RpAtomicPS2AllLightingSetupFunc, addr_of::RpAtomicGetWorldBoundingSphere,
                                   atomic);
            u32 lm = call<u32>(c, addr_of::RpAtomicPS2AllLightingSetupFunc, addr_of::RwFrameGetLTM,
                               RpLight::frame.get(c, light));
            float dx = fpu_sub(ld<float>(c, sphere), ld<float>(c, lm + 48));
            float dy = fpu_sub(ld<float>(c, sphere + 4), ld<float>(c, lm + 52));
            float dz = fpu_sub(ld<float>(c, sphere + 8), ld<float>(c, lm + 56));
            float d2 = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
            float rr = fpu_add(RpLight::radius.get(c, light), ld<float>(c, sphere + 12));
            // Squares are compared to save the root. A light of radius 10 and a sphere of radius 2
            // meet when d2 is below 144; exact contact does not count.
            if (d2 < fpu_mul(rr, rr))
                call(c, addr_of::RpAtomicPS2AllLightingSetupFunc, addr_of::RxPipelineNodePS2AllApplyLight, light,
                     rec + PS2AllLightingData::invMatrix, scale, recip);
            preempt(c);
        }
    }
}

// Appends the matrix to the light data as four quadwords and moves the cursor on by 64 bytes. The
// fourth word of each matrix row is not copied: its place takes scale in rows 0 to 2 and recip in
// row 3. A null matrix writes no data and only sets the length to -1.
GAME_FUNC(RpAtomicPS2AllLightingPersistFunc, 0x1A6320, 288) {
    enter(c, 0x1A6320);
    u32 m = arg(c, 0);
    float scale = farg(c, 0), recip = farg(c, 1);
    if (m == 0) return ps2allLightLength.set(c, -1);
    u32 cur = ps2allLightCursor.get(c);
    for (u32 r = 0; r < 4; r++) {
        for (u32 k = 0; k < 3; k++, cur += 4) st<u32>(c, cur, ld<u32>(c, m + 16 * r + 4 * k));
        st<float>(c, cur, r < 3 ? scale : recip);
        cur += 4;
    }
    ps2allLightCursor.set(c, cur);
    ps2allLightLength.set(c, -5);
}

GAME_FUNC(_rpAtomicPS2AllDoApplyLight, 0x1A7FD0, 68) {
    enter(c, 0x1A7FD0);
    u32 light = arg(c, 0), rec = arg(c, 1);
    if (RpLight::flags.get(c, light) & 0x1)
        call(c, addr_of::_rpAtomicPS2AllDoApplyLight, addr_of::RxPipelineNodePS2AllApplyLight, light,
             rec + PS2AllLightingData::invMatrix, PS2AllLightingData::invScale.get(c, rec),
             PS2AllLightingData::recipInvScale.get(c, rec));
    ret(c, light);
}

// Differs from _rpAtomicPS2AllDoApplyLight in skipping lights already marked with the current
// counter. It does not raise the counter, so that must be done before a new pass.
GAME_FUNC(_rpAtomicPS2AllDoApplyLightFrame, 0x1A8018, 108) {
    enter(c, 0x1A8018);
    u32 light = arg(c, 0), rec = arg(c, 1);
    u16 counter = rwLightCounter.get(c);
    if (RpLight::lightFrame.get(c, light) != counter) {
        if (RpLight::flags.get(c, light) & 0x1)
            call(c, addr_of::_rpAtomicPS2AllDoApplyLightFrame, addr_of::RxPipelineNodePS2AllApplyLight, light,
                 rec + PS2AllLightingData::invMatrix, PS2AllLightingData::invScale.get(c, rec),
                 PS2AllLightingData::recipInvScale.get(c, rec));
        // Marked even when flag 0x1 is clear and nothing was applied.
        RpLight::lightFrame.set(c, light, counter);
    }
    ret(c, light);
}

GAME_FUNC(RpAtomicPS2AllGetMeshHeaderMeshCacheFunc, 0x1A8088, 188) {
    enter(c, 0x1A8088);
    mesh_header_cache(c, addr_of::RpAtomicPS2AllGetMeshHeaderMeshCacheFunc, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RpAtomicPS2AllGatherObjMetricsFunc, 0x1A8148, 8) { enter(c, 0x1A8148); }

GAME_FUNC(RpAtomicPS2AllMorphSetupFunc, 0x1A8150, 56) {
    enter(c, 0x1A8150);
    morph_setup(c, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RpAtomicPS2AllClearFunc, 0x1A8188, 28) {
    enter(c, 0x1A8188);
    clear(c, arg(c, 0));
}

GAME_FUNC(RpAtomicPS2AllTransformSetupFunc, 0x1A81A8, 76) {
    enter(c, 0x1A81A8);
    transform_setup(c, addr_of::RpAtomicPS2AllTransformSetupFunc, arg(c, 0), arg(c, 1));
}

// Writes 1 or 2 to the word at out, the clip value that RpAtomicPS2AllPrimTypeTransTypeSetupFunc
// takes as its second argument.
GAME_FUNC(RpAtomicPS2AllFrustumTestFunc, 0x1A81F8, 240) {
    enter(c, 0x1A81F8);
    u32 atomic = arg(c, 0), out = arg(c, 1);
    st<s32>(c, out, frustum_test(c, addr_of::RpAtomicPS2AllFrustumTestFunc, atomic));
}

GAME_FUNC(RpAtomicPS2AllPrimTypeTransTypeSetupFunc, 0x1A82E8, 168) {
    enter(c, 0x1A82E8);
    ps2all_prim_trans_type(c, arg(c, 0), arg<s32>(c, 1));
}

GAME_FUNC(RpAtomicPS2AllMatModulateSetupFunc, 0x1A8390, 24) {
    enter(c, 0x1A8390);
    u32 atomic = arg(c, 0), s = arg(c, 1);
    mat_modulate(c, RpGeometry::flags.get(c, RpAtomic::geometry.get(c, atomic)), s);
}

// Chooses owner and allocator. With extra clusters the data holds the atomic's own pair of morph
// targets, so the atomic owns it; otherwise the geometry does, and its flag 0x2000000 selects an
// entry outside the arena.
GAME_FUNC(RpAtomicPS2AllResEntryAllocFunc, 0x1A83A8, 192) {
    enter(c, addr_of::RpAtomicPS2AllResEntryAllocFunc);
    u32 s = arg(c, 0), ref = arg(c, 1), size = arg(c, 2), destroy = arg(c, 3);
    u32 atomic = PS2AllPipeState::object.get(c, s);
    u32 g = RpAtomic::geometry.get(c, atomic);
    u32 e;
    if (PS2AllPipeState::extraClusters.get(c, s))
        e = call<u32>(c, addr_of::RpAtomicPS2AllResEntryAllocFunc, addr_of::RwResourcesAllocateResEntry, atomic, ref,
                      size, destroy);
    else if (RpGeometry::flags.get(c, g) & 0x2000000)
        e = plain_entry(c, addr_of::RpAtomicPS2AllResEntryAllocFunc, g, ref, size, destroy);
    else
        e = call<u32>(c, addr_of::RpAtomicPS2AllResEntryAllocFunc, addr_of::RwResourcesAllocateResEntry, g, ref, size,
                      destroy);
    // A failed allocation stores 0 here too, so the word never keeps a stale entry.
    st<u32>(c, ref, e);
    ret(c, e);
}
