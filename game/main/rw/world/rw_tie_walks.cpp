// Walks over ties: a sector's atomics and lights, an atomic's or a light's
// sectors, and the sectors, clumps and atomics in a camera's frustum.
#include "game/main/rw/world/rpworld.h"

using T = RpTie;

namespace {

// Follows ties in both directions and hands the objects or sectors found to a guest callback,
// stopping when it returns zero. Sector-side lists go through rpw_placeholder_walk, while
// object-side lists are followed link by link. The frustum walks run over the sector list held in
// the camera's extension and then over each sector's atomic ties. Since one atomic can be tied to
// several sectors, they stamp what they have handled with a number from a shared counter. The
// public walks return the object they were given even when stopped early.
u32 tie_object(EeCtx* c, u32 link) { return T::object.get(c, link); }

void sector_atomics(EeCtx* c, u32 from) {
    u32 sector = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    rpw_placeholder_walk(c, sector + RpWorldSector::tieList.off, [c](u32 l) { return tie_object(c, l); },
                         [&](u32 a) { return call<u32>(c, from, cb, a, data) != 0; });
    ret(c, sector);
}

// The object-side lists never hold placeholders.
void object_sectors(EeCtx* c, u32 from, u32 head, u32 cb, u32 data) {
    for (u32 link = ld<u32>(c, head); link != head;) {
        u32 next = ld<u32>(c, link);
        // The link lies inside the tie, and the sector's address follows its two words, hence link
        // + 8. The next link was saved first, so the callback may destroy this tie.
        if (call<u32>(c, from, cb, ld<u32>(c, link + 8), data) == 0) break;
        link = next;
        preempt(c);
    }
}

}  // namespace

GAME_FUNC(RpWorldSectorForAllAtomics, 0x1A05C8, SIZE_UNKNOWN) {
    enter(c, 0x1A05C8);
    sector_atomics(c, addr_of::RpWorldSectorForAllAtomics);
}

GAME_FUNC(RpWorldSectorForAllCollisionAtomics, 0x1A0690, SIZE_UNKNOWN) {
    enter(c, 0x1A0690);
    sector_atomics(c, addr_of::RpWorldSectorForAllCollisionAtomics);
}

GAME_FUNC(RpWorldSectorForAllLights, 0x1A0758, SIZE_UNKNOWN) {
    enter(c, 0x1A0758);
    u32 sector = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    auto each = [&](u32 l) { return call<u32>(c, addr_of::RpWorldSectorForAllLights, cb, l, data) != 0; };
    // Tied lights come first; the world's directional lights follow only if that walk was not
    // stopped. Those are chained through inWorldLink instead of ties, so their links are converted
    // by subtracting that offset.
    if (rpw_placeholder_walk(c, sector + RpWorldSector::lightTieList.off, [c](u32 l) { return tie_object(c, l); }, each)) {
        if (u32 world = call<u32>(c, addr_of::RpWorldSectorForAllLights, RpWorldSectorGetWorld, sector))
            rpw_placeholder_walk(c, world + RpWorld::directionalLightList,
                                 [](u32 l) { return l - RpLight::inWorldLink; }, each);
    }
    ret(c, sector);
}

GAME_FUNC(RpAtomicForAllWorldSectors, 0x1A0550, SIZE_UNKNOWN) {
    enter(c, 0x1A0550);
    u32 a = arg(c, 0);
    object_sectors(c, addr_of::RpAtomicForAllWorldSectors, a + RpAtomic::tieList.off, arg(c, 1), arg(c, 2));
    ret(c, a);
}

GAME_FUNC(RpLightForAllWorldSectors, 0x1A0498, SIZE_UNKNOWN) {
    enter(c, 0x1A0498);
    u32 l = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    // Subtype 0x81 has the bit and visits only the tied sectors. Subtype 0x01 lacks it and visits
    // all of its world's sectors, or none when it is in no world.
    if (RpLight::subType.get(c, l) & 0x80) {
        object_sectors(c, addr_of::RpLightForAllWorldSectors, l + RpLight::tieList, cb, data);
    } else if (u32 world = rpLightWorldExt::world.get(c, rpw_light_ext(c, l))) {
        call(c, addr_of::RpLightForAllWorldSectors, RpWorldForAllWorldSectors, world, cb, data);
    }
    ret(c, l);
}

// ---- Frustum walks ------------------------------------------------------------------------------

GAME_FUNC(RwCameraForAllSectorsInFrustum, 0x1A0368, SIZE_UNKNOWN) {
    enter(c, 0x1A0368);
    u32 cam = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 ext = rpw_camera_ext(c, cam);
    // The count and list address are read once, so a callback that changes them does not affect
    // this walk. A count of zero or less calls nothing.
    s32 n = rpCameraWorldExt::numFrustumSectors.get(c, ext);
    u32 list = rpCameraWorldExt::frustumSectors.get(c, ext);
    for (s32 i = 0; i < n; i++) {
        if (call<u32>(c, addr_of::RwCameraForAllSectorsInFrustum, cb, ld<u32>(c, list + 4 * (u32)i), data) == 0) break;
        preempt(c);
    }
    ret(c, cam);
}

namespace {

// One clump or atomic walk: `handle(atomic)` returns false to stop.
template <class F>
void frustum_objects(EeCtx* c, u32 cam, F handle) {
    u32 ext = rpw_camera_ext(c, cam);
    s32 n = rpCameraWorldExt::numFrustumSectors.get(c, ext);
    for (s32 i = 0; i < n; i++) {
        u32 sector = ld<u32>(c, rpCameraWorldExt::frustumSectors.get(c, ext) + 4 * (u32)i);
        // A stop inside one sector ends the whole walk, not just that sector.
        if (!rpw_placeholder_walk(c, sector + RpWorldSector::tieList.off, [c](u32 l) { return tie_object(c, l); }, handle))
            return;
        preempt(c);
    }
}

u32 next_walk(EeCtx* c) {
    u32 g = rpw_obj_globals(c);
    // Each walk takes a new number, so stamps from the walk before do not match. Clump and atomic
    // walks share the counter.
    u32 w = rpWorldObjGlobals::frustumWalkCounter.get(c, g) + 1;
    rpWorldObjGlobals::frustumWalkCounter.set(c, g, w);
    return w;
}

}  // namespace

GAME_FUNC(RwCameraForAllClumpsInFrustum, 0x19FA08, SIZE_UNKNOWN) {
    enter(c, 0x19FA08);
    u32 cam = arg(c, 0), data = arg(c, 1);
    u32 w = next_walk(c);
    frustum_objects(c, cam, [&](u32 a) {
        u32 clump = RpAtomic::clump.get(c, a);
        if (clump == 0) return true;
        u32 cext = rpw_clump_ext(c, clump);
        if (rpClumpWorldExt::frustumWalkStamp.get(c, cext) == w) return true;
        u32 sphere = call<u32>(c, addr_of::RwCameraForAllClumpsInFrustum, RpAtomicGetWorldBoundingSphere, a);
        // One atomic in view is enough for its clump. A failed test leaves the clump unstamped, so
        // its other atomics still get their chance: if the first is outside and the second inside,
        // the second triggers the callback.
        if (call<s32>(c, addr_of::RwCameraForAllClumpsInFrustum, addr_of::RwCameraFrustumTestSphere, cam, sphere) == 0)
            return true;
        // Stamped before the callback, so the clump is not touched after the callback has run.
        rpClumpWorldExt::frustumWalkStamp.set(c, cext, w);
        // The callback comes from the clump itself; the caller supplies only the data.
        return call<u32>(c, addr_of::RwCameraForAllClumpsInFrustum, RpClump::callback.get(c, clump), clump, data) != 0;
    });
    ret(c, cam);
}

GAME_FUNC(RwCameraForAllAtomicsInFrustum, 0x1A00C0, SIZE_UNKNOWN) {
    enter(c, 0x1A00C0);
    u32 cam = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    // renderFrame is compared as 16 bits, so the counter is cut to match: 0x10005 becomes 5.
    // Uncut, values above 65535 would never match and atomics tied to several sectors would
    // repeat.
    u16 w = (u16)next_walk(c);
    frustum_objects(c, cam, [&](u32 a) {
        if (RpAtomic::renderFrame.get(c, a) == w) return true;
        u32 sphere = call<u32>(c, addr_of::RwCameraForAllAtomicsInFrustum, RpAtomicGetWorldBoundingSphere, a);
        // An atomic outside the frustum is not stamped, so it is tested again at each further
        // sector it is tied to.
        if (call<s32>(c, addr_of::RwCameraForAllAtomicsInFrustum, addr_of::RwCameraFrustumTestSphere, cam, sphere) == 0)
            return true;
        RpAtomic::renderFrame.set(c, a, w);
        return call<u32>(c, addr_of::RwCameraForAllAtomicsInFrustum, cb, a, data) != 0;
    });
    ret(c, cam);
}
