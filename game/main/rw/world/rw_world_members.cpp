// Atomics, lights, clumps and cameras joining and leaving a world, the
// camera's world callbacks and its list of sectors in the frustum.
#include "game/main/rw/world/rpworld.h"

using CE = rpCameraWorldExt;

namespace {

// Shared by adding and removing. The world field is the membership test, so a light with 0 there
// returns before its link is touched. Otherwise the light loses its world, its ties and its list
// link, in that order; `from` is only handed on to the tie cleanup.
void remove_light(EeCtx* c, u32 from, u32 light) {
    u32 ext = rpw_light_ext(c, light);
    // A light in no world is in no list: nothing to unlink.
    if (rpLightWorldExt::world.get(c, ext) == 0) return;
    rpLightWorldExt::world.set(c, ext, 0);
    rpw_light_destroy_ties(c, from, light);
    rpw_unlink(c, light + RpLight::inWorldLink);
}
}  // namespace

// An atomic joins no list of the world: membership is just the pointer in its extension. A frame,
// if it has one, is told to update its objects, so the atomic gets synced again. An earlier world
// is overwritten without being left first, unlike with lights and clumps.
GAME_FUNC(RpWorldAddAtomic, 0x19FD00, SIZE_UNKNOWN) {
    enter(c, 0x19FD00);
    u32 world = arg(c, 0), atomic = arg(c, 1);
    if (u32 frame = RpAtomic::frame.get(c, atomic)) call(c, addr_of::RpWorldAddAtomic, RwFrameUpdateObjects, frame);
    rpAtomicWorldExt::world.set(c, rpw_atomic_ext(c, atomic), world);
    ret(c, world);
}

// Does not check that the atomic is in `world`; the callback used for clumps tests that before
// calling. The cached resource entry and the ties go before the world pointer is cleared, and the
// world argument comes back unchanged.
GAME_FUNC(RpWorldRemoveAtomic, 0x19FC18, SIZE_UNKNOWN) {
    enter(c, 0x19FC18);
    u32 world = arg(c, 0), atomic = arg(c, 1);
    if (u32 entry = RpAtomic::repEntry.get(c, atomic))
        call(c, addr_of::RpWorldRemoveAtomic, RwResourcesFreeResEntry, entry);
    rpw_tie_destroy_atomic_ties(c, addr_of::RpWorldRemoveAtomic, atomic);
    rpAtomicWorldExt::world.set(c, rpw_atomic_ext(c, atomic), 0);
    ret(c, world);
}

GAME_FUNC(RpAtomicGetWorld, 0x19FD48, SIZE_UNKNOWN) {
    enter(c, 0x19FD48);
    ret(c, rpAtomicWorldExt::world.get(c, rpw_atomic_ext(c, arg(c, 0))));
}

GAME_FUNC(RpWorldAddLight, 0x19FF38, SIZE_UNKNOWN) {
    enter(c, 0x19FF38);
    u32 world = arg(c, 0), light = arg(c, 1);
    // A light still listed in a world leaves it first: linking it twice
    // would break both lists.
    remove_light(c, addr_of::RpWorldAddLight, light);
    rpLightWorldExt::world.set(c, rpw_light_ext(c, light), world);
    // The directional list is the default. Only a subtype with bit 0x80 set goes to the local
    // list: 0x81 is local, 0x02 stays here. Local lights also need their frame updated, since
    // their position matters; a light without a frame is still linked.
    u32 head = world + RpWorld::directionalLightList;
    if (RpLight::subType.get(c, light) & 0x80) {
        if (u32 frame = RpLight::frame.get(c, light)) call(c, addr_of::RpWorldAddLight, RwFrameUpdateObjects, frame);
        head = world + RpWorld::localLightList;
    }
    rpw_link_front(c, head, light + RpLight::inWorldLink);
    ret(c, world);
}

// The light's own record decides what happens, and the world argument is only returned. For a
// light in no world this changes nothing and still returns the world.
GAME_FUNC(RpWorldRemoveLight, 0x19FFD8, SIZE_UNKNOWN) {
    enter(c, 0x19FFD8);
    remove_light(c, addr_of::RpWorldRemoveLight, arg(c, 1));
    ret(c, arg(c, 0));
}

GAME_FUNC(RpLightGetWorld, 0x1A00B0, SIZE_UNKNOWN) {
    enter(c, 0x1A00B0);
    ret(c, rpLightWorldExt::world.get(c, rpw_light_ext(c, arg(c, 0))));
}

// ---- Clumps and cameras -------------------------------------------------------------------

GAME_FUNC(RpWorldAddClump, 0x19FD58, SIZE_UNKNOWN) {
    enter(c, 0x19FD58);
    u32 world = arg(c, 0), clump = arg(c, 1);
    u32 ext = rpw_clump_ext(c, clump);
    // A clump still in a world leaves it first, so its link is never
    // inserted twice.
    if (u32 old = rpClumpWorldExt::world.get(c, ext)) call(c, addr_of::RpWorldAddClump, RpWorldRemoveClump, old, clump);
    // The clump is linked, stamped with its world and counted before its members are added, so the
    // member callbacks run with the clump already in the world.
    rpw_link_front(c, world + RpWorld::clumpList, clump + RpClump::inWorldLink);
    rpClumpWorldExt::world.set(c, ext, world);
    RpWorld::numClumpsInWorld.set(c, world, add32(RpWorld::numClumpsInWorld.get(c, world), 1));
    // Each member is added one by one, with the world passed as the callback's data argument.
    call(c, addr_of::RpWorldAddClump, RpClumpForAllAtomics, clump, addr_of::_rpWorldAddAtomicCallBack, world);
    call(c, addr_of::RpWorldAddClump, RpClumpForAllLights, clump, addr_of::_rpWorldAddLightCallBack, world);
    call(c, addr_of::RpWorldAddClump, RpClumpForAllCameras, clump, addr_of::_rpWorldAddCameraCallBack, world);
    if (u32 frame = RpClump::frame.get(c, clump)) {
        // The matrix is optimized with a null tolerance before the frame is queued for update, so
        // the later sync works from the refreshed matrix flags.
        call(c, addr_of::RpWorldAddClump, addr_of::RwMatrixOptimize, frame + RwFrame::modelling, 0u);
        call(c, addr_of::RpWorldAddClump, RwFrameUpdateObjects, frame);
    }
    // The clump starts with the current walk counter as its stamp, the same value its extension
    // constructor gives it.
    rpClumpWorldExt::frustumWalkStamp.set(c, ext, rpWorldObjGlobals::frustumWalkCounter.get(c, rpw_obj_globals(c)));
    ret(c, world);
}

// Takes the clump out of the list and count of the world it records, then removes its members.
// Pass that same world as the argument, because the member callbacks compare against the argument
// and not against the recorded world.
GAME_FUNC(RpWorldRemoveClump, 0x19FE40, SIZE_UNKNOWN) {
    enter(c, 0x19FE40);
    u32 world = arg(c, 0), clump = arg(c, 1);
    u32 ext = rpw_clump_ext(c, clump);
    u32 own = rpClumpWorldExt::world.get(c, ext);
    // A clump in no world sets error 4 and returns 0, before the count or the links are touched.
    if (own == 0) {
        rpw_error(c, addr_of::RpWorldRemoveClump, 4);
        return ret(c, 0u);
    }
    RpWorld::numClumpsInWorld.set(c, own, sub32(RpWorld::numClumpsInWorld.get(c, own), 1));
    u32 link = clump + RpClump::inWorldLink;
    // If the world's current clump link is the one going away, it moves on to the next link, held
    // in the link's first word. This is read before unlinking, so a walk using that field does not
    // continue from a removed clump.
    if (RpWorld::currentClumpLink.get(c, own) == link) RpWorld::currentClumpLink.set(c, own, ld<u32>(c, link));
    rpw_unlink(c, link);
    call(c, addr_of::RpWorldRemoveClump, RpClumpForAllAtomics, clump, addr_of::_rpWorldRemoveAtomicCallBack, world);
    call(c, addr_of::RpWorldRemoveClump, RpClumpForAllLights, clump, addr_of::_rpWorldRemoveLightCallBack, world);
    call(c, addr_of::RpWorldRemoveClump, RpClumpForAllCameras, clump, addr_of::_rpWorldRemoveCameraCallBack, world);
    rpClumpWorldExt::world.set(c, ext, 0);
    ret(c, world);
}

GAME_FUNC(RpClumpGetWorld, 0x19FF28, SIZE_UNKNOWN) {
    enter(c, 0x19FF28);
    ret(c, rpClumpWorldExt::world.get(c, rpw_clump_ext(c, arg(c, 0))));
}

// Like atomics, a camera is in no list; only the pointer in its extension says which world it
// belongs to. The frame update leads to a later sync, which builds the sector list for that world.
GAME_FUNC(RpWorldAddCamera, 0x19FBC0, SIZE_UNKNOWN) {
    enter(c, 0x19FBC0);
    u32 world = arg(c, 0), cam = arg(c, 1);
    if (u32 frame = RwObject::parent.get(c, cam)) call(c, addr_of::RpWorldAddCamera, RwFrameUpdateObjects, frame);
    CE::world.set(c, rpw_camera_ext(c, cam), world);
    ret(c, world);
}

GAME_FUNC(RpWorldRemoveCamera, 0x19FB98, SIZE_UNKNOWN) {
    enter(c, 0x19FB98);
    u32 world = arg(c, 0), cam = arg(c, 1);
    u32 ext = rpw_camera_ext(c, cam);
    // A camera in no world returns 0; success returns the world argument.
    if (CE::world.get(c, ext) == 0) return ret(c, 0u);
    // Only the count is cleared. The sector array and its capacity stay with the camera for reuse
    // until the extension destructor frees the array.
    CE::numFrustumSectors.set(c, ext, 0);
    CE::world.set(c, ext, 0);
    ret(c, world);
}

GAME_FUNC(RwCameraGetWorld, 0x19FC08, SIZE_UNKNOWN) {
    enter(c, 0x19FC08);
    ret(c, CE::world.get(c, rpw_camera_ext(c, arg(c, 0))));
}

// The clump iterators pass the object first and the data second, while the world functions take
// the world first, hence the swapped arguments. Returning the object, which is not null, keeps the
// iteration going. The light and camera callbacks follow the same pattern.
GAME_FUNC(_rpWorldAddAtomicCallBack, 0x1A0EA8, SIZE_UNKNOWN) {
    enter(c, 0x1A0EA8);
    call(c, addr_of::_rpWorldAddAtomicCallBack, RpWorldAddAtomic, arg(c, 1), arg(c, 0));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpWorldRemoveAtomicCallBack, 0x1A0ED8, SIZE_UNKNOWN) {
    enter(c, 0x1A0ED8);
    u32 a = arg(c, 0), world = arg(c, 1);
    // An atomic that was moved to another world, or already removed, keeps its state when its
    // clump leaves this one.
    if (rpAtomicWorldExt::world.get(c, rpw_atomic_ext(c, a)) == world)
        call(c, addr_of::_rpWorldRemoveAtomicCallBack, RpWorldRemoveAtomic, world, a);
    ret(c, a);
}
GAME_FUNC(_rpWorldAddLightCallBack, 0x1A0F20, SIZE_UNKNOWN) {
    enter(c, 0x1A0F20);
    call(c, addr_of::_rpWorldAddLightCallBack, RpWorldAddLight, arg(c, 1), arg(c, 0));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpWorldRemoveLightCallBack, 0x1A0F50, SIZE_UNKNOWN) {
    enter(c, 0x1A0F50);
    u32 l = arg(c, 0), world = arg(c, 1);
    // Without this test a light of the clump that sits in a different world would be unlinked from
    // there, since removal follows the light's own record.
    if (rpLightWorldExt::world.get(c, rpw_light_ext(c, l)) == world)
        call(c, addr_of::_rpWorldRemoveLightCallBack, RpWorldRemoveLight, world, l);
    ret(c, l);
}
GAME_FUNC(_rpWorldAddCameraCallBack, 0x1A0F98, SIZE_UNKNOWN) {
    enter(c, 0x1A0F98);
    call(c, addr_of::_rpWorldAddCameraCallBack, RpWorldAddCamera, arg(c, 1), arg(c, 0));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpWorldRemoveCameraCallBack, 0x1A0FC8, SIZE_UNKNOWN) {
    enter(c, 0x1A0FC8);
    u32 cam = arg(c, 0), world = arg(c, 1);
    if (CE::world.get(c, rpw_camera_ext(c, cam)) == world)
        call(c, addr_of::_rpWorldRemoveCameraCallBack, RpWorldRemoveCamera, world, cam);
    ret(c, cam);
}

// Installed in place of the camera's own sync, which is kept in the extension and still does the
// basic work.
GAME_FUNC(_rpCameraWorldSync, 0x1A12D0, SIZE_UNKNOWN) {
    enter(c, 0x1A12D0);
    u32 cam = arg(c, 0);
    u32 ext = rpw_camera_ext(c, cam);
    // The saved sync runs first, because the sector walk below reads the camera's frustum planes
    // and box. If it returns 0, the world steps are skipped and 0 is passed on.
    if (call<u32>(c, addr_of::_rpCameraWorldSync, CE::savedSync.get(c, ext), cam) == 0) return ret(c, 0u);
    if (u32 world = CE::world.get(c, ext)) {
        call(c, addr_of::_rpCameraWorldSync, _rpCameraBuildFrustumSectors, world, cam);
        // The last argument is 1 only for render order 1; other orders, including 2, pass 0.
        call(c, addr_of::_rpCameraWorldSync, rwStdFn.get(c, 22), 0u, 0u,
             RpWorld::renderOrder.get(c, world) == 1 ? 1u : 0u);
    }
    ret(c, cam);
}

GAME_FUNC(_rpCameraWorldBeginUpdate, 0x1A1258, SIZE_UNKNOWN) {
    enter(c, 0x1A1258);
    u32 cam = arg(c, 0);
    u32 ext = rpw_camera_ext(c, cam);
    // The frame number is 16 bits wide and wraps from 65535 to 0. It and the current world are set
    // before the saved begin function runs, so that function already sees both.
    rwRenderFrame.set(c, (u16)(rwRenderFrame.get(c) + 1));
    rwCurrentWorld.set(c, CE::world.get(c, ext));
    ret(c, call<u32>(c, addr_of::_rpCameraWorldBeginUpdate, CE::savedBeginUpdate.get(c, ext), cam));
}

GAME_FUNC(_rpCameraWorldEndUpdate, 0x1A1298, SIZE_UNKNOWN) {
    enter(c, 0x1A1298);
    u32 cam = arg(c, 0);
    // The current world is cleared before the saved end function is called, so that function runs
    // with no current world.
    rwCurrentWorld.set(c, 0);
    ret(c, call<u32>(c, addr_of::_rpCameraWorldEndUpdate, CE::savedEndUpdate.get(c, rpw_camera_ext(c, cam)), cam));
}

// Walks the world's sector tree without recursion and writes the sectors that meet the camera's
// frustum into the camera's array, ordered nearest or farthest first at each split. It starts from
// the root of the camera's recorded world but reads the render order from the argument, so both
// must be the same world, as they are when the sync calls it.
GAME_FUNC(_rpCameraBuildFrustumSectors, 0x19F328, SIZE_UNKNOWN) {
    enter(c, 0x19F328);
    u32 world = arg(c, 0), cam = arg(c, 1);
    u32 ext = rpw_camera_ext(c, cam);
    u32 ltm = call<u32>(c, addr_of::_rpCameraBuildFrustumSectors, RwFrameGetLTM, RwObject::parent.get(c, cam));
    float P[3], MAX[3], MIN[3];
    for (u32 i = 0; i < 3; i++) {
        // Offset 48 is the fourth 16-byte row of the matrix, the camera's position. The frustum
        // box holds its maximum corner first and its minimum 12 bytes later.
        P[i] = ld<float>(c, ltm + 48 + 4 * i);
        MAX[i] = ld<float>(c, cam + RwCamera::frustumBox + 4 * i);
        MIN[i] = ld<float>(c, cam + RwCamera::frustumBox + 12 + 4 * i);
    }
    bool far_first = RpWorld::renderOrder.get(c, world) == 2;
    s32 count = 0;
    GuestFrame f(c, 4 * RP_WALK_STACK_WORDS);
    u32 base = f.addr(), top = 0;
    u32 node = RpWorld::rootSector.get(c, CE::world.get(c, ext));
    auto append = [&](u32 sector) {
        s32 space = CE::frustumSectorSpace.get(c, ext);
        if (count >= space) {
            // Capacity grows by 50 entries of 4 bytes: the first block is 200 bytes, the next 400.
            // The new pointer and capacity are stored only on success, so after a failure the old
            // array and the entries in it remain usable.
            u32 size = 4 * (u32)(space + 50);
            u32 arr = CE::frustumSectors.get(c, ext);
            u32 grown = arr == 0 ? rpw_alloc(c, addr_of::_rpCameraBuildFrustumSectors, size, 0x1030507)
                                 : call<u32>(c, addr_of::_rpCameraBuildFrustumSectors, rwReallocFn.get(c), arr, size,
                                             0x1030507u);
            if (grown == 0) {
                rpw_error(c, addr_of::_rpCameraBuildFrustumSectors, 0x80000013u, size);
                return false;
            }
            CE::frustumSectors.set(c, ext, grown);
            CE::frustumSectorSpace.set(c, ext, space + 50);
        }
        st<u32>(c, CE::frustumSectors.get(c, ext) + 4 * (u32)count, sector);
        count++;
        return true;
    };
    for (;;) {
        s32 type = RpWorldSector::type.get(c, node);
        bool pop = false;
        // A negative type marks a leaf sector. It is kept unless one of the six planes has the
        // tested corner of its box in front.
        if (type < 0) {
            bool inside = true;
            for (u32 i = 0; i < 6 && inside; i++) {
                u32 pl = cam + RwCamera::frustumPlanes + 20 * i;
                float d = 0.0f;
                for (u32 k = 0; k < 3; k++) {
                    // A plane takes 20 bytes: normal, distance at 12, then a selector byte per
                    // axis from 16. Each byte picks which box corner supplies that coordinate.
                    // Selectors 1, 0, 1 read node + 84, node + 76 and node + 92.
                    u32 corner = node + ((u32)ld<u8>(c, pl + 16 + k) ? 84u : 72u) + 4 * k;
                    float term = fpu_mul(ld<float>(c, corner), ld<float>(c, pl + 4 * k));
                    d = k == 0 ? term : fpu_add(d, term);
                }
                d = fpu_sub(d, ld<float>(c, pl + 12));
                // As a signed integer, a float's bits exceed 0 only when the sign is clear and the
                // value is not zero. A corner exactly on the plane therefore still counts as
                // inside.
                if ((s32)float_bits(d) > 0) inside = false;
            }
            // A failed append ends the whole walk; the sectors gathered so far are still counted
            // below.
            if (inside && !append(node)) break;
            pop = true;
        } else if (type != 0 && type != 4 && type != 8) {
            pop = true;
        } else {
            // Plane types 0, 4 and 8 are byte offsets of x, y and z, so dividing by 4 gives the
            // axis index.
            u32 k = (u32)type / 4;
            float dl = fpu_sub(MIN[k], RpPlaneSector::leftValue.get(c, node));
            float dr = fpu_sub(RpPlaneSector::rightValue.get(c, node), MAX[k]);
            u32 left = RpPlaneSector::leftSubTree.get(c, node), right = RpPlaneSector::rightSubTree.get(c, node);
            // A clear sign bit means the frustum box starts at or past the end of the left side,
            // so only the right is walked. With a minimum of 10 and a left value of 8 the
            // difference is 2: go right. The second test mirrors this for the right side.
            if (!(float_bits(dl) & 0x80000000u)) {
                node = right;
            } else if (!(float_bits(dr) & 0x80000000u)) {
                node = left;
            } else {
                // Both sides are needed. With a box from 5 to 9, left value 8 and right value 7,
                // the differences are -3 and -2. The camera's position against the split value
                // tells which side is nearer; one side is walked now and the other waits on the
                // stack.
                bool left_near = P[k] <= RpPlaneSector::value.get(c, node);
                u32 nearer = left_near ? left : right, farther = left_near ? right : left;
                u32 push = far_first ? nearer : farther;
                node = far_first ? farther : nearer;
                // Entries use indexes from 1 up, since a top of 0 means empty. The bound keeps the
                // highest index at RP_WALK_STACK_WORDS - 1, inside the reserved frame.
                if (top + 1 < RP_WALK_STACK_WORDS) {
                    top++;
                    st<u32>(c, base + 4 * top, push);
                }
            }
        }
        if (pop) {
            // After a leaf or an unknown type, the walk resumes at the side pushed last, which
            // finishes one subtree before its sibling's and keeps the list in order.
            if (top == 0) break;
            node = ld<u32>(c, base + 4 * top);
            top--;
        }
        preempt(c);
    }
    CE::numFrustumSectors.set(c, ext, count);
    ret(c, world);
}
