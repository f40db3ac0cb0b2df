// The two entry points of visibility-set construction: every sector of a
// world, or one sector, through a construction callback.
#include "game/main/rw/pvs/rppvs.h"


namespace {
constexpr Global<float> constructRound{0x3C8B50}, constructSectorRound{0x3C8B54};

// Steps shared by both entry points up to the sector callbacks; gives
// whether this construction built the collision data.
bool construct_setup(EeCtx* c, u32 at, u32 world, u32 cb, u32 data, float K) {
    u32 w = pvs_world_ext(c, world);
    PG::world.set(c, world);
    RpPVSWorldExt::numSectors.set(c, w, 0);
    PG::viewSectorIndex.set(c, -1);
    PG::sampleCount.set(c, 0);
    // With no data pointer the density from before stays in force.
    if (data) PG::density.set(c, ld<float>(c, data));
    RpPVSWorldExt::nextIndex.set(c, w, 0);
    // n is the number of samples along one axis: the steps that fit in a unit length, plus one for
    // the far end, plus the rounding term. If K were 0, a density of 0.25 would give n = 4 + 1 = 5
    // and 5 * 5 * 5 = 125 samples per sector.
    s32 n = fpu_cvt_w(fpu_add(fpu_add(fpu_div(1.0f, PG::density.get(c)), 1.0f), K));
    RpPVSWorldExt::samplesPerSector.set(c, w, mul32(mul32(n, n), n));
    pvs_prepare_world(c, at, world);
    call(c, at, addr_of::RpWorldForAllWorldSectors, world, addr_of::_rpPVSSectorAllocVisMapCallBack, 0u);
    bool built = false;
    // Collision data is built just when detection is on, a construction callback was given and the
    // world has none yet. The result tells the caller to destroy it afterwards, so data the
    // application had built itself is left alone.
    if (PG::collisionDetection.get(c) != 0 && cb != 0) {
        if (!call<s32>(c, at, addr_of::RpCollisionWorldQueryData, world)) {
            call(c, at, addr_of::RpCollisionWorldBuildData, world, 0u);
            built = true;
        }
    }
    // The flag lets the polygon list be built once and reused by later constructions. The sector
    // callback appends to the existing list, so running it again would enter the same triangles
    // twice.
    if (cb && RpPVSWorldExt::polyListFlag.get(c, w) == 0) {
        GuestFrame f(c, 4);
        st<s32>(c, f.addr(0), 0);
        call(c, at, addr_of::RpWorldForAllWorldSectors, world, addr_of::_rpPVSSectorCreatePolygonsCallBack, f.addr(0));
        RpPVSWorldExt::polyListFlag.set(c, w, 1);
    }
    return built;
}

void progress(EeCtx* c, u32 at, u32 w, s32 msg, float v) {
    if (u32 cb = RpPVSWorldExt::progressCallBack.get(c, w)) call(c, at, cb, msg, v);
}
}  // namespace

GAME_FUNC(RpPVSConstruct, 0x183F50, 612) {
    enter(c, 0x183F50);
    u32 world = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 w = pvs_world_ext(c, world);
    bool built = construct_setup(c, addr_of::RpPVSConstruct, world, cb, data, constructRound.get(c));
    bool failed = false;
    if (cb) {
        progress(c, addr_of::RpPVSConstruct, w, 20, 0.0f);
        // The sector callback gets one pointer to three words: the construction callback, its data
        // and a failure word that starts at 0 and is read back after the walk.
        GuestFrame f(c, 12);
        st<u32>(c, f.addr(0), cb);
        st<u32>(c, f.addr(4), data);
        st<s32>(c, f.addr(8), 0);
        call(c, addr_of::RpPVSConstruct, addr_of::RpWorldForAllWorldSectors, world,
             addr_of::_rpPVSSectorConstructCallBack, f.addr(0));
        failed = ld<s32>(c, f.addr(8)) != 0;
        progress(c, addr_of::RpPVSConstruct, w, 22, 100.0f);
    }
    // Without a construction callback nothing can fail, so the world is marked here as well.
    if (!failed) RpPVSWorldExt::pvsData.set(c, w, 1);
    if (built) call(c, addr_of::RpPVSConstruct, addr_of::RpCollisionWorldDestroyData, world);
    ret(c, world);
}

// Does the setup for the whole world, then calls the construction callback directly for the one
// sector, with that sector's box and the data pointer.
GAME_FUNC(RpPVSConstructSector, 0x1841B8, 656) {
    enter(c, 0x1841B8);
    u32 world = arg(c, 0), sector = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    u32 w = pvs_world_ext(c, world);
    bool built = construct_setup(c, addr_of::RpPVSConstructSector, world, cb, data, constructSectorRound.get(c));
    bool failed = false;
    if (cb) {
        progress(c, addr_of::RpPVSConstructSector, w, 20, 0.0f);
        // Read before the callback runs, so the destroy below acts on this world even if the
        // callback changes the global.
        u32 current = PG::world.get(c);
        u32 r = call<u32>(c, addr_of::RpPVSConstructSector, cb, sector,
                          RpPVSSectorExt::boxSup.at(pvs_sector_ext(c, sector)), data);
        // The callback reports success by returning the sector it was given; another value, zero
        // included, discards the visibility data of the world.
        if (r != sector) {
            failed = true;
            call(c, addr_of::RpPVSConstructSector, addr_of::RpPVSDestroy, current);
        }
        progress(c, addr_of::RpPVSConstructSector, w, 22, 100.0f);
    }
    if (!failed) RpPVSWorldExt::pvsData.set(c, w, 1);
    if (built) call(c, addr_of::RpPVSConstructSector, addr_of::RpCollisionWorldDestroyData, world);
    ret(c, world);
}
