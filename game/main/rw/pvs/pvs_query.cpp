// The render-time hook of visibility sets, the view position and view
// sector, the visibility queries, the hand edits of visibility maps, the
// triangle statistics and the plugin's settings.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/pvs/rppvs.h"


void pvs_error(EeCtx* c, u32 at, u32 code) { rw_raise_for(c, at, rpPVS_PLUGIN_ID, code); }

// The vector is placed in guest memory first because RwV3dLength takes an address.
float pv_length(EeCtx* c, u32 at, PV v) {
    GuestFrame f(c, 12);
    pv_st(c, f.addr(0), v);
    return call<float>(c, at, addr_of::RwV3dLength, f.addr(0));
}

// Returns 0 or 1 for the bit, or -1 if there is no answer: no extension, a negative index, no map,
// or an index past the map's end. Index 10 is found in byte 1, bit 2.
int pvs_map_bit(EeCtx* c, u32 ext, s32 i) {
    if (!ext || i < 0) return -1;
    u32 map = RpPVSSectorExt::map.get(c, ext);
    s32 bytes = RpPVSSectorExt::mapBytes.get(c, ext);
    if (!map || (i >> 3) >= bytes) return -1;
    return (ld<u8>(c, map + (u32)(i >> 3)) >> (i & 7)) & 1;
}

void pvs_map_set(EeCtx* c, u32 ext, s32 i, bool on) {
    // The query has already checked extension, map and range, so the address computed below lies
    // inside the map. Sectors without a map are silently left alone.
    if (pvs_map_bit(c, ext, i) < 0) return;
    u32 a = RpPVSSectorExt::map.get(c, ext) + (u32)(i >> 3);
    u8 bit = (u8)(1u << (i & 7));
    // The bit is set first and then flipped if it should be off, which gives a definite result
    // whatever it was before: 0x01 with bit 0x04 becomes 0x05, and back to 0x01 for off.
    u8 b = (u8)(ld<u8>(c, a) | bit);
    if (!on) b ^= bit;
    st<u8>(c, a, b);
}

namespace {
// The test against the view sector's map; without a view sector, or for an
// index outside its map, the sector counts as visible.
u32 visible(EeCtx* c, u32 sector) {
    int b = pvs_map_bit(c, PG::viewSector.get(c), RpPVSSectorExt::index.get(c, pvs_sector_ext(c, sector)));
    return b < 0 ? 1 : (u32)b;
}
}  // namespace

// Asking also makes this world the current one, which the render callback and other functions rely
// on.
GAME_FUNC(RpPVSQuery, 0x184B70, 28) {
    enter(c, 0x184B70);
    u32 world = arg(c, 0);
    PG::world.set(c, world);
    ret(c, RpPVSWorldExt::pvsData.get(c, pvs_world_ext(c, world)));
}

GAME_FUNC(RpPVSHook, 0x184CC8, 112) {
    enter(c, 0x184CC8);
    u32 world = arg(c, 0);
    u32 w = pvs_world_ext(c, world);
    // Hooking twice must do nothing: a second pass would save the plugin's own callback as the
    // original, and the culling callback would then call itself.
    if (RpPVSWorldExt::pvsData.get(c, w) != 0 && RpPVSWorldExt::hooked.get(c, w) == 0) {
        RpPVSWorldExt::hooked.set(c, w, 1);
        // The old callback is fetched before it is replaced, because afterwards the world no
        // longer knows it.
        RpPVSWorldExt::savedRenderCallBack.set(
            c, w, call<u32>(c, addr_of::RpPVSHook, addr_of::RpWorldGetSectorRenderCallBack, world));
        call(c, addr_of::RpPVSHook, addr_of::RpWorldSetSectorRenderCallBack, world,
             addr_of::_rpPVSSectorRenderCallBack);
    }
    ret(c, world);
}

// Puts the saved render callback back. It does nothing when the world is not hooked, so
// RpPVSDestroy and the world destructor can call it unconditionally.
GAME_FUNC(RpPVSUnhook, 0x184C70, 84) {
    enter(c, 0x184C70);
    u32 world = arg(c, 0);
    u32 w = pvs_world_ext(c, world);
    if (RpPVSWorldExt::hooked.get(c, w) != 0) {
        RpPVSWorldExt::hooked.set(c, w, 0);
        call(c, addr_of::RpPVSUnhook, addr_of::RpWorldSetSectorRenderCallBack, world,
             RpPVSWorldExt::savedRenderCallBack.get(c, w));
        RpPVSWorldExt::savedRenderCallBack.set(c, w, 0);
    }
    ret(c, world);
}

// Finds the sector whose box holds the view position, while the data word counts the sectors
// visited. RpPVSSetViewPosition and RpPVSSamplePOV both reset the view sector and this counter
// before starting the traversal.
GAME_FUNC(_rpPVSFindViewSectorCallBack, 0x185098, 212) {
    enter(c, 0x185098);
    u32 sector = arg(c, 0), counter = arg(c, 1);
    u32 e = pvs_sector_ext(c, sector);
    float px = PG::viewPos.get(c, 0), py = PG::viewPos.get(c, 1), pz = PG::viewPos.get(c, 2);
    using X = RpPVSSectorExt;
    bool inside = X::boxSup.get(c, e, 0) >= px && px >= X::boxInf.get(c, e, 0) && X::boxSup.get(c, e, 1) >= py &&
                  py >= X::boxInf.get(c, e, 1) && X::boxSup.get(c, e, 2) >= pz && pz >= X::boxInf.get(c, e, 2);
    // The first sector is taken in any case, as a fallback for a point outside all boxes. Bounds
    // are inclusive on both sides, so on a shared face the last matching sector wins.
    if (PG::viewSectorIndex.get(c) == -1 || inside) {
        PG::viewSector.set(c, e);
        PG::viewSectorIndex.set(c, ld<s32>(c, counter));
    }
    st<s32>(c, counter, ld<s32>(c, counter) + 1);
    // The end of the previous polygon run is forgotten for each sector, inside or not, since the
    // viewpoint is new.
    X::runLast.set(c, e, 0);
    ret(c, sector);
}

GAME_FUNC(RpPVSSetViewPosition, 0x184928, 108) {
    enter(c, 0x184928);
    u32 world = arg(c, 0), pos = arg(c, 1);
    PG::world.set(c, world);
    for (u32 i = 0; i < 3; i++) PG::viewPos.set(c, i, ld<float>(c, pos + 4 * i));
    // The -1 is what makes the callback accept the first sector; without it a point outside all
    // boxes would leave no view sector.
    PG::viewSectorIndex.set(c, -1);
    PG::viewSector.set(c, 0);
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(0), 0);
    call(c, addr_of::RpPVSSetViewPosition, addr_of::RpWorldForAllWorldSectors, world,
         addr_of::_rpPVSFindViewSectorCallBack, f.addr(0));
    // viewSector holds the address of the extension, so taking off the plugin offset gives the
    // sector itself.
    ret(c, PG::viewSector.get(c) - (u32)PG::sectorOffset.get(c));
}

// Chooses the view sector directly, without a search. The index comes from the sector's extension,
// not from a traversal count, so it is -1 before a map has been allocated.
GAME_FUNC(RpPVSSetViewSector, 0x184998, 40) {
    enter(c, 0x184998);
    u32 world = arg(c, 0), sector = arg(c, 1);
    PG::world.set(c, world);
    u32 e = pvs_sector_ext(c, sector);
    PG::viewSector.set(c, e);
    PG::viewSectorIndex.set(c, RpPVSSectorExt::index.get(c, e));
    ret(c, sector);
}

GAME_FUNC(RpPVSWorldSectorVisible, 0x184B38, 56) {
    enter(c, 0x184B38);
    ret(c, visible(c, arg(c, 0)));
}

// Returns 0 to end the traversal at the first visible sector, since one is enough to make the
// atomic visible.
GAME_FUNC(_rpPVSAtomicSectorVisibleCallBack, 0x1856D8, 88) {
    enter(c, 0x1856D8);
    u32 sector = arg(c, 0), result = arg(c, 1);
    if (visible(c, sector)) {
        st<s32>(c, result, 1);
        return ret(c, 0);
    }
    ret(c, sector);
}

GAME_FUNC(RpPVSAtomicVisible, 0x184B90, 44) {
    enter(c, 0x184B90);
    u32 atomic = arg(c, 0);
    GuestFrame f(c, 4);
    // The result starts at 0, so an atomic that lies in no sector is reported as not visible.
    st<s32>(c, f.addr(0), 0);
    call(c, addr_of::RpPVSAtomicVisible, addr_of::RpAtomicForAllWorldSectors, atomic,
         addr_of::_rpPVSAtomicSectorVisibleCallBack, f.addr(0));
    ret(c, ld<s32>(c, f.addr(0)));
}

// Edits the map of the current view sector, so a view position or view sector must be set
// beforehand. Without one, or without a map, the call changes nothing.
GAME_FUNC(RpPVSSetWorldSectorVisibility, 0x184D38, 112) {
    enter(c, 0x184D38);
    u32 sector = arg(c, 0);
    s32 vis = arg<s32>(c, 1);
    pvs_map_set(c, PG::viewSector.get(c), RpPVSSectorExt::index.get(c, pvs_sector_ext(c, sector)), vis != 0);
    ret(c, sector);
}

GAME_FUNC(RpPVSSetWorldSectorPairedVisibility, 0x1849C0, 192) {
    enter(c, 0x1849C0);
    u32 a = arg(c, 0), b = arg(c, 1);
    s32 vis = arg<s32>(c, 2), mutual = arg<s32>(c, 3);
    u32 ea = pvs_sector_ext(c, a), eb = pvs_sector_ext(c, b);
    pvs_map_set(c, ea, RpPVSSectorExt::index.get(c, eb), vis != 0);
    // Sector a's map holds the bit for b, and b's map holds the bit for a. Without the mutual flag
    // only the view from a changes.
    if (mutual) pvs_map_set(c, eb, RpPVSSectorExt::index.get(c, ea), vis != 0);
    ret(c, a);
}

// Reading also resets both counters, so the figures cover the triangles counted since the previous
// call.
GAME_FUNC(RpPVSStatisticsGet, 0x184BC0, 52) {
    enter(c, 0x184BC0);
    u32 world = arg(c, 0), all = arg(c, 1), vis = arg(c, 2);
    PG::world.set(c, world);
    u32 w = pvs_world_ext(c, world);
    st<u32>(c, all, RpPVSWorldExt::statAll.get(c, w));
    st<u32>(c, vis, RpPVSWorldExt::statVisible.get(c, w));
    RpPVSWorldExt::statVisible.set(c, w, 0);
    RpPVSWorldExt::statAll.set(c, w, 0);
    ret(c, world);
}

// The callback is stored per world and is called by RpPVSGeneric after each counted sample; 0
// turns reporting off. A null world raises an error and returns 0.
GAME_FUNC(RpPVSSetProgressCallBack, 0x1848A8, 128) {
    enter(c, 0x1848A8);
    u32 world = arg(c, 0), cb = arg(c, 1);
    if (!world || !pvs_world_ext(c, world)) {
        pvs_error(c, addr_of::RpPVSSetProgressCallBack, 0x80000016u);
        return ret(c, 0);
    }
    RpPVSWorldExt::progressCallBack.set(c, pvs_world_ext(c, world), cb);
    ret(c, world);
}

GAME_FUNC(RpPVSGetProgressCallBack, 0x184BF8, 84) {
    enter(c, 0x184BF8);
    u32 world = arg(c, 0);
    if (!world) {
        pvs_error(c, addr_of::RpPVSGetProgressCallBack, 0x80000016u);
        return ret(c, 0);
    }
    ret(c, RpPVSWorldExt::progressCallBack.get(c, pvs_world_ext(c, world)));
}

// The switch is global to the plugin. RpPVSGeneric passes it to RpPVSSamplePOV, where it decides
// whether a viewpoint is screened against the world's surfaces.
GAME_FUNC(RpPVSSetCollisionDetection, 0x184C50, 16) {
    enter(c, 0x184C50);
    s32 flag = arg<s32>(c, 0);
    PG::collisionDetection.set(c, flag);
    ret(c, flag);
}

GAME_FUNC(RpPVSSetBackFaceCulling, 0x184C60, 16) {
    enter(c, 0x184C60);
    s32 flag = arg<s32>(c, 0);
    PG::backFaceCulling.set(c, flag);
    ret(c, flag);
}

// The culling callback: the current world's saved callback draws the
// sectors that pass the test; a saved callback of 0 draws nothing.
GAME_FUNC(_rpPVSSectorRenderCallBack, 0x184DB8, 184) {
    enter(c, 0x184DB8);
    u32 sector = arg(c, 0);
    // Only the sector is passed in, so the world comes from PG::world and must be the one being
    // rendered.
    u32 w = pvs_world_ext(c, PG::world.get(c));
    u32 saved = RpPVSWorldExt::savedRenderCallBack.get(c, w);
    // When the world is not hooked the sector goes straight to the saved callback, without a
    // visibility test or statistics.
    if (RpPVSWorldExt::hooked.get(c, w) == 0)
        return ret(c, saved ? call<u32>(c, addr_of::_rpPVSSectorRenderCallBack, saved, sector) : sector);
    u32 tris = RpWorldSector::numTriangles.get(c, sector);
    if (!call<u32>(c, addr_of::_rpPVSSectorRenderCallBack, addr_of::RpPVSWorldSectorVisible, sector)) {
        // A culled sector still counts towards the total, so the gap between the two figures is
        // what culling saved.
        RpPVSWorldExt::statAll.set(c, w, RpPVSWorldExt::statAll.get(c, w) + tris);
        return ret(c, sector);
    }
    u32 r = saved ? call<u32>(c, addr_of::_rpPVSSectorRenderCallBack, saved, sector) : sector;
    RpPVSWorldExt::statAll.set(c, w, RpPVSWorldExt::statAll.get(c, w) + tris);
    RpPVSWorldExt::statVisible.set(c, w, RpPVSWorldExt::statVisible.get(c, w) + tris);
    ret(c, r);
}
