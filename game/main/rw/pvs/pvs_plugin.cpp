// The visibility-set plugin's attachment, its world and sector extensions
// with their constructors, destructors and stream form, the destruction of
// a world's visibility data, the per-sector callbacks of construction and
// the world preparation (sector count, box diagonal, sector boxes, grids).
#include "game/main/rw/pvs/rppvs.h"
#include "game/main/lib/libm.h"


namespace {

// Frees the world polygon list and the chains its records own.
void free_poly_list(EeCtx* c, u32 at, u32 w) {
    // The flag, not the list head, tells whether a list exists. RpPVSSamplePOV sets it after
    // building the list, and clearing it below makes the next sampling build a new one.
    if (RpPVSWorldExt::polyListFlag.get(c, w) == 0) return;
    // Each record holds the head of its own vertex chain, so the chains are emptied while the
    // records and their links are still there. Freeing the records first would lose the chain
    // heads.
    for (u32 r = RpPVSWorldExt::polyList.get(c, w); r; r = _rpPVSPolyRecord::link.get(c, r)) {
        call(c, at, addr_of::_rpPVSDestroyPoly, _rpPVSPolyRecord::chain.at(r));
        preempt(c);
    }
    // The address of the list head is passed, not its value, so the callee can pop records off it
    // and leave the head at 0.
    call(c, at, addr_of::_rpPVSDestroyPolyList, RpPVSWorldExt::polyList.at(w));
    RpPVSWorldExt::polyListFlag.set(c, w, 0);
}
}  // namespace

// The world preparation: sector count, world diagonal, sector boxes and
// sampling grids of the current world.
void pvs_prepare_world(EeCtx* c, u32 at, u32 world) {
    // Derives what the stream does not carry, so both the constructor and the stream reader run
    // it. The sector boxes must be set before the grid callback runs, because that callback
    // computes centres and extents from them.
    u32 w = pvs_world_ext(c, world);
    RpPVSWorldExt::numSectors.set(c, w, call<s32>(c, at, addr_of::_rpPVSWorldGetNumWorldSectors, world));
    // The box is stored as sup followed by inf, three floats each, so index 3 is the start of inf.
    PV sup = pv_ld(c, RpWorld::boundingBox.at(world)), inf = pv_ld(c, RpWorld::boundingBox.at(world, 3));
    // This length bounds the surface search: _rpPVSNearestSurfaceFacing gives up once its radius
    // exceeds it.
    PG::worldDiagonal.set(c, pv_length(c, at, pv_sub(sup, inf)));
    // The whole world box goes in at the root and is cut by each splitting plane on the way down
    // to the sectors.
    call(c, at, addr_of::_rpPVSSetSectorBoxes, RpWorld::rootSector.get(c, world), RpWorld::boundingBox.at(world));
    call(c, at, addr_of::RpWorldForAllWorldSectors, world, addr_of::_rpPVSSectorGridCallBack, 0u);
}

// Registers the world extension and its stream functions, then the same for sectors. It returns 1
// only if all four registrations give a non-negative result, and stops at the first failure with
// 0.
GAME_FUNC(RpPVSPluginAttach, 0x1847D8, 204) {
    enter(c, 0x1847D8);
    PG::world.set(c, 0);
    s32 r = call<s32>(c, addr_of::RpPVSPluginAttach, addr_of::RpWorldRegisterPlugin, RP_PVS_WORLD_EXT_SIZE,
                      rpPVS_PLUGIN_ID, addr_of::_rpPVSWorldExtConstructor, addr_of::_rpPVSWorldExtDestructor, 0u);
    // Stored before the check, so after a failed registration the offset stays negative.
    PG::worldOffset.set(c, r);
    if (r < 0) return ret(c, 0);
    if (call<s32>(c, addr_of::RpPVSPluginAttach, addr_of::RpWorldRegisterPluginStream, rpPVS_PLUGIN_ID,
                  addr_of::_rpPVSWorldExtStreamRead, addr_of::_rpPVSWorldExtStreamWrite,
                  addr_of::_rpPVSWorldExtStreamGetSize) < 0)
        return ret(c, 0);
    r = call<s32>(c, addr_of::RpPVSPluginAttach, addr_of::RpWorldSectorRegisterPlugin, RP_PVS_SECTOR_EXT_SIZE,
                  rpPVS_PLUGIN_ID, addr_of::_rpPVSSectorExtConstructor, addr_of::_rpPVSSectorExtDestructor, 0u);
    PG::sectorOffset.set(c, r);
    if (r < 0) return ret(c, 0);
    r = call<s32>(c, addr_of::RpPVSPluginAttach, addr_of::RpWorldSectorRegisterPluginStream, rpPVS_PLUGIN_ID,
                  addr_of::_rpPVSSectorExtStreamRead, addr_of::_rpPVSSectorExtStreamWrite,
                  addr_of::_rpPVSSectorExtStreamGetSize);
    ret(c, r < 0 ? 0 : 1);
}

// Puts the extension into the state "no data, not hooked, no polygon list" and makes this world
// the current one. The view sector index and the two switches are plugin globals, so constructing
// a world resets them as well.
GAME_FUNC(_rpPVSWorldExtConstructor, 0x1846D0, 260) {
    enter(c, 0x1846D0);
    u32 world = arg(c, 0);
    PG::world.set(c, world);
    u32 w = pvs_world_ext(c, world);
    using W = RpPVSWorldExt;
    for (auto fld : {W::hooked, W::nextIndex, W::pvsData, W::polyListFlag, W::samplesPerSector}) fld.set(c, w, 0);
    W::statAll.set(c, w, 0);
    W::statVisible.set(c, w, 0);
    PG::viewSectorIndex.set(c, -1);
    PG::backFaceCulling.set(c, 1);
    PG::collisionDetection.set(c, 1);
    W::savedRenderCallBack.set(c, w, 0);
    W::progressCallBack.set(c, w, 0);
    W::polyList.set(c, w, 0);
    // This runs last, after the fields are cleared, since it fills in the sector count that later
    // sizes the visibility maps.
    pvs_prepare_world(c, addr_of::_rpPVSWorldExtConstructor, world);
    ret(c, world);
}

// Unhooking comes first, so that the world gets its saved render callback back while the extension
// still holds it. The sector maps are not touched here; the sector destructor frees them.
GAME_FUNC(_rpPVSWorldExtDestructor, 0x1852D8, 152) {
    enter(c, 0x1852D8);
    u32 world = arg(c, 0);
    call(c, addr_of::_rpPVSWorldExtDestructor, addr_of::RpPVSUnhook, world);
    free_poly_list(c, addr_of::_rpPVSWorldExtDestructor, pvs_world_ext(c, world));
    PG::world.set(c, 0);
    ret(c, world);
}

// Reads two words in the order _rpPVSWorldExtStreamWrite puts them: pvsData, then hooked.
GAME_FUNC(_rpPVSWorldExtStreamRead, 0x1855D8, 256) {
    enter(c, 0x1855D8);
    u32 stream = arg(c, 0), world = arg(c, 2);
    u32 w = pvs_world_ext(c, world);
    call(c, addr_of::_rpPVSWorldExtStreamRead, addr_of::RwStreamReadInt32, stream, RpPVSWorldExt::pvsData.at(w), 4u);
    call(c, addr_of::_rpPVSWorldExtStreamRead, addr_of::RwStreamReadInt32, stream, RpPVSWorldExt::hooked.at(w), 4u);
    // The hooked word is read only to move past it. The saved render callback is not in the
    // stream, so a flag left at 1 would make RpPVSHook do nothing and RpPVSUnhook install a
    // callback that was never saved.
    RpPVSWorldExt::hooked.set(c, w, 0);
    PG::world.set(c, world);
    PG::backFaceCulling.set(c, 1);
    // Sector count, diagonal, boxes and grids are not streamed, so they are computed again from
    // the world as it now stands.
    pvs_prepare_world(c, addr_of::_rpPVSWorldExtStreamRead, world);
    ret(c, stream);
}

// Writes pvsData and hooked as two 4-byte words, which is the 8 bytes _rpPVSWorldExtStreamGetSize
// reports. It also makes the world current.
GAME_FUNC(_rpPVSWorldExtStreamWrite, 0x185578, 96) {
    enter(c, 0x185578);
    u32 stream = arg(c, 0), world = arg(c, 2);
    PG::world.set(c, world);
    u32 w = pvs_world_ext(c, world);
    call(c, addr_of::_rpPVSWorldExtStreamWrite, addr_of::RwStreamWriteInt32, stream, RpPVSWorldExt::pvsData.at(w), 4u);
    call(c, addr_of::_rpPVSWorldExtStreamWrite, addr_of::RwStreamWriteInt32, stream, RpPVSWorldExt::hooked.at(w), 4u);
    ret(c, stream);
}

GAME_FUNC(_rpPVSWorldExtStreamGetSize, 0x185558, 28) {
    enter(c, 0x185558);
    u32 world = arg(c, 0);
    // Two words of 4 bytes each when the world has visibility data, otherwise nothing.
    ret(c, RpPVSWorldExt::pvsData.get(c, pvs_world_ext(c, world)) ? 8 : 0);
}

GAME_FUNC(_rpPVSSectorExtConstructor, 0x185370, 56) {
    enter(c, 0x185370);
    u32 sector = arg(c, 0);
    u32 e = pvs_sector_ext(c, sector);
    using X = RpPVSSectorExt;
    // With index -1, pvs_map_bit gives no answer for this sector, so the visibility test counts it
    // as visible until construction hands out an index.
    X::index.set(c, e, -1);
    X::occClass.set(c, e, 3);
    X::numPolys.set(c, e, 0);
    X::runLast.set(c, e, 0);
    // A progress word of 0 makes RpPVSGeneric begin at level 1 with grid position 0, 0, 0.
    X::progress.set(c, e, 0);
    X::map.set(c, e, 0);
    // The count of 0 is what lets _rpPVSSectorAllocVisMapCallBack give the sector a map; any other
    // value makes it skip the sector.
    X::mapBytes.set(c, e, 0);
    ret(c, sector);
}

GAME_FUNC(_rpPVSSectorExtDestructor, 0x1853A8, 100) {
    enter(c, 0x1853A8);
    u32 sector = arg(c, 0);
    u32 e = pvs_sector_ext(c, sector);
    RpPVSSectorExt::index.set(c, e, -1);
    RpPVSSectorExt::progress.set(c, e, 0);
    // The sector owns its map. Clearing the pointer after the release keeps it from being freed
    // again.
    if (u32 map = RpPVSSectorExt::map.get(c, e)) {
        pvs_free(c, addr_of::_rpPVSSectorExtDestructor, map);
        RpPVSSectorExt::map.set(c, e, 0);
    }
    ret(c, sector);
}

// The map byte count read is checked against what the sub-chunk holds: a
// negative count or one past its length less the 12 bytes of words leaves
// the sector without a map and skips the rest of the sub-chunk; a failed
// allocation does the same.
GAME_FUNC(_rpPVSSectorExtStreamRead, 0x1854C0, 152) {
    enter(c, 0x1854C0);
    u32 stream = arg(c, 0), len = arg(c, 1), sector = arg(c, 2);
    u32 e = pvs_sector_ext(c, sector);
    // The three words, index, map byte count and progress, take up 12 bytes and come before the
    // map itself.
    call(c, addr_of::_rpPVSSectorExtStreamRead, addr_of::RwStreamReadInt32, stream, RpPVSSectorExt::index.at(e), 4u);
    call(c, addr_of::_rpPVSSectorExtStreamRead, addr_of::RwStreamReadInt32, stream, RpPVSSectorExt::mapBytes.at(e), 4u);
    call(c, addr_of::_rpPVSSectorExtStreamRead, addr_of::RwStreamReadInt32, stream, RpPVSSectorExt::progress.at(e), 4u);
    s32 n = RpPVSSectorExt::mapBytes.get(c, e);
    // Without map bytes the sub-chunk ends after the three words, and the map pointer is left as
    // it was.
    if (n == 0) return ret(c, stream);
    // The guard keeps the unsigned subtraction from wrapping: a length of 8 gives 0 rather than a
    // huge number, and a length of 20 gives 8.
    u32 rest = len > 12 ? len - 12 : 0;
    // With 8 bytes left, a count of 8 is accepted, while 9 or -1 gives no map. The sign is tested
    // first, since a negative count cast to unsigned would be a very large size.
    u32 map = (n > 0 && (u32)n <= rest) ? pvs_alloc(c, addr_of::_rpPVSSectorExtStreamRead, (u32)n) : 0;
    if (!map) {
        RpPVSSectorExt::map.set(c, e, 0);
        // The count must go to 0 along with the pointer, because the stream writer and the map
        // allocation go by the count alone.
        RpPVSSectorExt::mapBytes.set(c, e, 0);
        if (rest) call(c, addr_of::_rpPVSSectorExtStreamRead, addr_of::RwStreamSkip, stream, rest);
        return ret(c, stream);
    }
    RpPVSSectorExt::map.set(c, e, map);
    call(c, addr_of::_rpPVSSectorExtStreamRead, addr_of::RwStreamRead, stream, map, (u32)n);
    ret(c, stream);
}

// Writes the words in the order the reader expects, then the map bytes if the count is not 0. The
// total must equal what _rpPVSSectorExtStreamGetSize returns.
GAME_FUNC(_rpPVSSectorExtStreamWrite, 0x185440, 124) {
    enter(c, 0x185440);
    u32 stream = arg(c, 0), sector = arg(c, 2);
    u32 e = pvs_sector_ext(c, sector);
    call(c, addr_of::_rpPVSSectorExtStreamWrite, addr_of::RwStreamWriteInt32, stream, RpPVSSectorExt::index.at(e), 4u);
    call(c, addr_of::_rpPVSSectorExtStreamWrite, addr_of::RwStreamWriteInt32, stream, RpPVSSectorExt::mapBytes.at(e),
         4u);
    call(c, addr_of::_rpPVSSectorExtStreamWrite, addr_of::RwStreamWriteInt32, stream, RpPVSSectorExt::progress.at(e),
         4u);
    if (s32 n = RpPVSSectorExt::mapBytes.get(c, e))
        call(c, addr_of::_rpPVSSectorExtStreamWrite, addr_of::RwStreamWrite, stream, RpPVSSectorExt::map.get(c, e),
             (u32)n);
    ret(c, stream);
}

GAME_FUNC(_rpPVSSectorExtStreamGetSize, 0x185410, 44) {
    enter(c, 0x185410);
    u32 e = pvs_sector_ext(c, arg(c, 0));
    // A sector that was never given an index has nothing worth storing.
    if (RpPVSSectorExt::index.get(c, e) == -1) return ret(c, 0);
    // The 12 bytes are the three words before the map. In a world of 20 sectors a map takes 3
    // bytes, so the size is 15.
    ret(c, RpPVSSectorExt::mapBytes.get(c, e) + 12);
}

// Drops all visibility data of a world but leaves the world itself in place. Besides direct use,
// _rpPVSSectorConstructCallBack calls it when construction is aborted. The hook goes first, so
// that rendering no longer consults the maps about to be freed.
GAME_FUNC(RpPVSDestroy, 0x184A80, 184) {
    enter(c, 0x184A80);
    u32 world = arg(c, 0);
    call(c, addr_of::RpPVSDestroy, addr_of::RpPVSUnhook, world);
    u32 w = pvs_world_ext(c, world);
    free_poly_list(c, addr_of::RpPVSDestroy, w);
    // Once pvsData is 0, a second call skips the sector pass and RpPVSHook refuses to install the
    // culling callback.
    if (RpPVSWorldExt::pvsData.get(c, w) != 0) {
        call(c, addr_of::RpPVSDestroy, addr_of::RpWorldForAllWorldSectors, world,
             addr_of::_rpPVSSectorFreeVisMapCallBack, 0u);
        RpPVSWorldExt::pvsData.set(c, w, 0);
    }
    PG::world.set(c, 0);
    ret(c, world);
}

// A failed allocation leaves the sector without a map (count 0) and its
// index unchanged, and hands out no index.
GAME_FUNC(_rpPVSSectorAllocVisMapCallBack, 0x185170, 168) {
    enter(c, 0x185170);
    u32 sector = arg(c, 0);
    u32 e = pvs_sector_ext(c, sector);
    // A sector that already has a map keeps it and its index, so running the pass again only fills
    // in sectors without one.
    if (RpPVSSectorExt::mapBytes.get(c, e) != 0) return ret(c, sector);
    // The callback gets no world argument, so PG::world must already name the world being
    // traversed.
    u32 w = pvs_world_ext(c, PG::world.get(c));
    // One bit per sector, rounded up to whole bytes: 8 sectors give (8 + 7) >> 3 = 1 byte, 9
    // sectors give 2.
    s32 bytes = (RpPVSWorldExt::numSectors.get(c, w) + 7) >> 3;
    u32 map = bytes > 0 ? pvs_alloc(c, addr_of::_rpPVSSectorAllocVisMapCallBack, (u32)bytes) : 0;
    if (!map) {
        RpPVSSectorExt::map.set(c, e, 0);
        RpPVSSectorExt::mapBytes.set(c, e, 0);
        return ret(c, sector);
    }
    // Indices are handed out in traversal order. _rpPVSFindViewSectorCallBack counts sectors in a
    // traversal of the same world, and RpPVSGeneric compares that count with this index.
    RpPVSSectorExt::index.set(c, e, RpPVSWorldExt::nextIndex.get(c, w));
    RpPVSSectorExt::mapBytes.set(c, e, bytes);
    RpPVSSectorExt::map.set(c, e, map);
    // All bits start at 0, so each sector begins as not visible from here until sampling or a
    // manual edit sets its bit.
    for (s32 i = 0; i < bytes; i++) st<u8>(c, map + (u32)i, 0);
    RpPVSWorldExt::nextIndex.set(c, w, RpPVSWorldExt::nextIndex.get(c, w) + 1);
    ret(c, sector);
}

// data: {construction callback, its data, failure flag}; the flag is set
// when the callback fails, so that the entry point knows of the abort.
GAME_FUNC(_rpPVSSectorConstructCallBack, 0x185218, 96) {
    enter(c, 0x185218);
    u32 sector = arg(c, 0), data = arg(c, 1);
    u32 e = pvs_sector_ext(c, sector);
    // The callback receives the sector, the address of its box (sup, then inf) and the caller's
    // data. It must return the sector itself to go on; RpPVSGeneric returns 0 when the progress
    // callback asks to stop.
    u32 r = call<u32>(c, addr_of::_rpPVSSectorConstructCallBack, ld<u32>(c, data), sector, RpPVSSectorExt::boxSup.at(e),
                      ld<u32>(c, data + 4));
    if (r != sector) {
        st<s32>(c, data + 8, 1);
        // An abort discards the maps of the whole world, not just this sector's. RpPVSDestroy also
        // clears PG::world.
        call(c, addr_of::_rpPVSSectorConstructCallBack, addr_of::RpPVSDestroy, PG::world.get(c));
        // Returning 0 ends the traversal, so no further sector is constructed on the freed data.
        return ret(c, 0);
    }
    ret(c, sector);
}

// Returns the sector to its constructed state as far as the map goes. With the count at 0 it can
// be allocated again, and with progress at 0 sampling restarts from the first level.
GAME_FUNC(_rpPVSSectorFreeVisMapCallBack, 0x185278, 92) {
    enter(c, 0x185278);
    u32 sector = arg(c, 0);
    u32 e = pvs_sector_ext(c, sector);
    pvs_free(c, addr_of::_rpPVSSectorFreeVisMapCallBack, RpPVSSectorExt::map.get(c, e));
    RpPVSSectorExt::index.set(c, e, -1);
    RpPVSSectorExt::map.set(c, e, 0);
    RpPVSSectorExt::mapBytes.set(c, e, 0);
    RpPVSSectorExt::progress.set(c, e, 0);
    ret(c, sector);
}

// Stores 1 in the caller's word and returns 0 to end the query, because a single touching triangle
// already settles the question.
GAME_FUNC(_rpPVSIntersectionHitCallBack, 0x185088, 16) {
    enter(c, 0x185088);
    st<s32>(c, arg(c, 3), 1);
    ret(c, 0);
}

GAME_FUNC(_rpPVSCountSectorCallBack, 0x185C70, 92) {
    enter(c, 0x185C70);
    u32 sector = arg(c, 0), counter = arg(c, 1);
    if (sector && counter) {
        st<s32>(c, counter, ld<s32>(c, counter) + 1);
        return ret(c, sector);
    }
    pvs_error(c, addr_of::_rpPVSCountSectorCallBack, 0x80000016u);
    ret(c, 0);
}

// Counts sectors by a full traversal, with the counter in a guest frame because the callback takes
// a guest address. A null world raises an error and gives -1.
GAME_FUNC(_rpPVSWorldGetNumWorldSectors, 0x185C10, 92) {
    enter(c, 0x185C10);
    u32 world = arg(c, 0);
    if (!world) {
        pvs_error(c, addr_of::_rpPVSWorldGetNumWorldSectors, 0x80000016u);
        return ret(c, -1);
    }
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(0), 0);
    call(c, addr_of::_rpPVSWorldGetNumWorldSectors, addr_of::RpWorldForAllWorldSectors, world,
         addr_of::_rpPVSCountSectorCallBack, f.addr(0));
    ret(c, ld<s32>(c, f.addr(0)));
}

// Walks the sector tree recursively, handing each child its share of the parent's box. At a leaf
// it stores that share as the sector's box, copies the sector's own bounding box beside it, and
// computes the diagonal that RpPVSSamplePOV scales into a search radius.
GAME_FUNC(_rpPVSSetSectorBoxes, 0x181460, 384) {
    enter(c, 0x181460);
    u32 s = arg(c, 0), box = arg(c, 1);
    // A negative type marks a leaf. For a plane sector the type is the byte offset of the split
    // axis inside a vector: 0, 4 or 8.
    if (RpWorldSector::type.get(c, s) < 0) {
        u32 e = pvs_sector_ext(c, s);
        // The 24 bytes are six floats, sup then inf, copied as raw words so that no float
        // conversion touches them.
        for (u32 i = 0; i < 24; i += 4) {
            st<u32>(c, RpPVSSectorExt::boxSup.at(e) + i, ld<u32>(c, box + i));
            st<u32>(c, RpPVSSectorExt::bbSup.at(e) + i, ld<u32>(c, s + 72 + i));
        }
        PV d = pv_sub(pv_ld(c, RpPVSSectorExt::boxSup.at(e)), pv_ld(c, RpPVSSectorExt::boxInf.at(e)));
        RpPVSSectorExt::diagonal.set(c, e, pv_length(c, addr_of::_rpPVSSetSectorBoxes, d));
        return ret(c, s);
    }
    s32 a = RpWorldSector::type.get(c, s);
    float v = RpPlaneSector::value.get(c, s);
    GuestFrame f(c, 48);
    u32 L = f.addr(0), U = f.addr(24);
    // Both children start with the full parent box, and then only one bound of each is replaced.
    for (u32 i = 0; i < 24; i += 4) {
        st<u32>(c, L + i, ld<u32>(c, box + i));
        st<u32>(c, U + i, ld<u32>(c, box + i));
    }
    // With a = 4, value 6 and a parent reaching from y = 0 to 10, the left child gets 0 to 6 and
    // the right child 6 to 10. Another type value would write to the wrong place, so it leaves
    // both boxes whole.
    if (a == 0 || a == 4 || a == 8) {
        st<float>(c, L + (u32)a, v);       // the lower child's sup
        st<float>(c, U + 12 + (u32)a, v);  // the upper child's inf
    }
    call(c, addr_of::_rpPVSSetSectorBoxes, _rpPVSSetSectorBoxes, RpPlaneSector::leftSubTree.get(c, s), L);
    call(c, addr_of::_rpPVSSetSectorBoxes, _rpPVSSetSectorBoxes, RpPlaneSector::rightSubTree.get(c, s), U);
    ret(c, s);
}

// Gives each axis an offset that RpPVSGeneric adds to the sampling level, so that short axes get
// fewer grid points and the spacing stays roughly even in all directions.
GAME_FUNC(_rpPVSSectorGridCallBack, 0x1815E0, 396) {
    enter(c, 0x1815E0);
    u32 sector = arg(c, 0);
    u32 e = pvs_sector_ext(c, sector);
    PV s = pv_ld(c, RpPVSSectorExt::boxSup.at(e)), i = pv_ld(c, RpPVSSectorExt::boxInf.at(e));
    // The centre is the point towards or away from which RpPVSGeneric scales its sample positions.
    RpPVSSectorExt::centre.set(c, e, 0, fpu_mul(fpu_add(s.x, i.x), 0.5f));
    RpPVSSectorExt::centre.set(c, e, 1, fpu_mul(fpu_add(s.y, i.y), 0.5f));
    RpPVSSectorExt::centre.set(c, e, 2, fpu_mul(fpu_add(s.z, i.z), 0.5f));
    float ext[3] = {fpu_sub(s.x, i.x), fpu_sub(s.y, i.y), fpu_sub(s.z, i.z)};
    float m = ext[1];
    if (ext[0] > m) m = ext[0];
    if (ext[2] > m) m = ext[2];
    // Dividing by the logarithm of 2 turns the natural logarithms below into base 2.
    float log2 = call<float>(c, addr_of::_rpPVSSectorGridCallBack, libc::logf, 2.0f);
    for (u32 k = 0; k < 3; k++) {
        float r = fpu_div(ext[k], m);
        float l = call<float>(c, addr_of::_rpPVSSectorGridCallBack, libc::logf, fpu_div(1.0f, r));
        // The longest axis gets 0 and shorter ones a negative number. For extents 10, 10 and 2 the
        // last ratio is 0.2, log2(5) is about 2.32, and the offset becomes -2, a quarter of the
        // points.
        RpPVSSectorExt::gridOffset.set(c, e, k, sub32(0, fpu_cvt_w(fpu_div(l, log2))));
    }
    ret(c, sector);
}
