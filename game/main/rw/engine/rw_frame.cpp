// Frame hierarchies: the frame module, creating and destroying frames,
// attaching and detaching children, walks, and the transforms of the
// modelling matrix. A change only marks the hierarchy's root and links it
// into the engine's dirty-frame list; the LTMs are rebuilt later in one
// pass per dirty root.
#include "game/guest_memory.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using F = RwFrame;
using O = RwObject;

// On a hierarchy's root, mask 3 says the root is linked into the dirty list. On a single frame,
// mask 0x0C asks for its LTM (4) and its attached objects (8) to be redone.
u8 pflags(EeCtx* c, u32 f) { return O::privateFlags.get(c, f); }
void set_pflags(EeCtx* c, u32 f, u8 v) { O::privateFlags.set(c, f, v); }

// The list is circular and holds link addresses, not frame addresses: next at +0, prev at +4. The
// head is a link of the same shape, so neither end needs a test. Call it only while mask 3 is set,
// because the link fields mean nothing otherwise. The flags stay set, so the caller must clear
// them or discard the frame.
void unlink_dirty(EeCtx* c, u32 frame) {
    u32 next = F::dirtyNext.get(c, frame), prev = F::dirtyPrev.get(c, frame);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
}

// Steps 1 to 3 of the child attachment, shared by both forms.
void attach(EeCtx* c, u32 from, u32 parent, u32 child) {
    // Has to come before the next field is overwritten, or the old parent's child list would be
    // cut. RwFrameRemoveChild also marks the child dirty as a root of its own, which
    // RwFrameAddChild then undoes.
    if (O::parent.get(c, child)) call(c, from, RwFrameRemoveChild, child);
    O::parent.set(c, child, parent);
    // The child goes to the front: adding C to a parent with children A, B gives C, A, B.
    F::next.set(c, child, F::child.get(c, parent));
    F::child.set(c, parent, child);
    // Takes the parent's root, not the parent itself, so that the child's whole subtree names the
    // top of the joined hierarchy.
    u32 root = F::root.get(c, parent);
    F::root.set(c, child, root);
    for (u32 k = F::child.get(c, child); k; k = F::next.get(c, k)) rw_frame_set_subtree_root(c, k, root);
}

// The steps of the destroy calls before the record is given back.
void deinit(EeCtx* c, u32 from, u32 frame) {
    // Plugin destructors run first, while the frame still has its parent and children.
    call(c, from, _rwPluginRegistryDeInitObject, rwFrameRegistry, frame);
    if (O::parent.get(c, frame)) call(c, from, RwFrameRemoveChild, frame);
    // Tested after the detachment, because RwFrameRemoveChild marks the frame dirty and so may
    // just have linked it. Testing earlier would leave a released record on the list.
    if (pflags(c, frame) & 3) unlink_dirty(c, frame);
    // Each orphan becomes the root of its own subtree, so that no root
    // field names the record about to be released.
    for (u32 k = F::child.get(c, frame); k; k = F::next.get(c, k)) {
        O::parent.set(c, k, 0);
        rw_frame_set_subtree_root(c, k, k);
        preempt(c);
    }
}

// Hands the record back to the free list that RwFrameCreate takes it from.
void release(EeCtx* c, u32 from, u32 frame) {
    call(c, from, rwFreeListFreeFn.get(c), rw_frame_free_list(c), frame);
}

// Works bottom up, so the plugin data of the children is gone before that of their parent. The top
// frame is not taken out of a parent's child list: pass a root, or a frame whose parent is being
// released too.
void destroy_subtree(EeCtx* c, u32 from, u32 frame) {
    for (u32 k = F::child.get(c, frame); k;) {
        // Read before the recursion, which releases k.
        u32 next = F::next.get(c, k);
        destroy_subtree(c, from, k);
        k = next;
    }
    call(c, from, _rwPluginRegistryDeInitObject, rwFrameRegistry, frame);
    if (pflags(c, frame) & 3) unlink_dirty(c, frame);
    release(c, from, frame);
}

// The transforms: the matrix operation on the modelling matrix, whatever
// its result, then the dirty marking.
void transform(EeCtx* c, u32 from, GuestFn op, u32 frame, u32 operand, s32 combine) {
    // Only the modelling matrix changes here; the LTM stays out of date until the marked hierarchy
    // is synchronised.
    call(c, from, op, frame + F::modelling, operand, combine);
    rw_frame_mark_dirty(c, frame);
    ret(c, frame);
}

}  // namespace

// The list pointer lives in the module's globals, found through the offset that _rwFrameOpen
// stores, so this is usable only between open and close.
u32 rw_frame_free_list(EeCtx* c) { return RwFrameModule::freeList.get(c, rw_module_globals(c, rwFrameModule)); }

// Copies the matrix as it lies in memory, including the fourth word of each row, so the flags
// travel with it.
void rw_frame_copy_matrix(EeCtx* c, u32 dst, u32 src) {
    for (u32 i = 0; i < RW_MATRIX_SIZE; i += 8) st<u64>(c, dst + i, ld<u64>(c, src + i));
}

void rw_frame_mark_dirty(EeCtx* c, u32 frame) {
    u32 root = F::root.get(c, frame);
    u8 rf = pflags(c, root);
    // A root that already has either bit of mask 3 is on the list; linking it again would corrupt
    // the chain.
    if ((rf & 3) == 0) {
        u32 link = root + F::dirtyNext.off, first = ld<u32>(c, RW_DIRTY_HEAD);
        F::dirtyPrev.set(c, root, RW_DIRTY_HEAD);
        F::dirtyNext.set(c, root, first);
        // On an empty list first is the head itself, so this store sets the head's own prev.
        st<u32>(c, first + 4, link);
        st<u32>(c, RW_DIRTY_HEAD, link);
    }
    set_pflags(c, root, rf | 3);
    // The flags are read again because frame may be the root, whose byte was written on the line
    // before. A clean root goes 0x00, 0x03, 0x0F; writing from an older copy would lose the 3.
    set_pflags(c, frame, pflags(c, frame) | 0x0C);
}

// Covers the frame and its descendants but not its siblings.
void rw_frame_set_subtree_root(EeCtx* c, u32 frame, u32 root) {
    F::root.set(c, frame, root);
    for (u32 k = F::child.get(c, frame); k; k = F::next.get(c, k)) rw_frame_set_subtree_root(c, k, root);
}

GAME_FUNC(_rwFrameOpen, 0x1BAF60, SIZE_UNKNOWN) {
    enter(c, 0x1BAF60);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    // Must be stored before the first use of rw_module_globals below, which depends on it.
    RwCoreModuleRec::globalsOffset.set(c, rwFrameModule, offset);
    // The record size is the registry's current size, so frame plugins have to be registered
    // before this call to get room in the records.
    u32 list = call<u32>(c, addr_of::_rwFrameOpen, RwFreeListCreateAndPreallocateSpace,
                         RwPluginRegistry::currentSize.get(c, rwFrameRegistry), rwFrameFreeListParams.get(c, 0), 16,
                         rwFrameFreeListParams.get(c, 1), rwFrameFreeListStatic, RW_FRAME_LIST_HINT);
    RwFrameModule::freeList.set(c, rw_module_globals(c, rwFrameModule), list);
    if (list == 0) return ret(c, 0u);
    // An empty list is a head that points to itself in both directions.
    st<u32>(c, RW_DIRTY_HEAD, RW_DIRTY_HEAD);
    st<u32>(c, RW_DIRTY_HEAD + 4, RW_DIRTY_HEAD);
    RwCoreModuleRec::numInstances.set(c, rwFrameModule, add32(RwCoreModuleRec::numInstances.get(c, rwFrameModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwFrameClose, 0x1BAEF8, SIZE_UNKNOWN) {
    enter(c, 0x1BAEF8);
    u32 instance = arg(c, 0);
    u32 block = rw_module_globals(c, rwFrameModule);
    if (u32 list = RwFrameModule::freeList.get(c, block)) {
        call(c, addr_of::_rwFrameClose, RwFreeListDestroy, list);
        // Cleared so that another close does not destroy the list twice.
        RwFrameModule::freeList.set(c, block, 0);
    }
    RwCoreModuleRec::numInstances.set(c, rwFrameModule, sub32(RwCoreModuleRec::numInstances.get(c, rwFrameModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwFrameInit, 0x1BA0D8, SIZE_UNKNOWN) {
    enter(c, 0x1BA0D8);
    u32 f = arg(c, 0);
    // One word clears the object header, private flags included, so a new frame starts with no
    // dirty marks.
    st<u32>(c, f, 0);
    O::parent.set(c, f, 0);
    st<u32>(c, f + F::objectList, f + F::objectList);
    st<u32>(c, f + F::objectList + 4, f + F::objectList);
    // Both matrices start as identity, so the LTM is already right for a frame without parent and
    // needs no marking.
    identity_rows(c, f + F::modelling);
    RwMatrix::flags.set(c, f + F::modelling, 0x20003);
    identity_rows(c, f + F::ltm);
    RwMatrix::flags.set(c, f + F::ltm, 0x20003);
    F::child.set(c, f, 0);
    F::next.set(c, f, 0);
    F::root.set(c, f, f);
    // Runs last, so that plugin constructors see a complete frame that is its own root.
    ret(c, call<u32>(c, addr_of::_rwFrameInit, _rwPluginRegistryInitObject, rwFrameRegistry, f));
}

GAME_FUNC(RwFrameCreate, 0x1BAA88, SIZE_UNKNOWN) {
    enter(c, 0x1BAA88);
    u32 f = call<u32>(c, addr_of::RwFrameCreate, rwFreeListAllocFn.get(c), rw_frame_free_list(c), RW_FRAME_HINT);
    if (f == 0) return ret(c, 0u);
    call(c, addr_of::RwFrameCreate, _rwFrameInit, f);
    ret(c, f);
}

GAME_FUNC(RwFrameInit, 0x1BAAE0, SIZE_UNKNOWN) {
    enter(c, 0x1BAAE0);
    u32 f = arg(c, 0);
    call(c, addr_of::RwFrameInit, _rwFrameInit, f);
    // Set after _rwFrameInit, which clears the flag byte.
    set_pflags(c, f, pflags(c, f) | rwFRAMEPRIVATESTATIC);
    ret(c, 1);
}

// Destroys one frame only; its children live on as roots. RwFrameDestroyHierarchy takes the
// descendants too.
GAME_FUNC(RwFrameDestroy, 0x1BABB8, SIZE_UNKNOWN) {
    enter(c, 0x1BABB8);
    u32 f = arg(c, 0);
    deinit(c, addr_of::RwFrameDestroy, f);
    release(c, addr_of::RwFrameDestroy, f);
    ret(c, 1);
}

// Does the same as RwFrameDestroy but keeps the record, as suits a frame set up in place by
// RwFrameInit.
GAME_FUNC(RwFrameDeInit, 0x1BAB18, SIZE_UNKNOWN) {
    enter(c, 0x1BAB18);
    deinit(c, addr_of::RwFrameDeInit, arg(c, 0));
    ret(c, 1);
}

GAME_FUNC(_rwFrameDeInit, 0x1BAC78, SIZE_UNKNOWN) {
    enter(c, 0x1BAC78);
    deinit(c, addr_of::_rwFrameDeInit, arg(c, 0));
}

GAME_FUNC(RwFrameDestroyHierarchy, 0x1BA628, SIZE_UNKNOWN) {
    enter(c, 0x1BA628);
    u32 f = arg(c, 0);
    if (f) destroy_subtree(c, addr_of::RwFrameDestroyHierarchy, f);
    ret(c, 1);
}

GAME_FUNC(_rwFrameDestroySubtree, 0x1BB040, SIZE_UNKNOWN) {
    enter(c, 0x1BB040);
    u32 f = arg(c, 0);
    if (f) destroy_subtree(c, addr_of::_rwFrameDestroySubtree, f);
}

GAME_FUNC(RwFrameAddChild, 0x1BA838, SIZE_UNKNOWN) {
    enter(c, 0x1BA838);
    u32 parent = arg(c, 0), child = arg(c, 1);
    attach(c, addr_of::RwFrameAddChild, parent, child);
    // Read after the attachment, which can itself have set these bits through RwFrameRemoveChild.
    u8 cf = pflags(c, child);
    if (cf & 3) {
        unlink_dirty(c, child);
        // The child is no longer a root and must not stay on the list: 0x0F becomes 0x0C. The
        // marking below then puts the new root there in its place.
        set_pflags(c, child, cf & 0xFC);
    }
    rw_frame_mark_dirty(c, child);
    ret(c, parent);
}

GAME_FUNC(RwFrameAddChildNoUpdate, 0x1BA948, SIZE_UNKNOWN) {
    enter(c, 0x1BA948);
    u32 parent = arg(c, 0), child = arg(c, 1);
    // Nothing is marked, so the LTMs below the child keep their old values until something else
    // marks the hierarchy.
    attach(c, addr_of::RwFrameAddChildNoUpdate, parent, child);
    ret(c, parent);
}

GAME_FUNC(RwFrameRemoveChild, 0x1BA740, SIZE_UNKNOWN) {
    enter(c, 0x1BA740);
    u32 child = arg(c, 0);
    u32 parent = O::parent.get(c, child);
    u32 next = F::next.get(c, child);
    // Siblings are linked one way only, so a child that is not first needs a walk to its
    // predecessor. The walk ends only on finding the child, which must therefore be attached.
    if (F::child.get(c, parent) == child) {
        F::child.set(c, parent, next);
    } else {
        u32 k = F::child.get(c, parent);
        while (F::next.get(c, k) != child) {
            k = F::next.get(c, k);
            preempt(c);
        }
        F::next.set(c, k, next);
    }
    O::parent.set(c, child, 0);
    F::next.set(c, child, 0);
    F::root.set(c, child, child);
    for (u32 k = F::child.get(c, child); k; k = F::next.get(c, k)) rw_frame_set_subtree_root(c, k, child);
    // Comes after the root fields are set, so that the child itself is marked and not its former
    // root. The old hierarchy needs no marking, as none of its LTMs depend on the child.
    rw_frame_mark_dirty(c, child);
    ret(c, child);
}

GAME_FUNC(_rwFrameSetSubtreeRoot, 0x1BAFE8, SIZE_UNKNOWN) {
    enter(c, 0x1BAFE8);
    rw_frame_set_subtree_root(c, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RwFrameGetRoot, 0x1BA9D0, SIZE_UNKNOWN) {
    enter(c, 0x1BA9D0);
    ret(c, F::root.get(c, arg(c, 0)));
}

// Counts the frame itself: a root with two children, one of which has a child, gives 4.
GAME_FUNC(RwFrameCount, 0x1BAD28, SIZE_UNKNOWN) {
    enter(c, 0x1BAD28);
    u32 f = arg(c, 0);
    s32 n = 1;
    for (u32 k = F::child.get(c, f); k; k = F::next.get(c, k))
        n = add32(n, call<s32>(c, addr_of::RwFrameCount, RwFrameCount, k));
    ret(c, n);
}

GAME_FUNC(RwFrameForAllChildren, 0x1BA6D0, SIZE_UNKNOWN) {
    enter(c, 0x1BA6D0);
    u32 f = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    for (u32 k = F::child.get(c, f); k;) {
        // Read before the callback, which may therefore detach or destroy the child it is given.
        // Only direct children are visited, and a callback result of 0 ends the walk.
        u32 next = F::next.get(c, k);
        if (call<u32>(c, addr_of::RwFrameForAllChildren, cb, k, data) == 0) break;
        k = next;
        preempt(c);
    }
    ret(c, f);
}

GAME_FUNC(RwFrameForAllObjects, 0x1BA1B0, SIZE_UNKNOWN) {
    enter(c, 0x1BA1B0);
    u32 f = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 head = f + F::objectList;
    for (u32 link = ld<u32>(c, head); link != head;) {
        // Read first so that the callback may unlink its object. The list is circular, and the
        // walk ends on coming back to the head.
        u32 next = ld<u32>(c, link);
        if (call<u32>(c, addr_of::RwFrameForAllObjects, cb, link - RW_OBJECT_LINK, data) == 0) break;
        link = next;
        preempt(c);
    }
    ret(c, f);
}

GAME_FUNC(RwFrameTranslate, 0x1BA228, SIZE_UNKNOWN) {
    enter(c, 0x1BA228);
    transform(c, addr_of::RwFrameTranslate, RwMatrixTranslate, arg(c, 0), arg(c, 1), arg<s32>(c, 2));
}

GAME_FUNC(RwFrameRotate, 0x1BA2A8, SIZE_UNKNOWN) {
    enter(c, 0x1BA2A8);
    u32 f = arg(c, 0), axis = arg(c, 1);
    s32 op = arg<s32>(c, 2);
    // The angle is a float argument with its own numbering, which is why this call does not go
    // through transform.
    float angle = farg(c, 0);
    call(c, addr_of::RwFrameRotate, RwMatrixRotate, f + F::modelling, axis, angle, op);
    rw_frame_mark_dirty(c, f);
    ret(c, f);
}

GAME_FUNC(RwFrameScale, 0x1BA328, SIZE_UNKNOWN) {
    enter(c, 0x1BA328);
    transform(c, addr_of::RwFrameScale, RwMatrixScale, arg(c, 0), arg(c, 1), arg<s32>(c, 2));
}

GAME_FUNC(RwFrameTransform, 0x1BA3A8, SIZE_UNKNOWN) {
    enter(c, 0x1BA3A8);
    transform(c, addr_of::RwFrameTransform, RwMatrixTransform, arg(c, 0), arg(c, 1), arg<s32>(c, 2));
}

GAME_FUNC(RwFrameOrthoNormalize, 0x1BA428, SIZE_UNKNOWN) {
    enter(c, 0x1BA428);
    u32 f = arg(c, 0);
    // Source and destination are the same matrix, so the result replaces the old one.
    call(c, addr_of::RwFrameOrthoNormalize, RwMatrixOrthoNormalize, f + F::modelling, f + F::modelling);
    rw_frame_mark_dirty(c, f);
    ret(c, f);
}

GAME_FUNC(RwFrameSetIdentity, 0x1BA4A8, SIZE_UNKNOWN) {
    enter(c, 0x1BA4A8);
    u32 f = arg(c, 0);
    identity_rows(c, f + F::modelling);
    RwMatrix::flags.set(c, f + F::modelling, RwMatrix::flags.get(c, f + F::modelling) | 0x20003u);
    rw_frame_mark_dirty(c, f);
    ret(c, f);
}

// No sync function runs here: the call marks the frame, and its objects follow in the next
// synchronisation.
GAME_FUNC(RwFrameUpdateObjects, 0x1BAA18, SIZE_UNKNOWN) {
    enter(c, 0x1BAA18);
    u32 f = arg(c, 0);
    rw_frame_mark_dirty(c, f);
    ret(c, f);
}

GAME_FUNC(RwFrameDirty, 0x1BAD18, SIZE_UNKNOWN) { rw_frame_dirty_body(c, arg(c, 0)); }
