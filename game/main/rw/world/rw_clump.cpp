// Clumps: the clump module with the atomic and clump free lists, the
// light and camera member extension, members and their walks, rendering,
// destruction, cloning and space clumps.
#include "game/guest_memory.h"
#include "game/main/rw/world/rpworld.h"

using K = RpClump;

namespace {

// Groups atomics, lights and cameras under clumps by means of circular linked lists, and opens and
// closes the free lists behind clumps and atomics. Atomics carry their link inside themselves,
// while lights and cameras carry it in a plugin extension whose offset _rpClumpRegisterExtensions
// stores, so that must run before they are added or walked. Counting, destruction and cloning hand
// callbacks to the ForAll walks, and rendering has a loop of its own. The free lists must be
// opened before the first clump is created.
u32 clump_free_list(EeCtx* c) { return rpClumpModuleGlobals::clumpFreeList.get(c, rpw_clump_globals(c)); }

// Walks a member list: the next link is read before each call.
void walk(EeCtx* c, u32 from, u32 head, u32 cb, u32 data, const Global<s32>* ext_off, u32 link_off) {
    // The list is circular, so the walk ends on returning to the head. An empty list's head points
    // to itself and the loop body never runs.
    for (u32 link = ld<u32>(c, head); link != head;) {
        // A callback may unlink or free its own member, as the destroy callbacks do, but it must
        // leave the next member in place.
        u32 next = ld<u32>(c, link);
        // Turns a link address back into its owner. With an extension offset of 200 and the link 4
        // bytes in, a link at member + 204 gives member. Atomics pass no extension offset and use
        // link_off.
        u32 member = ext_off ? link - (u32)ext_off->get(c) - rpClumpMemberExt::link : link - link_off;
        // A zero result from the callback ends the walk early.
        if (call<u32>(c, from, cb, member, data) == 0) break;
        link = next;
        preempt(c);
    }
}

// The member must not be in a clump already, since no earlier link is undone here. New members go
// to the front, so the latest one added is walked first.
void add_member(EeCtx* c, u32 clump, u32 member, Global<s32> ext_off, u32 head_off) {
    u32 ext = member + (u32)ext_off.get(c);
    rpw_link_front(c, clump + head_off, ext + rpClumpMemberExt::link);
    rpClumpMemberExt::clump.set(c, ext, clump);
}

void remove_member(EeCtx* c, u32 member, Global<s32> ext_off) {
    u32 ext = member + (u32)ext_off.get(c);
    rpClumpMemberExt::clump.set(c, ext, 0);
    rpw_unlink(c, ext + rpClumpMemberExt::link);
    // The link words can be cleared only after the unlink, which needs them to join the
    // neighbours.
    st<u32>(c, ext + 8, 0);
    st<u32>(c, ext + 4, 0);
}

// The counter lives in a guest stack frame because the callback receives its address as guest
// data.
s32 count_members(EeCtx* c, u32 from, u32 walker, u32 clump, u32 counter_cb) {
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(), 0);
    call(c, from, walker, clump, counter_cb, f.addr());
    return ld<s32>(c, f.addr());
}

}  // namespace

GAME_FUNC(RpClumpCreate, 0x18DF68, SIZE_UNKNOWN) {
    enter(c, 0x18DF68);
    u32 list = clump_free_list(c);
    u32 k = rpw_fl_alloc(c, addr_of::RpClumpCreate, list, 0x30010);
    if (k == 0) return ret(c, 0u);
    // The first byte is the object type, 2 for a clump where RpAtomicCreate sets 1.
    st<u8>(c, k, 2);
    st<u8>(c, k + 1, 0);
    st<u8>(c, k + 2, 0);
    st<u8>(c, k + 3, 0);
    K::frame.set(c, k, 0);
    st<u32>(c, k + K::inWorldLink, 0);
    st<u32>(c, k + K::inWorldLink + 4, 0);
    // The lists must be valid and empty before plugin constructors run, as a constructor may walk
    // or extend them.
    rpw_list_init(c, k + K::atomicList);
    rpw_list_init(c, k + K::lightList);
    rpw_list_init(c, k + K::cameraList);
    K::callback.set(c, k, addr_of::_rpClumpIdentityCallBack);
    if (call<u32>(c, addr_of::RpClumpCreate, _rwPluginRegistryInitObject, rpClumpRegistry, k) == 0) {
        // The registry has undone its own work, so only the raw block is returned.
        rpw_fl_free(c, addr_of::RpClumpCreate, list, k);
        return ret(c, 0u);
    }
    ret(c, k);
}

// Links the atomic at the front and records its owner. The atomic's frame is not touched, so the
// caller has to place it in the clump's hierarchy.
GAME_FUNC(RpClumpAddAtomic, 0x18DE58, SIZE_UNKNOWN) {
    enter(c, 0x18DE58);
    u32 k = arg(c, 0), a = arg(c, 1);
    rpw_link_front(c, k + K::atomicList, a + RpAtomic::inClumpLink);
    RpAtomic::clump.set(c, a, k);
    ret(c, k);
}

// The clump argument is just handed back. The unlink works from the atomic's own link, whichever
// clump holds it.
GAME_FUNC(RpClumpRemoveAtomic, 0x18DE30, SIZE_UNKNOWN) {
    enter(c, 0x18DE30);
    u32 k = arg(c, 0), a = arg(c, 1);
    RpAtomic::clump.set(c, a, 0);
    rpw_unlink(c, a + RpAtomic::inClumpLink);
    ret(c, k);
}

GAME_FUNC(RpClumpAddLight, 0x18DEC0, SIZE_UNKNOWN) {
    enter(c, 0x18DEC0);
    add_member(c, arg(c, 0), arg(c, 1), rpLightClumpExtOffset, K::lightList);
    ret(c, arg(c, 0));
}
GAME_FUNC(RpClumpRemoveLight, 0x18DE88, SIZE_UNKNOWN) {
    enter(c, 0x18DE88);
    // The light's own extension is enough to unlink it, so the clump argument serves only as the
    // return value.
    remove_member(c, arg(c, 1), rpLightClumpExtOffset);
    ret(c, arg(c, 0));
}
GAME_FUNC(RpClumpAddCamera, 0x18DF30, SIZE_UNKNOWN) {
    enter(c, 0x18DF30);
    add_member(c, arg(c, 0), arg(c, 1), rpCameraClumpExtOffset, K::cameraList);
    ret(c, arg(c, 0));
}
GAME_FUNC(RpClumpRemoveCamera, 0x18DEF8, SIZE_UNKNOWN) {
    enter(c, 0x18DEF8);
    remove_member(c, arg(c, 1), rpCameraClumpExtOffset);
    ret(c, arg(c, 0));
}

// Returns the clump even if the callback stopped the walk. A callback that can fail must report it
// through its data, as the clone callback does with its success field.
GAME_FUNC(RpClumpForAllAtomics, 0x18DAF8, SIZE_UNKNOWN) {
    enter(c, 0x18DAF8);
    u32 k = arg(c, 0);
    walk(c, addr_of::RpClumpForAllAtomics, k + K::atomicList, arg(c, 1), arg(c, 2), nullptr, RpAtomic::inClumpLink);
    ret(c, k);
}
GAME_FUNC(RpClumpForAllLights, 0x18DB70, SIZE_UNKNOWN) {
    enter(c, 0x18DB70);
    u32 k = arg(c, 0);
    walk(c, addr_of::RpClumpForAllLights, k + K::lightList, arg(c, 1), arg(c, 2), &rpLightClumpExtOffset, 0);
    ret(c, k);
}
GAME_FUNC(RpClumpForAllCameras, 0x18DBF0, SIZE_UNKNOWN) {
    enter(c, 0x18DBF0);
    u32 k = arg(c, 0);
    walk(c, addr_of::RpClumpForAllCameras, k + K::cameraList, arg(c, 1), arg(c, 2), &rpCameraClumpExtOffset, 0);
    ret(c, k);
}

// Adds one to the counter behind the data argument and returns the atomic, which is nonzero and so
// keeps the walk going.
GAME_FUNC(_rpClumpCountAtomicCB, 0x18E8B8, SIZE_UNKNOWN) {
    enter(c, 0x18E8B8);
    st<s32>(c, arg(c, 1), add32(ld<s32>(c, arg(c, 1)), 1));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpClumpCountLightCB, 0x18E8D0, SIZE_UNKNOWN) {
    enter(c, 0x18E8D0);
    st<s32>(c, arg(c, 1), add32(ld<s32>(c, arg(c, 1)), 1));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpClumpCountCameraCB, 0x18E8E8, SIZE_UNKNOWN) {
    enter(c, 0x18E8E8);
    st<s32>(c, arg(c, 1), add32(ld<s32>(c, arg(c, 1)), 1));
    ret(c, arg(c, 0));
}
// Counts by walking the list, so the cost grows with the number of atomics.
GAME_FUNC(RpClumpGetNumAtomics, 0x18E430, SIZE_UNKNOWN) {
    enter(c, 0x18E430);
    ret(c, count_members(c, addr_of::RpClumpGetNumAtomics, addr_of::RpClumpForAllAtomics, arg(c, 0),
                         addr_of::_rpClumpCountAtomicCB));
}
GAME_FUNC(RpClumpGetNumLights, 0x18E460, SIZE_UNKNOWN) {
    enter(c, 0x18E460);
    ret(c, count_members(c, addr_of::RpClumpGetNumLights, addr_of::RpClumpForAllLights, arg(c, 0),
                         addr_of::_rpClumpCountLightCB));
}
GAME_FUNC(RpClumpGetNumCameras, 0x18E490, SIZE_UNKNOWN) {
    enter(c, 0x18E490);
    ret(c, count_members(c, addr_of::RpClumpGetNumCameras, addr_of::RpClumpForAllCameras, arg(c, 0),
                         addr_of::_rpClumpCountCameraCB));
}

GAME_FUNC(RpClumpSetCallBack, 0x18E3F8, SIZE_UNKNOWN) {
    enter(c, 0x18E3F8);
    u32 k = arg(c, 0), cb = arg(c, 1);
    // A null callback is replaced by the identity callback, so the field always holds something
    // callable.
    K::callback.set(c, k, cb ? cb : addr_of::_rpClumpIdentityCallBack);
    ret(c, k);
}
GAME_FUNC(RpClumpGetCallBack, 0x18E418, SIZE_UNKNOWN) {
    enter(c, 0x18E418);
    u32 cb = K::callback.get(c, arg(c, 0));
    // Hides the default again: a clump set to 0 reads back as 0, not as the identity callback's
    // address.
    ret(c, cb == addr_of::_rpClumpIdentityCallBack ? 0u : cb);
}
GAME_FUNC(RpLightGetClump, 0x18E4C0, SIZE_UNKNOWN) {
    enter(c, 0x18E4C0);
    // The owner is the first word of the extension, which the constructor and RpClumpRemoveLight
    // set to 0, so 0 means the light is in no clump.
    ret(c, ld<u32>(c, arg(c, 0) + (u32)rpLightClumpExtOffset.get(c)));
}
GAME_FUNC(RwCameraGetClump, 0x18E4D0, SIZE_UNKNOWN) {
    enter(c, 0x18E4D0);
    ret(c, ld<u32>(c, arg(c, 0) + (u32)rpCameraClumpExtOffset.get(c)));
}

// Calls the render callback of each atomic that has the render flag. One zero result makes the
// whole call return 0, but the remaining atomics are still drawn.
GAME_FUNC(RpClumpRender, 0x18DDA8, SIZE_UNKNOWN) {
    enter(c, 0x18DDA8);
    u32 k = arg(c, 0), result = k;
    u32 head = k + K::atomicList;
    // Unlike walk, the next link is read after the callback, so a render callback must not remove
    // or destroy its atomic.
    for (u32 link = ld<u32>(c, head); link != head; link = ld<u32>(c, link)) {
        u32 a = link - RpAtomic::inClumpLink;
        if (RpAtomic::flags.get(c, a) & rpATOMICRENDER) {
            // The result is dropped. The call is made so that the frame's world matrix is up to
            // date before the callback draws.
            call(c, addr_of::RpClumpRender, RwFrameGetLTM, RpAtomic::frame.get(c, a));
            if (call<u32>(c, addr_of::RpClumpRender, RpAtomic::renderCallBack.get(c, a), a) == 0) result = 0;
        }
        preempt(c);
    }
    ret(c, result);
}

// Like the atomic version, this has to be called before _rpClumpOpen to take effect.
GAME_FUNC(RpClumpSetFreeListCreateParams, 0x18DA98, SIZE_UNKNOWN) {
    enter(c, 0x18DA98);
    _rpClumpFreeListBlockSize.set(c, arg<s32>(c, 0));
    _rpClumpFreeListPreallocBlocks.set(c, arg<s32>(c, 1));
}

GAME_FUNC(_rpClumpIdentityCallBack, 0x18EC88, SIZE_UNKNOWN) {
    enter(c, 0x18EC88);
    ret(c, arg(c, 0));
}

// Callback for the second sweep in _rpClumpClose, over atomics still in use.
GAME_FUNC(_rpClumpFreeListDestroyAtomic, 0x18E898, SIZE_UNKNOWN) {
    enter(c, 0x18E898);
    ret(c, call<u32>(c, addr_of::_rpClumpFreeListDestroyAtomic, RpAtomicDestroy, arg(c, 0)));
}

GAME_FUNC(_rpClumpOpen, 0x18D7A0, SIZE_UNKNOWN) {
    enter(c, 0x18D7A0);
    u32 instance = arg(c, 0);
    // Stored ahead of the rpw_clump_globals call, which locates the module's globals.
    rpClumpModuleOffset.set(c, arg<s32>(c, 1));
    u32 g = rpw_clump_globals(c);
    // The block size is the registry's current object size, plugin data included. Plugins must
    // therefore be registered before the module opens, or their data would not fit in the blocks.
    u32 al = call<u32>(c, addr_of::_rpClumpOpen, RwFreeListCreateAndPreallocateSpace,
                       RwPluginRegistry::currentSize.get(c, rpAtomicRegistry), _rpAtomicFreeListBlockSize.get(c), 16,
                       _rpAtomicFreeListPreallocBlocks.get(c), rpAtomicFreeListStatic, 0x40010u);
    rpClumpModuleGlobals::atomicFreeList.set(c, g, al);
    if (al == 0) return ret(c, 0u);
    u32 cl = call<u32>(c, addr_of::_rpClumpOpen, RwFreeListCreateAndPreallocateSpace,
                       RwPluginRegistry::currentSize.get(c, rpClumpRegistry), _rpClumpFreeListBlockSize.get(c), 16,
                       _rpClumpFreeListPreallocBlocks.get(c), rpClumpFreeListStatic, 0x40014u);
    rpClumpModuleGlobals::clumpFreeList.set(c, g, cl);
    if (cl == 0) {
        // Opening either succeeds with both lists or leaves neither, so the atomic list is taken
        // down again and its global cleared.
        call(c, addr_of::_rpClumpOpen, RwFreeListDestroy, al);
        rpClumpModuleGlobals::atomicFreeList.set(c, g, 0);
        return ret(c, 0u);
    }
    rpClumpModuleOpenCount.set(c, add32(rpClumpModuleOpenCount.get(c), 1));
    ret(c, instance);
}

GAME_FUNC(_rpClumpClose, 0x18D870, SIZE_UNKNOWN) {
    enter(c, 0x18D870);
    u32 instance = arg(c, 0);
    u32 g = rpw_clump_globals(c);
    u32 al = rpClumpModuleGlobals::atomicFreeList.get(c, g), cl = rpClumpModuleGlobals::clumpFreeList.get(c, g);
    // Clumps go first because destroying one destroys its atomics too, leaving just the loose ones
    // for the second sweep. In the other order, clumps would still link to atomics already freed
    // and destroy them again.
    call(c, addr_of::_rpClumpClose, RwFreeListForAllUsed, cl, addr_of::_rpClumpFreeListDestroyClump, 0u);
    call(c, addr_of::_rpClumpClose, RwFreeListForAllUsed, al, addr_of::_rpClumpFreeListDestroyAtomic, 0u);
    // The lists can go only after both sweeps, since the destroy routines return their blocks to
    // them.
    call(c, addr_of::_rpClumpClose, RwFreeListDestroy, al);
    call(c, addr_of::_rpClumpClose, RwFreeListDestroy, cl);
    rpClumpModuleOpenCount.set(c, sub32(rpClumpModuleOpenCount.get(c), 1));
    // The globals are cleared last because the sweeps look up the free lists through them.
    rpClumpModuleGlobals::clumpFreeList.set(c, g, 0);
    rpClumpModuleGlobals::atomicFreeList.set(c, g, 0);
    ret(c, instance);
}

GAME_FUNC(_rpClumpRegisterExtensions, 0x18DA18, SIZE_UNKNOWN) {
    enter(c, 0x18DA18);
    // The 12 bytes hold the owning clump at 0 and the two link words at 4 and 8.
    s32 cam = call<s32>(c, addr_of::_rpClumpRegisterExtensions, addr_of::RwCameraRegisterPlugin, 12, 0x10,
                        addr_of::_rpClumpCameraExtCtor, addr_of::_rpClumpCameraExtDtor, 0u);
    rpCameraClumpExtOffset.set(c, cam);
    // A negative offset means the registration was refused. The light extension is then not
    // attempted.
    if (cam < 0) return ret(c, 0u);
    s32 light = call<s32>(c, addr_of::_rpClumpRegisterExtensions, RpLightRegisterPlugin, 12, 0x10,
                          addr_of::_rpClumpLightExtCtor, addr_of::_rpClumpLightExtDtor, 0u);
    rpLightClumpExtOffset.set(c, light);
    ret(c, light >= 0 ? 1u : 0u);
}

namespace {
// Puts the member in the same state as remove_member leaves it: no owner and no links.
void clear_member_ext(EeCtx* c, u32 member, Global<s32> off) {
    u32 ext = member + (u32)off.get(c);
    st<u32>(c, ext, 0);
    st<u32>(c, ext + 8, 0);
    st<u32>(c, ext + 4, 0);
}
}  // namespace

GAME_FUNC(_rpClumpLightExtCtor, 0x18EA10, SIZE_UNKNOWN) {
    enter(c, 0x18EA10);
    clear_member_ext(c, arg(c, 0), rpLightClumpExtOffset);
    ret(c, arg(c, 0));
}
// There is nothing to release here. The detach callback takes the light off its list before
// destroying it.
GAME_FUNC(_rpClumpLightExtDtor, 0x18EA30, SIZE_UNKNOWN) {
    enter(c, 0x18EA30);
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpClumpCameraExtCtor, 0x18E9E8, SIZE_UNKNOWN) {
    enter(c, 0x18E9E8);
    clear_member_ext(c, arg(c, 0), rpCameraClumpExtOffset);
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpClumpCameraExtDtor, 0x18EA08, SIZE_UNKNOWN) {
    enter(c, 0x18EA08);
    ret(c, arg(c, 0));
}

// ---- Destruction, cloning, space clumps ----------------------------------------------------

GAME_FUNC(_rpClumpAtomicDestroyCB, 0x18EC90, SIZE_UNKNOWN) {
    enter(c, 0x18EC90);
    call(c, addr_of::_rpClumpAtomicDestroyCB, RpAtomicDestroy, arg(c, 0));
    // The address is returned after the atomic is gone, purely as a nonzero value to keep the walk
    // going. The atomic stays linked in the list, which is acceptable only because the clump is
    // freed next.
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpClumpLightDetachDestroyCB, 0x18EA38, SIZE_UNKNOWN) {
    enter(c, 0x18EA38);
    u32 l = arg(c, 0);
    // The owner is read from the extension while the light still exists. Detaching first keeps the
    // clump's list free of a link to a destroyed light.
    call(c, addr_of::_rpClumpLightDetachDestroyCB, RpClumpRemoveLight,
         ld<u32>(c, l + (u32)rpLightClumpExtOffset.get(c)), l);
    call(c, addr_of::_rpClumpLightDetachDestroyCB, RpLightDestroy, l);
    ret(c, l);
}
GAME_FUNC(_rpClumpCameraDetachDestroyCB, 0x18EA78, SIZE_UNKNOWN) {
    enter(c, 0x18EA78);
    u32 cam = arg(c, 0);
    // Same order as for lights: detach through the stored owner, then destroy.
    call(c, addr_of::_rpClumpCameraDetachDestroyCB, RpClumpRemoveCamera,
         ld<u32>(c, cam + (u32)rpCameraClumpExtOffset.get(c)), cam);
    call(c, addr_of::_rpClumpCameraDetachDestroyCB, addr_of::RwCameraDestroy, cam);
    ret(c, cam);
}

// Plugin destructors run first, while the members are still there. Atomics, lights and cameras
// follow, then the frames they may be attached to, and the clump's block last. The caller must not
// use any of these afterwards.
GAME_FUNC(RpClumpDestroy, 0x18C5C0, SIZE_UNKNOWN) {
    enter(c, 0x18C5C0);
    u32 k = arg(c, 0);
    call(c, addr_of::RpClumpDestroy, _rwPluginRegistryDeInitObject, rpClumpRegistry, k);
    call(c, addr_of::RpClumpDestroy, RpClumpForAllAtomics, k, addr_of::_rpClumpAtomicDestroyCB, 0u);
    call(c, addr_of::RpClumpDestroy, RpClumpForAllLights, k, addr_of::_rpClumpLightDetachDestroyCB, 0u);
    call(c, addr_of::RpClumpDestroy, RpClumpForAllCameras, k, addr_of::_rpClumpCameraDetachDestroyCB, 0u);
    // The frame is 0 when RpClumpClone gives up after a failed frame copy, so this case does
    // occur.
    if (u32 frame = K::frame.get(c, k)) call(c, addr_of::RpClumpDestroy, addr_of::RwFrameDestroyHierarchy, frame);
    rpw_fl_free(c, addr_of::RpClumpDestroy, clump_free_list(c), k);
    ret(c, 1u);
}

GAME_FUNC(_rpClumpAtomicCloneIntoCB, 0x18E948, SIZE_UNKNOWN) {
    enter(c, 0x18E948);
    u32 a = arg(c, 0), state = arg(c, 1);
    u32 n = call<u32>(c, addr_of::_rpClumpAtomicCloneIntoCB, RpAtomicClone, a);
    if (n == 0) {
        // The walk's return value cannot show the failure, so it is noted in the shared state.
        // Returning 0 stops the walk.
        rpClumpCloneState::success.set(c, state, 0);
        return ret(c, 0u);
    }
    u32 frame = RpAtomic::frame.get(c, a);
    // The copy is not in the new clump's list yet, so RpClumpDestroy would not reach it and it has
    // to be destroyed here.
    if (frame == 0) {
        // A frameless atomic fails the whole clone rather than leaving a
        // partial one.
        call(c, addr_of::_rpClumpAtomicCloneIntoCB, RpAtomicDestroy, n);
        rpw_error(c, addr_of::_rpClumpAtomicCloneIntoCB, 5);
        rpClumpCloneState::success.set(c, state, 0);
        return ret(c, 0u);
    }
    // While a clone is in progress, the source frame's root field holds the address of its copy.
    // This puts the new atomic on the matching frame of the new hierarchy, and works only until
    // _rwFramePurgeClone runs.
    call(c, addr_of::_rpClumpAtomicCloneIntoCB, RpAtomicSetFrame, n, RwFrame::root.get(c, frame));
    call(c, addr_of::_rpClumpAtomicCloneIntoCB, RpClumpAddAtomic, rpClumpCloneState::clone.get(c, state), n);
    ret(c, a);
}

// Copies the frame hierarchy and the atomics, sharing their geometries. Lights and cameras are not
// cloned. The source needs a frame.
GAME_FUNC(RpClumpClone, 0x18E020, SIZE_UNKNOWN) {
    enter(c, 0x18E020);
    u32 src = arg(c, 0);
    u32 k = call<u32>(c, addr_of::RpClumpClone, RpClumpCreate);
    if (k == 0) return ret(c, 0u);
    u32 root = call<u32>(c, addr_of::RpClumpClone, addr_of::_rwFrameCloneAndLinkClones, K::frame.get(c, src));
    K::frame.set(c, k, root);
    if (root == 0) {
        call(c, addr_of::RpClumpClone, RpClumpDestroy, k);
        return ret(c, 0u);
    }
    GuestFrame f(c, 12);
    u32 state = f.addr();
    rpClumpCloneState::source.set(c, state, src);
    rpClumpCloneState::clone.set(c, state, k);
    rpClumpCloneState::success.set(c, state, 1);
    // New atomics go in at the front, so the order is reversed: a source list walked as C, B, A
    // gives a clone walked as A, B, C.
    call(c, addr_of::RpClumpClone, RpClumpForAllAtomics, src, addr_of::_rpClumpAtomicCloneIntoCB, state);
    // Purging comes before the success test, so the source's frames get their root fields back
    // after a failed clone as well.
    call(c, addr_of::RpClumpClone, addr_of::_rwFramePurgeClone, K::frame.get(c, src));
    if (rpClumpCloneState::success.get(c, state) == 0) {
        // This also takes down the atomics added so far and the copied frames.
        call(c, addr_of::RpClumpClone, RpClumpDestroy, k);
        return ret(c, 0u);
    }
    K::callback.set(c, k, K::callback.get(c, src));
    call(c, addr_of::RpClumpClone, _rwPluginRegistryCopyObject, rpClumpRegistry, k, src);
    ret(c, k);
}

// Builds a clump holding a single atomic that is not drawn, with a space geometry of the given
// radius at pos. Each failure releases what was made before it and returns 0.
GAME_FUNC(RpClumpCreateSpace, 0x18DCA8, SIZE_UNKNOWN) {
    enter(c, 0x18DCA8);
    u32 pos = arg(c, 0);
    float radius = farg(c, 0);
    u32 g = call<u32>(c, addr_of::RpClumpCreateSpace, addr_of::RpGeometryCreateSpace, radius);
    if (g == 0) return ret(c, 0u);
    u32 frame = call<u32>(c, addr_of::RpClumpCreateSpace, addr_of::RwFrameCreate);
    if (frame == 0) {
        call(c, addr_of::RpClumpCreateSpace, addr_of::RpGeometryDestroy, g);
        return ret(c, 0u);
    }
    // Writes the position straight into the frame's own matrix, which starts at 16 and has its
    // translation row 48 bytes in, hence 64.
    copy_words(c, frame + 64, pos, 12);
    u32 a = call<u32>(c, addr_of::RpClumpCreateSpace, RpAtomicCreate);
    if (a == 0) {
        call(c, addr_of::RpClumpCreateSpace, addr_of::RwFrameDestroy, frame);
        call(c, addr_of::RpClumpCreateSpace, addr_of::RpGeometryDestroy, g);
        return ret(c, 0u);
    }
    u32 k = call<u32>(c, addr_of::RpClumpCreateSpace, RpClumpCreate);
    if (k == 0) {
        // The atomic has neither the frame nor the geometry at this point, so destroying it
        // releases neither and both need their own calls.
        call(c, addr_of::RpClumpCreateSpace, RpAtomicDestroy, a);
        call(c, addr_of::RpClumpCreateSpace, addr_of::RwFrameDestroy, frame);
        call(c, addr_of::RpClumpCreateSpace, addr_of::RpGeometryDestroy, g);
        return ret(c, 0u);
    }
    call(c, addr_of::RpClumpCreateSpace, RpAtomicSetFrame, a, frame);
    call(c, addr_of::RpClumpCreateSpace, RpAtomicSetGeometry, a, g, 0u);
    // With the render flag off, RpClumpRender passes over this atomic.
    RpAtomic::flags.set(c, a, RpAtomic::flags.get(c, a) & ~rpATOMICRENDER);
    // The atomic took its own reference, so the count goes from 1 to 2 and back to 1, and the
    // geometry now lives as long as the atomic.
    call(c, addr_of::RpClumpCreateSpace, addr_of::RpGeometryDestroy, g);
    call(c, addr_of::RpClumpCreateSpace, RpClumpAddAtomic, k, a);
    // From here the clump owns the frame, and RpClumpDestroy destroys it with the hierarchy.
    K::frame.set(c, k, frame);
    ret(c, k);
}
