// Worlds: creating and destroying them, their sector trees, registration
// with the world module, bounding boxes, locking and instancing, rendering
// through the current camera, the world walks and the sector meshes.
#include "game/main/rw/world/rp_atomic_bodies.h"
#include "game/guest_memory.h"

using W = RpWorld;
using S = RpWorldSector;
using PS = RpPlaneSector;

namespace {

constexpr u32 WORLD_HINT = 0x3000B;

// Builds the mesh header of every atomic sector that has none; false when
// a build mesh or a header could not be made.
bool build_missing_meshes(EeCtx* c, u32 from, u32 world) {
    // The walk goes on while the lambda returns true, so the first failure ends it and becomes the
    // result. Sectors finished before that keep their headers, and another call takes up those
    // still without one.
    return rpw_for_each_atomic_sector(c, W::rootSector.get(c, world), [&](u32 sector) {
        if (S::mesh.get(c, sector)) return true;
        u32 bm = call<u32>(c, from, addr_of::_rpBuildMeshCreate, (u32)S::numTriangles.get(c, sector));
        if (bm == 0) return false;
        // A triangle's material number is relative to its sector's window into the world's list.
        // With a window base of 10, material 3 of the sector is entry 13 of the world.
        u32 window = W::materials.get(c, world) + 4u * S::matListWindowBase.get(c, sector);
        // The build mesh is given away here: it is destroyed during this call whether or not a
        // header results, so it must not be freed again.
        return call<u32>(c, from, _rpWorldSectorMakeMeshHeader, world, bm, sector, window) != 0;
    });
}

// Destroys the atomic ties and then the light ties of a sector. Both lists are circular with the
// head inside the sector, so the walk ends when it is back at the head's address.
void destroy_sector_ties(EeCtx* c, u32 from, u32 sector) {
    for (u32 head : {sector + S::tieList.off, sector + S::lightTieList.off}) {
        u32 destroy = head == sector + S::tieList.off ? addr_of::_rpTieDestroy : addr_of::_rpLightTieDestroy;
        u32 link = ld<u32>(c, head);
        while (link != head) {
            // Read before the tie is destroyed, since its link goes with it.
            u32 next = ld<u32>(c, link);
            call(c, from, destroy, link);
            link = next;
            preempt(c);
        }
    }
}

}  // namespace

// ---- Creation and destruction ------------------------------------------------------------

GAME_FUNC(RpWorldCreate, 0x19DA18, SIZE_UNKNOWN) {
    enter(c, 0x19DA18);
    u32 box = arg(c, 0);
    // The plugin registry gives the size, which covers the core structure and the space that
    // plugins have reserved behind it. The same value is passed to _rpWorldRegisterWorld as the
    // extent of the world's block.
    u32 wsize = (u32)RwPluginRegistry::currentSize.get(c, rpWorldRegistry);
    u32 world = rpw_alloc(c, addr_of::RpWorldCreate, wsize, WORLD_HINT);
    if (world == 0) {
        rpw_error(c, addr_of::RpWorldCreate, 0x80000013u, wsize);
        return ret(c, 0u);
    }
    W::type.set(c, world, 7);
    W::subType.set(c, world, 0);
    W::objFlags.set(c, world, 0);
    W::privateFlags.set(c, world, 0);
    W::parent.set(c, world, 0);
    call(c, addr_of::RpWorldCreate, addr_of::_rpMaterialListInitialize, world + W::matList);
    W::flags.set(c, world, 0);
    W::renderOrder.set(c, world, 2);
    u32 ssize = (u32)RwPluginRegistry::currentSize.get(c, rpWorldSectorRegistry);
    u32 sector = rpw_alloc(c, addr_of::RpWorldCreate, ssize, WORLD_HINT);
    if (sector == 0) {
        rpw_error(c, addr_of::RpWorldCreate, 0x80000013u, ssize);
        rpw_free(c, addr_of::RpWorldCreate, world);
        return ret(c, 0u);
    }
    // A negative type marks a leaf of the tree. Plane sectors have a type of 0 or more, which is
    // also the byte offset of the axis they split.
    S::type.set(c, sector, -1);
    S::triangles.set(c, sector, 0);
    S::vertices.set(c, sector, 0);
    S::normals.set(c, sector, 0);
    // Clears eight words at offsets 16 to 44. _rpWorldSectorDestroyRecurse frees each of them that
    // is not 0, so leftovers from the allocation would be taken for arrays.
    call(c, addr_of::RpWorldCreate, libc::memset, sector + 16, 0, 32);
    S::preLitLum.set(c, sector, 0);
    S::repEntry.set(c, sector, 0);
    rpw_list_init(c, sector + S::tieList.off);
    rpw_list_init(c, sector + S::lightTieList.off);
    copy_words(c, sector + S::boundingBox.off, box, 24);
    copy_words(c, sector + S::tightBoundingBox.off, box, 24);
    S::mesh.set(c, sector, 0);
    S::pipeline.set(c, sector, 0);
    S::matListWindowBase.set(c, sector, 0);
    S::numVertices.set(c, sector, 0);
    S::numTriangles.set(c, sector, 0);

    W::numTexCoordSets.set(c, world, 0);
    for (u32 i = 0; i < 3; i++) W::worldOrigin.set(c, world, i, 0.0f);
    W::rootSector.set(c, world, sector);
    copy_words(c, world + W::boundingBox.off, box, 24);
    W::numClumpsInWorld.set(c, world, 0);
    W::pipeline.set(c, world, 0);
    // The current link starts at the list head itself, which stands for no clump.
    W::currentClumpLink.set(c, world, world + W::clumpList);
    rpw_list_init(c, world + W::clumpList);
    rpw_list_init(c, world + W::localLightList);
    rpw_list_init(c, world + W::directionalLightList);
    W::renderCallBack.set(c, world, addr_of::_rpSectorDefaultRenderCallBack);
    // Comes after the private flags and the root sector are set, because RpWorldSectorGetWorld
    // reads both from the worlds it finds in the list. From here on it can find this world.
    call(c, addr_of::RpWorldCreate, _rpWorldRegisterWorld, world, wsize);

    // A constructor that fails has been undone by the registry: the object
    // is released without its destructors.
    if (call<u32>(c, addr_of::RpWorldCreate, _rwPluginRegistryInitObject, rpWorldRegistry, world) == 0) {
        call(c, addr_of::RpWorldCreate, _rpWorldUnregisterWorld, world);
        call(c, addr_of::RpWorldCreate, addr_of::_rpMaterialListDeinitialize, world + W::matList);
        rpw_free(c, addr_of::RpWorldCreate, sector);
        rpw_free(c, addr_of::RpWorldCreate, world);
        return ret(c, 0u);
    }
    if (call<u32>(c, addr_of::RpWorldCreate, _rwPluginRegistryInitObject, rpWorldSectorRegistry, sector) == 0) {
        // The world's own plugins are constructed by now, so RpWorldDestroy may run their
        // destructors. The sector's are not, so it is freed directly and the root cleared to keep
        // the teardown away from it.
        W::rootSector.set(c, world, 0);
        rpw_free(c, addr_of::RpWorldCreate, sector);
        call(c, addr_of::RpWorldCreate, RpWorldDestroy, world);
        return ret(c, 0u);
    }
    // The new sector has no triangles and receives the shared empty header, so its mesh field is
    // nonzero like that of other sectors in an unlocked world.
    if (!build_missing_meshes(c, addr_of::RpWorldCreate, world)) {
        call(c, addr_of::RpWorldCreate, RpWorldDestroy, world);
        return ret(c, 0u);
    }
    ret(c, world);
}

// Tears a world down for RpWorldDestroy and for callers whose world has not been through its
// plugin constructors; those pass constructed as false, which leaves out the destructors. The
// world leaves the registration list first, so a search cannot meet it half dismantled.
void rpw_world_destroy(EeCtx* c, u32 from, u32 world, bool constructed) {
    call(c, from, _rpWorldUnregisterWorld, world);
    u32 root = W::rootSector.get(c, world);
    if (root) {
        rpw_for_each_atomic_sector(c, root, [&](u32 sector) {
            if (u32 mesh = S::mesh.get(c, sector)) {
                call(c, from, addr_of::_rpMeshDestroy, mesh);
                // The field is cleared because the sector teardown below also destroys a mesh that
                // it finds there.
                S::mesh.set(c, sector, 0);
            }
            return true;
        });
    }
    call(c, from, addr_of::_rpMaterialListDeinitialize, world + W::matList);
    if (root) {
        // In a world made as a single allocation the sectors lie inside the world's own block.
        // They give up their outside resources here, and their memory goes with the world. Freeing
        // them one by one would hand addresses from the middle of a block to the allocator.
        if (W::privateFlags.get(c, world) & rpWORLDSINGLEMALLOC)
            call(c, from, _rpWorldSectorDeinstanceAll, root);
        else
            call(c, from, _rpWorldSectorDestroyRecurse, root);
    }
    if (constructed) call(c, from, _rwPluginRegistryDeInitObject, rpWorldRegistry, world);
    rpw_free(c, from, world);
}

GAME_FUNC(RpWorldDestroy, 0x19D7B0, SIZE_UNKNOWN) {
    enter(c, 0x19D7B0);
    rpw_world_destroy(c, addr_of::RpWorldDestroy, arg(c, 0), true);
    ret(c, 1u);
}

// Frees a subtree, children before their parent. Type -2 is a node with nothing to release but its
// own block, other negative types are atomic sectors, and the rest are plane sectors with two
// subtrees.
GAME_FUNC(_rpWorldSectorDestroyRecurse, 0x19D500, SIZE_UNKNOWN) {
    enter(c, 0x19D500);
    u32 sector = arg(c, 0);
    s32 type = S::type.get(c, sector);
    if (type == -2) return rpw_free(c, addr_of::_rpWorldSectorDestroyRecurse, sector);
    if (type < 0) {
        if (u32 entry = S::repEntry.get(c, sector))
            call(c, addr_of::_rpWorldSectorDestroyRecurse, RwResourcesFreeResEntry, entry);
        destroy_sector_ties(c, addr_of::_rpWorldSectorDestroyRecurse, sector);
        // The plugin destructors run while the sector's arrays and mesh still exist, so they can
        // look at them; the ties and the resource entry are already gone.
        call(c, addr_of::_rpWorldSectorDestroyRecurse, _rwPluginRegistryDeInitObject, rpWorldSectorRegistry, sector);
        // Offsets of the separately allocated arrays of a sector. A new array field has to be
        // added here, and must be 0 when unused, as the test below takes another value for an
        // allocation.
        for (u32 off : {8u, 12u, 48u, 4u, 16u, 20u, 24u, 28u, 32u, 36u, 40u, 44u}) {
            if (u32 a = ld<u32>(c, sector + off)) {
                rpw_free(c, addr_of::_rpWorldSectorDestroyRecurse, a);
                st<u32>(c, sector + off, 0);
            }
        }
        if (u32 mesh = S::mesh.get(c, sector)) {
            call(c, addr_of::_rpWorldSectorDestroyRecurse, addr_of::_rpMeshDestroy, mesh);
            S::mesh.set(c, sector, 0);
        }
        return rpw_free(c, addr_of::_rpWorldSectorDestroyRecurse, sector);
    }
    for (Field<u32> child : {PS::leftSubTree, PS::rightSubTree}) {
        if (u32 ch = child.get(c, sector)) {
            call(c, addr_of::_rpWorldSectorDestroyRecurse, _rpWorldSectorDestroyRecurse, ch);
            child.set(c, sector, 0);
        }
    }
    rpw_free(c, addr_of::_rpWorldSectorDestroyRecurse, sector);
}

// The counterpart of _rpWorldSectorDestroyRecurse for worlds made as one allocation. It follows
// the same steps for resource entry, ties, plugins and mesh, but frees neither the arrays nor the
// nodes.
GAME_FUNC(_rpWorldSectorDeinstanceAll, 0x19E118, SIZE_UNKNOWN) {
    enter(c, 0x19E118);
    u32 sector = arg(c, 0);
    s32 type = S::type.get(c, sector);
    if (type == -2) return;
    if (type < 0) {
        if (u32 entry = S::repEntry.get(c, sector))
            call(c, addr_of::_rpWorldSectorDeinstanceAll, RwResourcesFreeResEntry, entry);
        destroy_sector_ties(c, addr_of::_rpWorldSectorDeinstanceAll, sector);
        call(c, addr_of::_rpWorldSectorDeinstanceAll, _rwPluginRegistryDeInitObject, rpWorldSectorRegistry, sector);
        if (u32 mesh = S::mesh.get(c, sector)) {
            call(c, addr_of::_rpWorldSectorDeinstanceAll, addr_of::_rpMeshDestroy, mesh);
            S::mesh.set(c, sector, 0);
        }
        return;
    }
    if (u32 l = PS::leftSubTree.get(c, sector))
        call(c, addr_of::_rpWorldSectorDeinstanceAll, _rpWorldSectorDeinstanceAll, l);
    if (u32 r = PS::rightSubTree.get(c, sector))
        call(c, addr_of::_rpWorldSectorDeinstanceAll, _rpWorldSectorDeinstanceAll, r);
}

// Puts the world and the size of its block at the front of the module's list. Without a free list
// or a spare entry the world is left unlisted, and RpWorldSectorGetWorld then has no way to find
// it.
GAME_FUNC(_rpWorldRegisterWorld, 0x19E510, SIZE_UNKNOWN) {
    enter(c, 0x19E510);
    u32 world = arg(c, 0), size = arg(c, 1);
    u32 g = rpw_world_globals(c);
    u32 list = rpWorldModuleGlobals::regFreeList.get(c, g);
    if (list == 0) return;
    u32 entry = rpw_fl_alloc(c, addr_of::_rpWorldRegisterWorld, list, 0x40507);
    if (entry == 0) return;
    rpWorldRegEntry::world.set(c, entry, world);
    rpWorldRegEntry::size.set(c, entry, size);
    rpw_link_front(c, g + rpWorldModuleGlobals::regList, entry + rpWorldRegEntry::link);
}

// Looks for the world's entry and does nothing if there is none, so it also suits a world whose
// registration failed.
GAME_FUNC(_rpWorldUnregisterWorld, 0x19E5A0, SIZE_UNKNOWN) {
    enter(c, 0x19E5A0);
    u32 world = arg(c, 0);
    u32 g = rpw_world_globals(c);
    u32 head = g + rpWorldModuleGlobals::regList;
    if (rpWorldModuleGlobals::regFreeList.get(c, g) == 0) return;
    for (u32 link = ld<u32>(c, head); link != head; link = ld<u32>(c, link)) {
        // The links sit inside the entries, so the link's offset is subtracted to get back to the
        // start of the entry.
        u32 entry = link - rpWorldRegEntry::link;
        if (rpWorldRegEntry::world.get(c, entry) == world) {
            rpw_unlink(c, link);
            rpw_fl_free(c, addr_of::_rpWorldUnregisterWorld, rpWorldModuleGlobals::regFreeList.get(c, g), entry);
            // Leaving at once also keeps the loop from following the link of an entry that was
            // just freed.
            return;
        }
        preempt(c);
    }
}

// Computes the box around the sectors' tight boxes and writes it to the caller's box; the world's
// own box is not touched.
GAME_FUNC(_rpWorldFindBBox, 0x19DF10, SIZE_UNKNOWN) {
    enter(c, 0x19DF10);
    u32 world = arg(c, 0), box = arg(c, 1);
    bool first = true;
    rpw_for_each_atomic_sector(c, W::rootSector.get(c, world), [&](u32 sector) {
        // A box stores its upper corner in the first 12 bytes and its lower corner in the next 12.
        // The first sector resets the result to a single point, and the later corners only extend
        // it.
        u32 inf = sector + S::tightBoundingBox.off + 12, sup = sector + S::tightBoundingBox.off;
        if (first) call(c, addr_of::_rpWorldFindBBox, RwBBoxInitialize, box, inf);
        else call(c, addr_of::_rpWorldFindBBox, RwBBoxAddPoint, box, inf);
        call(c, addr_of::_rpWorldFindBBox, RwBBoxAddPoint, box, sup);
        first = false;
        return true;
    });
    ret(c, 1u);
}

// Derives the sectors' boxes from the world's box by cutting it at each plane on the way down. It
// uses an explicit stack instead of recursion: it follows the left child directly and leaves the
// right child waiting with its own box.
GAME_FUNC(_rpWorldSetupSectorBoundingBoxes, 0x19DFD0, SIZE_UNKNOWN) {
    enter(c, 0x19DFD0);
    u32 world = arg(c, 0);
    // Each stack slot holds a pending right child and its 24-byte box.
    constexpr u32 SLOT = 28;
    GuestFrame f(c, SLOT * RP_WALK_STACK_WORDS + 24);
    u32 stack = f.addr(), box = f.addr(SLOT * RP_WALK_STACK_WORDS), top = 0;
    copy_words(c, box, world + W::boundingBox.off, 24);
    u32 node = W::rootSector.get(c, world);
    for (;;) {
        s32 type = S::type.get(c, node);
        if (type < 0) {
            copy_words(c, node + S::boundingBox.off, box, 24);
            // Slots are filled from 1 upwards, so a top of 0 means that no right child is waiting.
            if (top == 0) break;
            u32 slot = stack + SLOT * top;
            node = ld<u32>(c, slot);
            copy_words(c, box, slot + 4, 24);
            top--;
        } else {
            // The type of a plane sector is the byte offset of its axis, 0, 4 or 8, and is added
            // directly to a corner's address.
            u32 k = (u32)type;
            if (top + 1 < RP_WALK_STACK_WORDS) {
                top++;
                u32 slot = stack + SLOT * top;
                st<u32>(c, slot, PS::rightSubTree.get(c, node));
                // The parent's box is saved before line k of it is narrowed for the left side. Say
                // x runs from 0 to 100, with a left value of 60 and a right value of 40: the right
                // child gets 40 to 100 by a new lower corner, and the left child 0 to 60 by a new
                // upper corner.
                copy_words(c, slot + 4, box, 24);
                st<float>(c, slot + 4 + 12 + k, PS::rightValue.get(c, node));
            }
            st<float>(c, box + k, PS::leftValue.get(c, node));
            node = PS::leftSubTree.get(c, node);
        }
        preempt(c);
    }
    ret(c, world);
}

// ---- Locking and instancing ------------------------------------------------------------------

GAME_FUNC(RpWorldLock, 0x19E388, SIZE_UNKNOWN) {
    enter(c, 0x19E388);
    u32 world = arg(c, 0);
    u32 root = W::rootSector.get(c, world);
    if (root == 0) return ret(c, 0u);
    rpw_for_each_atomic_sector(c, root, [&](u32 sector) {
        if (u32 mesh = S::mesh.get(c, sector)) {
            call(c, addr_of::RpWorldLock, addr_of::_rpMeshDestroy, mesh);
            S::mesh.set(c, sector, 0);
        }
        return true;
    });
    ret(c, world);
}

GAME_FUNC(RpWorldUnlock, 0x19E430, SIZE_UNKNOWN) {
    enter(c, 0x19E430);
    u32 world = arg(c, 0);
    if (W::rootSector.get(c, world) == 0) return ret(c, 0u);
    // Builds headers just for sectors that lack one, so after a failure, reported as 0, a second
    // call continues with the remaining sectors.
    ret(c, build_missing_meshes(c, addr_of::RpWorldUnlock, world) ? world : 0u);
}

// Renders each sector once with the instancing flag set and then marks the world as native, so a
// repeated call returns at once.
GAME_FUNC(RpWorldInstance, 0x19E9B0, SIZE_UNKNOWN) {
    enter(c, 0x19E9B0);
    u32 world = arg(c, 0);
    u32 flags = W::flags.get(c, world);
    if (flags & rpWORLDNATIVE) return ret(c, 1u);
    W::flags.set(c, world, flags | rpWORLDNATIVEINSTANCE);
    call(c, addr_of::RpWorldInstance, RpWorldForAllWorldSectors, world, addr_of::_rpWorldSectorInstanceCallBack, 0u);
    // The flags are read again because the sector callbacks ran in between, and a change they made
    // would be lost if the earlier value were written back.
    W::flags.set(c, world, (W::flags.get(c, world) & ~rpWORLDNATIVEINSTANCE) | rpWORLDNATIVE);
    ret(c, 1u);
}

GAME_FUNC(_rpWorldSectorInstanceCallBack, 0x19EE08, SIZE_UNKNOWN) {
    enter(c, 0x19EE08);
    u32 sector = arg(c, 0);
    // The old resource entry is dropped first, so that the render below has to produce fresh data.
    // RpWorldSectorRender takes its callback from rwCurrentWorld, so the world being instanced
    // should be the current one.
    call(c, addr_of::_rpWorldSectorInstanceCallBack, addr_of::_rpWorldSectorSkyFreeResEntry, sector);
    call(c, addr_of::_rpWorldSectorInstanceCallBack, RpWorldSectorRender, sector);
    ret(c, sector);
}

// ---- Rendering ---------------------------------------------------------------------------

GAME_FUNC(RpWorldRender, 0x19E970, SIZE_UNKNOWN) {
    enter(c, 0x19E970);
    u32 world = arg(c, 0);
    call(c, addr_of::RpWorldRender, RwCameraForAllSectorsInFrustum, rwCurrentCamera.get(c),
         addr_of::_rpWorldRenderSectorCallBack, world);
    ret(c, world);
}

namespace {

// _rpSectorDefaultRenderCallBack(sector): a sector with triangles goes
// through its pipeline (else the world's, else the default sector
// pipeline); the sector in v0 and returned when that succeeded, else 0.
[[gnu::always_inline]] inline u32 sector_default_render_body(EeCtx* c, u32 sector) {
    enter(c, addr_of::_rpSectorDefaultRenderCallBack);
    GuestRec s(c, sector, RP_WORLD_SECTOR_CORE_SIZE);
    // A sector without triangles counts as drawn. Returning 0 instead would make
    // _rpWorldRenderSectorCallBack leave out the atomics tied to it.
    if (s.get(S::numTriangles) == 0) {
        ret(c, sector);
        return sector;
    }
    u32 pipe = s.get(S::pipeline);
    if (pipe == 0) pipe = W::pipeline.get(c, rwCurrentWorld.get(c));
    if (pipe == 0) pipe = RxPipelineGlobals::defaultSectorPipeline.get(c, rx_pipe_globals(c));
    const u32 r = call<u32>(c, addr_of::_rpSectorDefaultRenderCallBack, addr_of::RxPipelineExecute, pipe, sector, 1)
                      ? sector
                      : 0u;
    ret(c, r);
    return r;
}

// RpWorldSectorRender(sector): the current world's sector render callback
// on the sector, its result in v0 and returned. While the callback is the
// default one and the table holds it, its body runs in place with a0 and ra
// as the call leaves them.
[[gnu::always_inline]] inline u32 sector_render_body(EeCtx* c, u32 sector) {
    enter(c, addr_of::RpWorldSectorRender);
    const u32 cb = W::renderCallBack.get(c, rwCurrentWorld.get(c));
    u32 r;
    // The shortcut needs both tests: the world must use the default callback, and the function
    // table must still hold this implementation at that address. Otherwise a replaced function
    // would be bypassed.
    if (cb == addr_of::_rpSectorDefaultRenderCallBack && rt_holds(cb, _rpSectorDefaultRenderCallBack)) {
        r = run_in_place<u32>(
            c, addr_of::RpWorldSectorRender,
            [&]() __attribute__((always_inline)) { return sector_default_render_body(c, sector); }, sector);
    } else {
        r = call<u32>(c, addr_of::RpWorldSectorRender, cb, sector);
    }
    ret(c, r);
    return r;
}

// The call of the atomic's render callback `cb` from 0x19EC40: the default
// callback's body in place while the table holds it at its address (a0 and
// ra as the call leaves them), any other the call.
[[gnu::always_inline]] inline void render_atomic(EeCtx* c, u32 cb, u32 atomic) {
    if (cb == addr_of::AtomicDefaultRenderCallBack &&
        rt_holds(addr_of::AtomicDefaultRenderCallBack, AtomicDefaultRenderCallBack)) {
        run_in_place(
            c, addr_of::_rpWorldRenderSectorCallBack,
            [&]() __attribute__((always_inline)) { rp_atomic_default_render_body(c, atomic); }, atomic);
        return;
    }
    call(c, addr_of::_rpWorldRenderSectorCallBack, cb, atomic);
}

}  // namespace

// RpWorldSectorRender, called directly, runs in place. The tie and the
// atomic are read through one host view each, taken afresh for every tie;
// the callback, the stamp and the next link are read and written by
// address after the calls. The atomic's world sphere is its function's body
// run in place, and so is the default render callback while the table
// holds it (render_atomic).
GAME_FUNC(_rpWorldRenderSectorCallBack, 0x19EC40, SIZE_UNKNOWN) {
    enter(c, addr_of::_rpWorldRenderSectorCallBack);
    u32 sector = arg(c, 0);
    const u32 drawn = run_in_place<u32>(
        c, addr_of::_rpWorldRenderSectorCallBack,
        [&]() __attribute__((always_inline)) { return sector_render_body(c, sector); }, sector);
    if (drawn == 0) return ret(c, sector);
    u32 head = sector + S::tieList.off;
    u16 frame = rwRenderFrame.get(c);
    for (u32 link = ld<u32>(c, head); link != head;) {
        // Frustum walks in progress leave placeholders (atomic 0) here.
        if (u32 atomic = GuestRec(c, link, RP_TIE_SIZE).get(RpTie::object)) {
            const GuestRec a(c, atomic, RP_ATOMIC_CORE_SIZE);
            // An atomic that reaches into several sectors has a tie in each of them. The frame
            // stamp lets the first visit handle it, so it is not drawn twice in one frame.
            if ((a.get(RpAtomic::flags) & rpATOMICRENDER) && a.get(RpAtomic::renderFrame) != frame) {
                u32 sphere = rp_atomic_world_sphere_in(c, addr_of::_rpWorldRenderSectorCallBack, a);
                if (call<s32>(c, addr_of::_rpWorldRenderSectorCallBack, addr_of::RwCameraFrustumTestSphere,
                              rwCurrentCamera.get(c), sphere) != 0)
                    render_atomic(c, RpAtomic::renderCallBack.get(c, atomic), atomic);
                // The stamp is also set when the sphere lies outside the frustum. The test does
                // not depend on the sector, so repeating it for the atomic's other ties would give
                // the same answer.
                RpAtomic::renderFrame.set(c, atomic, frame);
            }
        }
        preempt(c);
        // The next link is read after the render callback, so it reflects changes to the list made
        // during the call; the current tie itself has to survive it.
        link = ld<u32>(c, link);
    }
    ret(c, sector);
}

GAME_FUNC(RpWorldSectorRender, 0x19D0D8, SIZE_UNKNOWN) { sector_render_body(c, arg(c, 0)); }

GAME_FUNC(_rpSectorDefaultRenderCallBack, 0x19E318, SIZE_UNKNOWN) { sector_default_render_body(c, arg(c, 0)); }

GAME_FUNC(RpWorldSetSectorRenderCallBack, 0x19EA28, SIZE_UNKNOWN) {
    enter(c, 0x19EA28);
    u32 world = arg(c, 0), cb = arg(c, 1);
    // A null callback restores the default, so the field stays callable for sector_render_body,
    // which does not test it.
    W::renderCallBack.set(c, world, cb ? cb : addr_of::_rpSectorDefaultRenderCallBack);
    ret(c, world);
}

GAME_FUNC(RpWorldGetSectorRenderCallBack, 0x19EA48, SIZE_UNKNOWN) {
    enter(c, 0x19EA48);
    ret(c, W::renderCallBack.get(c, arg(c, 0)));
}

// ---- Walks ---------------------------------------------------------------------------------

GAME_FUNC(RpWorldForAllClumps, 0x19E628, SIZE_UNKNOWN) {
    enter(c, 0x19E628);
    u32 world = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 head = world + W::clumpList;
    for (u32 link = ld<u32>(c, head); link != head;) {
        // Taken before the callback runs, so the callback may remove or destroy the clump it is
        // given, but not the one after it.
        u32 next = ld<u32>(c, link);
        if (call<u32>(c, addr_of::RpWorldForAllClumps, cb, link - RpClump::inWorldLink, data) == 0) break;
        link = next;
        preempt(c);
    }
    ret(c, world);
}

GAME_FUNC(RpWorldForAllMaterials, 0x19E6B0, SIZE_UNKNOWN) {
    enter(c, 0x19E6B0);
    u32 world = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    // The count is taken once, while the list address is read again for each material. The
    // callback may therefore cause the list to move but must not shorten it, and materials it adds
    // are not visited.
    s32 n = W::numMaterials.get(c, world);
    for (s32 i = 0; i < n; i++) {
        u32 m = ld<u32>(c, W::materials.get(c, world) + 4 * (u32)i);
        if (call<u32>(c, addr_of::RpWorldForAllMaterials, cb, m, data) == 0) break;
        preempt(c);
    }
    ret(c, world);
}

GAME_FUNC(RpWorldForAllWorldSectors, 0x19E8D0, SIZE_UNKNOWN) {
    enter(c, 0x19E8D0);
    u32 world = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    rpw_for_each_atomic_sector(c, W::rootSector.get(c, world), [&](u32 s) {
        return call<u32>(c, addr_of::RpWorldForAllWorldSectors, cb, s, data) != 0;
    });
    ret(c, world);
}

GAME_FUNC(RpWorldSectorForAllMeshes, 0x19D100, SIZE_UNKNOWN) {
    enter(c, 0x19D100);
    u32 sector = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 mesh = S::mesh.get(c, sector);
    // A sector has no header while its world is locked; the 0 tells the caller that nothing was
    // visited.
    if (mesh == 0) return ret(c, 0u);
    call(c, addr_of::RpWorldSectorForAllMeshes, addr_of::_rpMeshHeaderForAllMeshes, mesh, cb, data);
    ret(c, sector);
}

// Sectors hold no pointer to their world, so the registered worlds are searched. The result is 0
// when none of them contains the sector.
GAME_FUNC(RpWorldSectorGetWorld, 0x19EA50, SIZE_UNKNOWN) {
    enter(c, 0x19EA50);
    u32 sector = arg(c, 0);
    u32 g = rpw_world_globals(c);
    u32 head = g + rpWorldModuleGlobals::regList;
    for (u32 link = ld<u32>(c, head); link != head; link = ld<u32>(c, link)) {
        u32 entry = link - rpWorldRegEntry::link;
        u32 world = rpWorldRegEntry::world.get(c, entry);
        if (W::privateFlags.get(c, world) & rpWORLDSINGLEMALLOC) {
            // Sectors of a single-allocation world lie inside its block, so comparing addresses is
            // enough. A world at 1000 with a registered size of 500 owns addresses 1000 to 1499.
            if (sector >= world && sector < world + rpWorldRegEntry::size.get(c, entry)) return ret(c, world);
        } else {
            // Two guest words shared with _rpWorldSectorMatchCallBack: the sector being looked
            // for, and a flag that the callback sets to 1 when it meets it.
            GuestFrame f(c, 8);
            st<u32>(c, f.addr(), sector);
            st<u32>(c, f.addr(4), 0);
            call(c, addr_of::RpWorldSectorGetWorld, RpWorldForAllWorldSectors, world,
                 addr_of::_rpWorldSectorMatchCallBack, f.addr());
            if (ld<u32>(c, f.addr(4))) return ret(c, world);
        }
        preempt(c);
    }
    ret(c, 0u);
}

GAME_FUNC(_rpWorldSectorMatchCallBack, 0x19EC20, SIZE_UNKNOWN) {
    enter(c, 0x19EC20);
    u32 sector = arg(c, 0), rec = arg(c, 1);
    if (sector == ld<u32>(c, rec)) {
        st<u32>(c, rec + 4, 1);
        // Returning 0 ends the walk over the world's sectors, since the answer is already known.
        return ret(c, 0u);
    }
    ret(c, sector);
}

// ---- Sector meshes ---------------------------------------------------------------------------

namespace {
// Position of `v` among the first `*n` entries of `list`, appended when new.
u32 distinct_index(EeCtx* c, u32 list, u16* n, u32 v) {
    // Equal values share one index: the values A, B, A give 0, 1, 0. The list needs no bound here
    // because its values come from materials of the world, so there are no more distinct ones than
    // the material count it was sized for.
    for (u32 i = 0; i < *n; i++)
        if (ld<u32>(c, list + 4 * i) == v) return i;
    st<u32>(c, list + 4u * *n, v);
    return (*n)++;
}
}  // namespace

// Sorts a sector's triangles into the build mesh, turns that into a mesh header and stores it in
// the sector. The build mesh belongs to this function from the start and is gone on return, on
// success as on failure. The result is the world, or 0.
GAME_FUNC(_rpWorldSectorMakeMeshHeader, 0x19D248, SIZE_UNKNOWN) {
    enter(c, 0x19D248);
    u32 world = arg(c, 0), bm = arg(c, 1), sector = arg(c, 2), window = arg(c, 3);
    s32 count = W::numMaterials.get(c, world);
    if (count > 0) {
        u32 size = 4 * (u32)count;
        u32 tex = rpw_alloc(c, addr_of::_rpWorldSectorMakeMeshHeader, size, 0x10006);
        u32 ras = rpw_alloc(c, addr_of::_rpWorldSectorMakeMeshHeader, size, 0x10507);
        u32 pipes = rpw_alloc(c, addr_of::_rpWorldSectorMakeMeshHeader, size, 0x10507);
        // Used for failures before the header is made. It drops the scratch lists and the build
        // mesh and sets the 0 result, so the callers just return afterwards.
        auto give_up = [&] {
            rpw_free(c, addr_of::_rpWorldSectorMakeMeshHeader, tex);
            rpw_free(c, addr_of::_rpWorldSectorMakeMeshHeader, ras);
            rpw_free(c, addr_of::_rpWorldSectorMakeMeshHeader, pipes);
            call(c, addr_of::_rpWorldSectorMakeMeshHeader, addr_of::_rpBuildMeshDestroy, bm);
            ret(c, 0u);
        };
        if (tex == 0 || ras == 0 || pipes == 0) return give_up();
        u16 nt = 0, nr = 0, np = 0;
        u32 tris = S::triangles.get(c, sector);
        u32 base = S::matListWindowBase.get(c, sector);
        for (u32 i = 0; i < S::numTriangles.get(c, sector); i++) {
            // A triangle takes 8 bytes: three 16-bit vertex indices at offsets 0, 2 and 4, and its
            // material number within the window at 6.
            u32 t = tris + 8 * i;
            u16 m = ld<u16>(c, t + 6);
            // A material past the world's list would be read from outside it.
            if (base + m >= (u32)count) return give_up();
            u32 material = ld<u32>(c, window + 4u * m);
            u32 texture = RpMaterial::texture.get(c, material);
            u32 ti = distinct_index(c, tex, &nt, texture);
            // The raster address is the first word of a texture. Materials without a texture enter
            // 0 and so share one raster index.
            u32 ri = distinct_index(c, ras, &nr, texture ? ld<u32>(c, texture) : 0u);
            u32 pi = distinct_index(c, pipes, &np, RpMaterial::pipeline.get(c, material));
            call(c, addr_of::_rpWorldSectorMakeMeshHeader, addr_of::_rpBuildMeshAddTriangle, bm, material,
                 (u32)ld<u16>(c, t), (u32)ld<u16>(c, t + 2), (u32)ld<u16>(c, t + 4), (u32)m, ti, ri, pi);
            preempt(c);
        }
        rpw_free(c, addr_of::_rpWorldSectorMakeMeshHeader, tex);
        rpw_free(c, addr_of::_rpWorldSectorMakeMeshHeader, ras);
        rpw_free(c, addr_of::_rpWorldSectorMakeMeshHeader, pipes);
    }
    u32 header = call<u32>(c, addr_of::_rpWorldSectorMakeMeshHeader, _rpMeshOptimise, bm,
                           W::flags.get(c, world) & rpWORLDTRISTRIP);
    // _rpMeshOptimise leaves the build mesh alone when it returns 0 for it, so it has to be
    // destroyed here.
    if (header == 0) {
        call(c, addr_of::_rpWorldSectorMakeMeshHeader, addr_of::_rpBuildMeshDestroy, bm);
        return ret(c, 0u);
    }
    S::mesh.set(c, sector, header);
    ret(c, world);
}

// Turns a build mesh into a mesh header, as triangle strips when flag bit 0 is set and as a
// triangle list otherwise. The build mesh is consumed when a header is returned and stays with the
// caller when the result is 0.
GAME_FUNC(_rpMeshOptimise, 0x19D008, SIZE_UNKNOWN) {
    enter(c, 0x19D008);
    u32 bm = arg(c, 0), flags = arg(c, 1);
    if (bm == 0) return ret(c, 0u);
    if (RpBuildMesh::numTriangles.get(c, bm) == 0) {
        call(c, addr_of::_rpMeshOptimise, addr_of::_rpBuildMeshDestroy, bm);
        // A single shared header stands for meshes without triangles. Being nonzero, it tells
        // build_missing_meshes that the sector is done.
        return ret(c, rpMeshEmptyHeader);
    }
    u32 header = (flags & 1) ? call<u32>(c, addr_of::_rpMeshOptimise, rpMeshTriStripMethod.get(c), bm,
                                         rpMeshTriStripData.get(c))
                             : call<u32>(c, addr_of::_rpMeshOptimise, addr_of::_rpTriListMeshGenerate, bm, 0u);
    if (header) call(c, addr_of::_rpMeshOptimise, addr_of::_rpBuildMeshDestroy, bm);
    ret(c, header);
}
