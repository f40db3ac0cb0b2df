// Frame synchronisation: the passes that rebuild the LTMs of the dirty
// hierarchies and call the sync function of every object hanging on them;
// attaching objects to frames; and the cloning of hierarchies, which links
// each source frame to its clone through its root field until the purge.
#include "game/main/rw/engine/rwengine.h"

namespace {

using F = RwFrame;
using O = RwObject;

// The masks below clear what a pass has finished: 0xFB the LTM bit of a frame (4), 0xF7 its
// objects bit (8), 0xF3 both.
u8 pflags(EeCtx* c, u32 f) { return O::privateFlags.get(c, f); }
void set_pflags(EeCtx* c, u32 f, u8 v) { O::privateFlags.set(c, f, v); }

// Calls each object's sync function, reading the next link after the call.
void sync_objects(EeCtx* c, u32 from, u32 frame) {
    // The list is circular, so a frame without objects has a head that points to itself and the
    // loop does not run.
    u32 head = frame + F::objectList;
    for (u32 link = ld<u32>(c, head); link != head; link = ld<u32>(c, link)) {
        u32 obj = link - RW_OBJECT_LINK;
        call(c, from, RwObjectHasFrame::sync.get(c, obj), obj);
    }
}

void build_ltm(EeCtx* c, u32 from, u32 frame, u32 parent) {
    // Reads the parent's LTM, which must be up to date by now; hence each pass handles a frame
    // before its children.
    call(c, from, RwMatrixMultiply, frame + F::ltm, frame + F::modelling, parent + F::ltm);
}

void subtree_ltm_and_objects(EeCtx* c, u32 from, u32 frame, u8 inherited) {
    for (; frame; frame = F::next.get(c, frame)) {
        // Combines the marks from above with the frame's own. It starts again from inherited for
        // each sibling, so a marked frame forces a rebuild of its descendants but not of its
        // siblings.
        u8 e = inherited | pflags(c, frame);
        if (e & rwFRAMEPRIVATESUBTREESYNCLTM) build_ltm(c, from, frame, O::parent.get(c, frame));
        // The LTM is in place before the sync functions run, so they can read it.
        sync_objects(c, from, frame);
        // The flags are read again after the sync functions, so other bits they may have set are
        // kept.
        set_pflags(c, frame, pflags(c, frame) & 0xF3);
        subtree_ltm_and_objects(c, from, F::child.get(c, frame), e);
        preempt(c);
    }
}

// For hierarchies whose LTMs are already current: the objects are synchronised and no matrix is
// touched.
void subtree_objects(EeCtx* c, u32 from, u32 frame) {
    for (; frame; frame = F::next.get(c, frame)) {
        sync_objects(c, from, frame);
        set_pflags(c, frame, pflags(c, frame) & 0xF7);
        subtree_objects(c, from, F::child.get(c, frame));
        preempt(c);
    }
}

void subtree_ltm(EeCtx* c, u32 from, u32 frame, u8 inherited) {
    for (; frame; frame = F::next.get(c, frame)) {
        u8 e = inherited | pflags(c, frame);
        if (e & rwFRAMEPRIVATESUBTREESYNCLTM) {
            build_ltm(c, from, frame, O::parent.get(c, frame));
            // Only the LTM bit goes; the objects bit stays set for a later pass.
            set_pflags(c, frame, pflags(c, frame) & 0xFB);
        }
        subtree_ltm(c, from, F::child.get(c, frame), e);
        preempt(c);
    }
}

void sync_dirty_root(EeCtx* c, u32 from, u32 root) {
    // Two cases: with the hierarchy's LTM bit set, matrices and objects are handled in one walk.
    // With it clear, sync_hierarchy_ltm has already rebuilt the matrices and only the objects
    // remain.
    u8 flags = pflags(c, root);
    if (flags & rwFRAMEPRIVATEHIERARCHYSYNCLTM) {
        // A root has no parent to multiply by, so its LTM is a copy of its modelling matrix.
        if (flags & rwFRAMEPRIVATESUBTREESYNCLTM) rw_frame_copy_matrix(c, root + F::ltm, root + F::modelling);
        sync_objects(c, from, root);
        for (u32 k = F::child.get(c, root); k; k = F::next.get(c, k)) {
            u8 e = (flags & rwFRAMEPRIVATESUBTREESYNCLTM) | pflags(c, k);
            if (e & rwFRAMEPRIVATESUBTREESYNCLTM) build_ltm(c, from, k, root);
            sync_objects(c, from, k);
            set_pflags(c, k, pflags(c, k) & 0xF3);
            subtree_ltm_and_objects(c, from, F::child.get(c, k), e);
        }
    } else {
        sync_objects(c, from, root);
        for (u32 k = F::child.get(c, root); k; k = F::next.get(c, k)) {
            sync_objects(c, from, k);
            set_pflags(c, k, pflags(c, k) & 0xF7);
            subtree_objects(c, from, F::child.get(c, k));
        }
    }
    // Clears all four marks, 0x0F to 0x00, so that the next rw_frame_mark_dirty links the root
    // again. The upper bits, such as the static one, are kept.
    set_pflags(c, root, flags & 0xF0);
}

void sync_hierarchy_ltm(EeCtx* c, u32 from, u32 root) {
    // Rebuilds the matrices without calling any sync function, for callers that need an LTM before
    // the regular pass.
    u8 flags = pflags(c, root);
    if (flags & rwFRAMEPRIVATESUBTREESYNCLTM) rw_frame_copy_matrix(c, root + F::ltm, root + F::modelling);
    for (u32 k = F::child.get(c, root); k; k = F::next.get(c, k)) {
        u8 e = flags | pflags(c, k);
        if (e & rwFRAMEPRIVATESUBTREESYNCLTM) {
            build_ltm(c, from, k, root);
            set_pflags(c, k, pflags(c, k) & 0xFB);
        }
        subtree_ltm(c, from, F::child.get(c, k), e);
    }
    // Clears bits 1 and 4 only: 0x0F becomes 0x0A. The remaining 2 shows that the root is still on
    // the dirty list, so a new mark does not link it twice, and the next sync_dirty_root takes the
    // objects-only branch.
    set_pflags(c, root, flags & 0xFA);
}

// Closes the gap between the neighbours but leaves the object's own link and parent fields as they
// were.
void unlink_object(EeCtx* c, u32 obj) {
    u32 next = RwObjectHasFrame::linkNext.get(c, obj), prev = RwObjectHasFrame::linkPrev.get(c, obj);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
}

void release(EeCtx* c, u32 from, u32 frame) {
    call(c, from, rwFreeListFreeFn.get(c), rw_frame_free_list(c), frame);
}

// A failed clone gives back everything it built: the child clones with
// their plugin destructors, the new record without (its constructors have
// not run).
u32 clone_subtree(EeCtx* c, u32 from, u32 src, u32 clone_root) {
    u32 f = call<u32>(c, from, rwFreeListAllocFn.get(c), rw_frame_free_list(c), RW_FRAME_HINT);
    if (f == 0) return 0;
    // Passing 0 makes the first clone the root of the new hierarchy; deeper calls receive that
    // root.
    if (clone_root == 0) clone_root = f;
    O::type.set(c, f, O::type.get(c, src));
    O::subType.set(c, f, O::subType.get(c, src));
    O::flags.set(c, f, O::flags.get(c, src));
    // The clone is on no dirty list and its dirty links are not filled in. Without mask 3,
    // destroy_subtree will not try to follow them.
    set_pflags(c, f, pflags(c, src) & 0xFC);
    // The clone starts with no objects attached; those of the source stay where they are.
    st<u32>(c, f + F::objectList, f + F::objectList);
    st<u32>(c, f + F::objectList + 4, f + F::objectList);
    O::parent.set(c, f, 0);
    rw_frame_copy_matrix(c, f + F::modelling, src + F::modelling);
    F::child.set(c, f, 0);
    F::next.set(c, f, 0);
    F::root.set(c, f, clone_root);
    // From here until the purge, the source's root field names its clone, so code that copies
    // references can map a source frame to its clone.
    F::root.set(c, src, f);
    for (u32 k = F::child.get(c, src); k; k = F::next.get(c, k)) {
        u32 kc = clone_subtree(c, from, k, clone_root);
        if (kc == 0) {
            for (u32 d = F::child.get(c, f); d;) {
                // Read before the child clone is destroyed along with its record.
                u32 next = F::next.get(c, d);
                call(c, from, RwFrameDestroyHierarchy, d);
                d = next;
            }
            release(c, from, f);
            return 0;
        }
        O::parent.set(c, kc, f);
        // Each child clone goes to the front, so source children A, B, C come out as C, B, A.
        F::next.set(c, kc, F::child.get(c, f));
        F::child.set(c, f, kc);
        preempt(c);
    }
    // Plugin data is built and copied once the children are attached, so the children's plugins
    // run before those of their parent.
    call(c, from, _rwPluginRegistryInitObject, rwFrameRegistry, f);
    call(c, from, _rwPluginRegistryCopyObject, rwFrameRegistry, f, src);
    return f;
}

void purge(EeCtx* c, u32 frame) {
    // The old root fields name clones and cannot be used. The right root comes from the parent,
    // which lies outside the cloned part; without a parent the frame is its own root.
    u32 parent = O::parent.get(c, frame);
    u32 root = parent ? F::root.get(c, parent) : frame;
    F::root.set(c, frame, root);
    for (u32 k = F::child.get(c, frame); k; k = F::next.get(c, k)) rw_frame_set_subtree_root(c, k, root);
}

u32 clone_and_link(EeCtx* c, u32 from, u32 frame) {
    u32 clone = clone_subtree(c, from, frame, 0);
    if (clone) {
        set_pflags(c, clone, pflags(c, clone) & 0xFC);
        // Marks the clone as a dirty root. Its LTMs were not copied, and the mark has the next
        // pass rebuild them for the whole hierarchy. After a failure there is nothing to mark, but
        // the source still needs a purge, which both callers do.
        call(c, from, RwFrameUpdateObjects, clone);
    }
    return clone;
}

}  // namespace

GAME_FUNC(_rwFrameSyncDirty, 0x1BF228, SIZE_UNKNOWN) {
    enter(c, 0x1BF228);
    // Syncing a root clears its flags but leaves its link in place, so the walk can go on from it.
    for (u32 link = ld<u32>(c, RW_DIRTY_HEAD); link != RW_DIRTY_HEAD; link = ld<u32>(c, link)) {
        sync_dirty_root(c, addr_of::_rwFrameSyncDirty, link - F::dirtyNext.off);
        preempt(c);
    }
    // The whole list is emptied at once instead of unlinking root by root.
    st<u32>(c, RW_DIRTY_HEAD, RW_DIRTY_HEAD);
    st<u32>(c, RW_DIRTY_HEAD + 4, RW_DIRTY_HEAD);
    ret(c, 1);
}

// Clears the root's marks but does not unlink it; _rwFrameSyncDirty empties the list after its own
// walk.
GAME_FUNC(_rwFrameSyncDirtyRoot, 0x1BF048, SIZE_UNKNOWN) {
    enter(c, 0x1BF048);
    sync_dirty_root(c, addr_of::_rwFrameSyncDirtyRoot, arg(c, 0));
}

GAME_FUNC(_rwFrameSyncSubtreeLTMAndObjects, 0x1BF358, SIZE_UNKNOWN) {
    enter(c, 0x1BF358);
    subtree_ltm_and_objects(c, addr_of::_rwFrameSyncSubtreeLTMAndObjects, arg(c, 0), arg<u8>(c, 1));
}

GAME_FUNC(_rwFrameSyncSubtreeObjects, 0x1BF420, SIZE_UNKNOWN) {
    enter(c, 0x1BF420);
    subtree_objects(c, addr_of::_rwFrameSyncSubtreeObjects, arg(c, 0));
}

GAME_FUNC(_rwFrameSyncHierarchyLTM, 0x1BF290, SIZE_UNKNOWN) {
    enter(c, 0x1BF290);
    sync_hierarchy_ltm(c, addr_of::_rwFrameSyncHierarchyLTM, arg(c, 0));
}

GAME_FUNC(_rwFrameSyncSubtreeLTM, 0x1BF4A8, SIZE_UNKNOWN) {
    enter(c, 0x1BF4A8);
    subtree_ltm(c, addr_of::_rwFrameSyncSubtreeLTM, arg(c, 0), arg<u8>(c, 1));
}

void rw_frame_sync_hierarchy_ltm(EeCtx* c, u32 from, u32 root) { sync_hierarchy_ltm(c, from, root); }

GAME_FUNC(RwFrameGetLTM, 0x1BA9D8, SIZE_UNKNOWN) { rw_frame_get_ltm_body(c, arg(c, 0)); }

GAME_FUNC(_rwObjectHasFrameSetFrame, 0x1C1C30, SIZE_UNKNOWN) {
    enter(c, 0x1C1C30);
    u32 obj = arg(c, 0), frame = arg(c, 1);
    // Must look at the old frame before the next line overwrites it. A parent of 0 means the
    // object is on no list.
    if (O::parent.get(c, obj)) unlink_object(c, obj);
    O::parent.set(c, obj, frame);
    // A frame of 0 only detaches the object, with nothing to mark.
    if (frame == 0) return;
    u32 head = frame + F::objectList, link = obj + RW_OBJECT_LINK, first = ld<u32>(c, head);
    RwObjectHasFrame::linkPrev.set(c, obj, head);
    RwObjectHasFrame::linkNext.set(c, obj, first);
    // With no objects yet, first is the head itself, and this sets the head's prev.
    st<u32>(c, first + 4, link);
    st<u32>(c, head, link);
    // Marks the frame so that the next pass calls the new object's sync function.
    call(c, addr_of::_rwObjectHasFrameSetFrame, RwFrameUpdateObjects, frame);
}

// Unlinks without clearing the object's parent, unlike _rwObjectHasFrameSetFrame with a frame of
// 0.
GAME_FUNC(_rwObjectHasFrameReleaseFrame, 0x1C1CA0, SIZE_UNKNOWN) {
    enter(c, 0x1C1CA0);
    u32 obj = arg(c, 0);
    if (O::parent.get(c, obj)) unlink_object(c, obj);
}

// Neither marks the clone nor purges the source; both are left to the caller.
GAME_FUNC(_rwFrameCloneSubtree, 0x1B9F88, SIZE_UNKNOWN) {
    enter(c, 0x1B9F88);
    ret(c, clone_subtree(c, addr_of::_rwFrameCloneSubtree, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(RwFrameCloneHierarchy, 0x1BA560, SIZE_UNKNOWN) {
    enter(c, 0x1BA560);
    u32 f = arg(c, 0);
    u32 clone = clone_and_link(c, addr_of::RwFrameCloneHierarchy, f);
    // Runs whether or not the cloning succeeded, as either way the source's root fields have been
    // changed.
    purge(c, f);
    ret(c, clone);
}

GAME_FUNC(_rwFrameCloneAndLinkClones, 0x1BAE20, SIZE_UNKNOWN) {
    enter(c, 0x1BAE20);
    u32 f = arg(c, 0);
    u32 clone = clone_and_link(c, addr_of::_rwFrameCloneAndLinkClones, f);
    // After a success the source keeps its links to the clones, and the caller must finish with
    // _rwFramePurgeClone. Until then RwFrameGetRoot on a source frame gives its clone, and marking
    // that frame dirty would mark the clone. After a failure the links name released records, so
    // they are purged at once.
    if (clone == 0) purge(c, f);
    ret(c, clone);
}

GAME_FUNC(_rwFramePurgeClone, 0x1BAE68, SIZE_UNKNOWN) {
    enter(c, 0x1BAE68);
    u32 f = arg(c, 0);
    purge(c, f);
    ret(c, f);
}
