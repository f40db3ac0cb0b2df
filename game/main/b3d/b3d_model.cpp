// Model slots: clumps read from memory or cloned, with their animation
// hierarchy and two blend hierarchies, linked in slot order; models joined
// to other models' nodes and taken off again; single atomics copied between
// models and removed; morph chains rebuilt; and the hierarchy finder, the
// node lookup and the skin callback the other steps share.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"

namespace {
using M = B3DModel;

// Pure address arithmetic without a range check, so a slot number from a caller has to pass
// valid() first.
u32 record(EeCtx* c, s32 n) { return B3D_ModelPool.get(c) + B3D_MODEL_SIZE * (u32)n; }
bool valid(EeCtx* c, s32 n) { return n >= 0 && n < B3D_ModelCount.get(c); }
// The clump word alone decides whether a slot is taken. The record is read directly, so n must lie
// in the pool.
bool in_use(EeCtx* c, s32 n) { return M::clump.get(c, record(c, n)) != 0; }
u32 root_frame(EeCtx* c, u32 m) { return ld<u32>(c, M::clump.get(c, m) + 4); }

s32 first_free(EeCtx* c) {
    for (s32 n = 0; n < B3D_ModelCount.get(c); n++)
        if (!in_use(c, n)) return n;
    return -1;
}

// Walks the whole list, since a parent keeps no record of its children; only the child's
// parentModel names the link.
bool has_children(EeCtx* c, s32 n) {
    for (u32 m = B3D_ModelHead.get(c); m; m = M::next.get(c, m))
        if (M::parentModel.get(c, m) == n) return true;
    return false;
}

// Keeps the list in ascending slot order by searching down for the nearest used slot. With 1 and 4
// in use, inserting 3 passes the free slot 2, takes over 1's link to 4 and is then linked behind
// 1.
void insert(EeCtx* c, s32 n) {
    u32 r = record(c, n);
    for (s32 s = n - 1; s >= 0; s--) {
        if (!in_use(c, s)) continue;
        M::next.set(c, r, M::next.get(c, record(c, s)));
        M::next.set(c, record(c, s), r);
        return;
    }
    // No lower slot is in use, so the record becomes the head. This also covers an empty list,
    // where next becomes 0.
    M::next.set(c, r, B3D_ModelHead.get(c));
    B3D_ModelHead.set(c, r);
}

// The head has no predecessor and is handled apart. A record that is not on the list changes
// nothing, and the record's own next word is left as it was.
void unlink(EeCtx* c, u32 r) {
    if (B3D_ModelHead.get(c) == r) return B3D_ModelHead.set(c, M::next.get(c, r));
    for (u32 p = B3D_ModelHead.get(c); p; p = M::next.get(c, p)) {
        if (M::next.get(c, p) == r) {
            M::next.set(c, p, M::next.get(c, r));
            return;
        }
    }
}

// Writes an identity matrix: rows are 16 bytes apart, so the diagonal is at 0, 20 and 40, and the
// position at 48 stays zero.
void reset_matrix(EeCtx* c, u32 m) {
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, m + i, 0);
    st<float>(c, m, 1.0f);
    st<float>(c, m + 20, 1.0f);
    st<float>(c, m + 40, 1.0f);
    // The loop has already zeroed this word, so the result is exactly 0x20003.
    st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
}

u32 node_frame(EeCtx* c, u32 h, s32 id) { return call<u32>(c, 0, addr_of::B3D_GetNodeFrame, h, id); }

// The blend hierarchies made from the model's hierarchy h.
void make_blend_hierarchies(EeCtx* c, u32 m, u32 h) {
    // Flags and key frame size are copied from h, so the caller must have set its own flag bits in
    // h before this call.
    u32 flags = ld<u32>(c, h), keys = ld<u32>(c, ld<u32>(c, h + 32) + 32);
    // A hierarchy that could not be created is stored as 0, which the later joint and delete steps
    // skip.
    for (Field<u32> f : {M::blend0, M::blend1}) {
        u32 b = call<u32>(c, 0, addr_of::RpHAnimHierarchyCreateFromHierarchy, h, flags, keys);
        f.set(c, m, b);
        if (b) call(c, 0, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, ld<u32>(c, b + 32), 1);
    }
}

// rootMatrix points into the root frame itself, at frame + 16, so writing through it moves the
// model. It is valid only as long as the clump exists.
void place_root(EeCtx* c, u32 m) {
    u32 frame = root_frame(c, m);
    M::rootMatrix.set(c, m, frame + 16);
    reset_matrix(c, frame + 16);
    call(c, 0, addr_of::RwFrameOrthoNormalize, frame);
}
}  // namespace

// (clump data, dictionary slot or negative, slot or negative) -> the slot, or -1.
void B3D_SetModel(EeCtx* c) {
    u32 data = arg(c, 0);
    s32 dict = arg<s32>(c, 1), n = arg<s32>(c, 2);
    if (n >= B3D_ModelCount.get(c)) return ret(c, -1);
    // A negative slot asks for the lowest free one; the assignment inside the condition also
    // catches a full pool.
    if (n < 0 && (n = first_free(c)) < 0) return ret(c, -1);
    if (in_use(c, n)) return ret(c, -1);
    u32 m = record(c, n);
    // The record is reset before anything is read. The clump word is not written until the read
    // succeeds, so after a failure the slot still counts as free.
    M::scene.set(c, m, -1);
    M::nextAnim.set(c, m, -1);
    M::next.set(c, m, 0);
    M::parentModel.set(c, m, -1);
    M::jointNode.set(c, m, -1);
    M::jointParentFrame.set(c, m, 0);
    M::flags.set(c, m, 0);
    M::hierarchy.set(c, m, 0);
    M::blend0.set(c, m, 0);
    M::blend1.set(c, m, 0);
    M::currentAnim.set(c, m, -1);
    M::preRenderCB.set(c, m, 0);
    M::postRenderCB.set(c, m, 0);
    bool temporary = false;
    if (dict < 0) {
        // Without a dictionary slot, a new empty dictionary is made current for the length of the
        // read. If it cannot be created, current is set to 0 and nothing is destroyed at the end.
        u32 d = call<u32>(c, 0, addr_of::RwTexDictionaryCreate);
        temporary = d != 0;
        call(c, 0, addr_of::RwTexDictionarySetCurrent, d);
    } else if (dict < B3D_DictCount.get(c)) {
        // An empty dictionary slot leaves the current dictionary unchanged.
        if (u32 d = ld<u32>(c, B3D_DictPool.get(c) + 4 * (u32)dict)) call(c, 0, addr_of::RwTexDictionarySetCurrent, d);
    }
    s32 result = -1;
    GuestFrame f(c, 16);
    if (u32 s = b3d_open_memory_stream(c, data, f.addr())) {
        u32 clump = 0;
        if (call<u32>(c, 0, addr_of::RwStreamFindChunk, s, 0x10, 0, 0))
            clump = call<u32>(c, 0, addr_of::RpClumpStreamRead, s);
        // The stream is closed whether or not a clump was found, before the clump is processed.
        call(c, 0, RwStreamClose, s, f.addr());
        if (clump) {
            M::clump.set(c, m, clump);
            u32 h = call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, clump);
            M::hierarchy.set(c, m, h);
            if (h) {
                // These bits must be set before make_blend_hierarchies, which copies the flag word
                // into both blend hierarchies.
                st<u32>(c, h, ld<u32>(c, h) | 0x3000u);
                call(c, 0, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, ld<u32>(c, h + 32), 1);
                call(c, 0, addr_of::RpHAnimHierarchyAttach, h);
                make_blend_hierarchies(c, m, h);
            }
            call(c, 0, addr_of::RwFrameUpdateObjects, root_frame(c, m));
            // These passes visit each atomic of the new clump. The second receives the address of
            // the record's morphLength as its data.
            call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicReadNodeUserData, 0);
            call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicGetMorphDurationCB,
                 m + M::morphLength.off);
            call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicMorphSphereCB, 0);
            place_root(c, m);
            // Linking comes last, so the list never holds a model whose read failed.
            insert(c, n);
            result = n;
        }
    }
    // The temporary dictionary is fetched back as the current one, so nothing between its creation
    // and this line may select another.
    if (temporary) call(c, 0, addr_of::RwTexDictionaryDestroy, call<u32>(c, 0, addr_of::RwTexDictionaryGetCurrent));
    ret(c, result);
}

// (source slot, destination slot or negative) -> the destination; 0 or -1 when refused.
void B3D_CloneModel(EeCtx* c) {
    s32 a = arg<s32>(c, 0), n = arg<s32>(c, 1);
    if (!valid(c, a) || !in_use(c, a)) return ret(c, 0);
    u32 src = record(c, a);
    // Joining moves a frame of the child into the parent's frame tree. A source on either side of
    // a joint no longer has a tree of its own, so it is refused.
    if (M::parentModel.get(c, src) != -1 || has_children(c, a)) return ret(c, 0);
    if (n >= B3D_ModelCount.get(c)) return ret(c, 0);
    if (n < 0 && (n = first_free(c)) < 0) return ret(c, -1);
    if (in_use(c, n)) return ret(c, -1);
    u32 clump = call<u32>(c, 0, addr_of::RpClumpClone, M::clump.get(c, src));
    if (!clump) return ret(c, -1);
    u32 m = record(c, n);
    M::clump.set(c, m, clump);
    // The hierarchy is looked up among the clone's own frames; sharing the source's would tie both
    // models to one pose.
    u32 h = call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, clump);
    M::hierarchy.set(c, m, h);
    if (h) {
        st<u32>(c, h, ld<u32>(c, h) | 0x3000u);
        call(c, 0, addr_of::RpHAnimHierarchyAttach, h);
        call(c, 0, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, ld<u32>(c, h + 32), 1);
        make_blend_hierarchies(c, m, h);
    }
    M::scene.set(c, m, -1);
    M::jointNode.set(c, m, -1);
    M::flags.set(c, m, 0);
    M::parentModel.set(c, m, -1);
    M::jointParentFrame.set(c, m, 0);
    M::preRenderCB.set(c, m, 0);
    // The length is copied from the source, where B3D_SetModel measures it from the atomics.
    M::morphLength.set(c, m, M::morphLength.get(c, src));
    M::postRenderCB.set(c, m, 0);
    place_root(c, m);
    insert(c, n);
    ret(c, n);
}

// (slot) -> 1; 0 when refused; -1 when the clump is not destroyed.
void B3D_DelModel(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (!valid(c, n) || !in_use(c, n)) return ret(c, 0);
    u32 m = record(c, n);
    // Joints have to be undone with B3D_RemoveChildModel first, both the model's own and those of
    // its children, or the delete is refused with 0.
    if (M::parentModel.get(c, m) != -1 || has_children(c, n)) return ret(c, 0);
    if (u32 h = M::hierarchy.get(c, m)) {
        // The hierarchy is detached from its frames before it is destroyed. Each of the three
        // words is then zeroed, so later node lookups on the slot fail.
        call(c, 0, addr_of::RpHAnimHierarchyDetach, h);
        for (Field<u32> f : {M::hierarchy, M::blend0, M::blend1}) {
            if (u32 x = f.get(c, m)) {
                call(c, 0, addr_of::RpHAnimHierarchyDestroy, x);
                f.set(c, m, 0);
            }
        }
    }
    // unlink must run while the record's next word still leads to the rest of the list.
    unlink(c, m);
    M::rootMatrix.set(c, m, 0);
    if (call<s32>(c, 0, addr_of::RpClumpDestroy, M::clump.get(c, m)) != 1) return ret(c, -1);
    M::postRenderCB.set(c, m, 0);
    // Zeroing this word is what frees the slot for first_free and in_use.
    M::clump.set(c, m, 0);
    M::preRenderCB.set(c, m, 0);
    ret(c, 1);
}

// (slot) -> the record, or 0 outside the pool.
GAME_FUNC(B3D_GetModel, 0x1178E0, SIZE_UNKNOWN) {
    enter(c, 0x1178E0);
    s32 n = arg<s32>(c, 0);
    ret(c, valid(c, n) ? record(c, n) : 0u);
}

// (parent slot, child slot, parent node, child node) -> 1, or 0.
void B3D_JointModel(EeCtx* c) {
    s32 p = arg<s32>(c, 0), ch = arg<s32>(c, 1), pn = arg<s32>(c, 2), cn = arg<s32>(c, 3);
    if (!valid(c, p) || !valid(c, ch) || !in_use(c, p) || !in_use(c, ch)) return ret(c, 0);
    u32 pm = record(c, p), cm = record(c, ch);
    // A model hangs from at most one parent; a second joint needs B3D_RemoveChildModel first.
    if (M::parentModel.get(c, cm) != -1) return ret(c, 0);
    // The child goes back to identity so that it sits exactly on the parent's node. This happens
    // before the nodes are checked, so a call refused below has already lost the child's
    // placement.
    reset_matrix(c, M::rootMatrix.get(c, cm));
    reset_matrix(c, root_frame(c, cm) + 16);
    call(c, 0, addr_of::RwFrameUpdateObjects, root_frame(c, cm));
    u32 ph = M::hierarchy.get(c, pm), chh = M::hierarchy.get(c, cm);
    // Node -1 or a model without a hierarchy gives frame 0, and the joint is refused.
    u32 pf = (pn == -1 || !ph) ? 0 : node_frame(c, ph, pn);
    if (!pf) return ret(c, 0);
    u32 cf = (cn == -1 || !chh) ? 0 : node_frame(c, chh, cn);
    if (!cf) return ret(c, 0);
    // The flag word must be saved before the loop overwrites it, because B3D_RemoveChildModel
    // restores it from here.
    M::savedHierarchyFlags.set(c, cm, ld<u32>(c, chh));
    for (Field<u32> f : {M::hierarchy, M::blend0, M::blend1})
        if (u32 x = f.get(c, cm)) st<u32>(c, x, 0x1000u);
    // The joint frame's parent is read now because RwFrameAddChild below replaces it.
    M::jointParentFrame.set(c, cm, ld<u32>(c, cf + 4));
    M::parentModel.set(c, cm, (s16)p);
    M::jointNode.set(c, cm, (s16)cn);
    call(c, 0, addr_of::RwFrameAddChild, pf, cf);
    ret(c, 1);
}

// (child slot) -> 1, or 0: the joint node back under its former parent frame.
void B3D_RemoveChildModel(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (!valid(c, n) || !in_use(c, n)) return ret(c, 0);
    u32 m = record(c, n);
    if (M::parentModel.get(c, m) == -1) return ret(c, 0);
    u32 h = M::hierarchy.get(c, m);
    s16 node = M::jointNode.get(c, m);
    u32 f = (!h || node == -1) ? 0 : node_frame(c, h, node);
    // If the node can no longer be found, nothing has been changed and the model stays joined.
    if (!f) return ret(c, 0);
    call(c, 0, addr_of::RwFrameRemoveChild, f);
    // A joint node that was its clump's root had no parent; it is then only taken off and left on
    // its own.
    if (u32 parent = M::jointParentFrame.get(c, m)) call(c, 0, addr_of::RwFrameAddChild, parent, f);
    M::jointNode.set(c, m, -1);
    M::parentModel.set(c, m, -1);
    M::jointParentFrame.set(c, m, 0);
    u32 saved = M::savedHierarchyFlags.get(c, m);
    // One saved word serves all three hierarchies, since the blend hierarchies were created with
    // the main one's flags.
    for (Field<u32> fl : {M::hierarchy, M::blend0, M::blend1})
        if (u32 x = fl.get(c, m)) st<u32>(c, x, saved);
    ret(c, 1);
}

// (destination slot, node, source slot, node) -> 1, or 0: a copy of the
// source node's atomic on the destination node.
void B3D_AddGeometry(EeCtx* c) {
    s32 d = arg<s32>(c, 0), dn = arg<s32>(c, 1), s = arg<s32>(c, 2), sn = arg<s32>(c, 3);
    if (!valid(c, d) || !valid(c, s)) return ret(c, 0);
    u32 dm = record(c, d), sm = record(c, s);
    // There is no in_use test here. B3D_DelModel zeroes the hierarchy word, so an emptied slot
    // fails at the node lookup.
    u32 dh = M::hierarchy.get(c, dm), sh = M::hierarchy.get(c, sm);
    u32 f = (dn == -1 || !dh) ? 0 : node_frame(c, dh, dn);
    if (!f) return ret(c, 0);
    u32 sf = (sn == -1 || !sh) ? 0 : node_frame(c, sh, sn);
    u32 atomic = sf ? call<u32>(c, 0, addr_of::B3D_FrameGetAtomic, sf) : 0;
    if (!atomic) return ret(c, 0);
    // The source keeps its own atomic and can be deleted afterwards, as LDVREK_JoinPart does with
    // model 25.
    u32 copy = call<u32>(c, 0, addr_of::RpAtomicClone, atomic);
    if (!copy) return ret(c, 0);
    call(c, 0, addr_of::RpClumpAddAtomic, M::clump.get(c, dm), copy);
    if (!call<u32>(c, 0, addr_of::RpAtomicSetFrame, copy, f)) return ret(c, 0);
    ret(c, 1);
}

// (slot, node or -1) -> 1; 0 when refused; -1 when the atomic is not destroyed.
void B3D_RemoveGeometry(EeCtx* c) {
    s32 n = arg<s32>(c, 0), node = arg<s32>(c, 1);
    if (!valid(c, n) || !in_use(c, n)) return ret(c, 0);
    u32 m = record(c, n), clump = M::clump.get(c, m);
    if (node == -1) {
        // Node -1 strips the model of its atomics. The clump is passed as the data, so the
        // callback knows where to remove from.
        call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicRemoveCB, clump);
        return ret(c, 1);
    }
    u32 h = M::hierarchy.get(c, m);
    // A model without a hierarchy uses its root frame, whatever node was asked for.
    u32 f = h ? node_frame(c, h, node) : root_frame(c, m);
    u32 atomic = f ? call<u32>(c, 0, addr_of::B3D_FrameGetAtomic, f) : 0;
    // A node with nothing on it counts as success, so callers need not check first.
    if (!atomic) return ret(c, 1);
    // The atomic leaves its frame and its clump before it is destroyed, so neither still refers to
    // freed memory.
    call(c, 0, addr_of::RpAtomicSetFrame, atomic, 0);
    call(c, 0, addr_of::RpClumpRemoveAtomic, clump, atomic);
    ret(c, call<u32>(c, 0, addr_of::RpAtomicDestroy, atomic) ? 1 : -1);
}

// (targets, times, slot) -> 1, or -1: the morph chain of every atomic
// rebuilt, and the model's morph length from its first atomic.
void B3D_ModelResetMorphLink(EeCtx* c) {
    u32 targets = arg(c, 0), times = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    if (!valid(c, n) || !in_use(c, n)) return ret(c, -1);
    u32 m = record(c, n), clump = M::clump.get(c, m);
    GuestFrame f(c, 16);
    // The callback gets one pointer, so both arguments are packed into a block: targets at 0,
    // times at 4. The block lives only until this function returns.
    st<u32>(c, f.addr(0), targets);
    st<u32>(c, f.addr(4), times);
    call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicSetMorphLinkCB, f.addr());
    // Runs after the links are rebuilt, because the duration is measured from them.
    call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicGetMorphDurationCB, m + M::morphLength.off);
    ret(c, 1);
}

// (clump) -> the first hierarchy carried by a frame below its root, or 0.
GAME_FUNC(B3D_GetClumpHierarchy, 0x11BF18, SIZE_UNKNOWN) {
    enter(c, 0x11BF18);
    GuestFrame f(c, 16);
    // The callback writes this word only when it finds a hierarchy, so it must start as 0 to
    // report none.
    st<u32>(c, f.addr(), 0);
    call(c, addr_of::B3D_GetClumpHierarchy, addr_of::RwFrameForAllChildren, ld<u32>(c, arg(c, 0) + 4),
         addr_of::B3D_FindHierarchyCB, f.addr());
    ret(c, ld<u32>(c, f.addr()));
}

// (frame, address of the result word) -> 0 when found (the walk ends), else
// the frame after its own children were searched.
GAME_FUNC(B3D_FindHierarchyCB, 0x11BF48, SIZE_UNKNOWN) {
    enter(c, 0x11BF48);
    u32 frame = arg(c, 0), data = arg(c, 1);
    // The frame itself is tested before its children, so the search goes depth first. Returning 0
    // stops RwFrameForAllChildren at this level.
    if (u32 h = call<u32>(c, addr_of::B3D_FindHierarchyCB, addr_of::RpHAnimFrameGetHierarchy, frame)) {
        st<u32>(c, data, h);
        return ret(c, 0);
    }
    call(c, addr_of::B3D_FindHierarchyCB, addr_of::RwFrameForAllChildren, frame, addr_of::B3D_FindHierarchyCB, data);
    // The result word carries a find in a deeper level upwards: once it is set, each level returns
    // 0 and the whole walk ends.
    ret(c, ld<u32>(c, data) ? 0u : frame);
}

// (hierarchy or 0, node id) -> the node's frame, or 0.
GAME_FUNC(B3D_GetNodeFrame, 0x11C238, SIZE_UNKNOWN) {
    enter(c, 0x11C238);
    u32 h = arg(c, 0);
    if (!h) return ret(c, 0);
    s32 i = call<s32>(c, addr_of::B3D_GetNodeFrame, addr_of::RpHAnimIDGetIndex, h, arg<s32>(c, 1));
    // An id the hierarchy does not hold gives a negative index, which must not reach the array
    // below.
    if (i < 0) return ret(c, 0);
    // The node array at h + 16 has 16-byte entries with the frame at offset 12, so index 3 is read
    // at array + 60.
    ret(c, ld<u32>(c, ld<u32>(c, h + 16) + 16 * (u32)i + 12));
}

// (atomic, hierarchy) -> the atomic; a skinned atomic takes the hierarchy.
GAME_FUNC(B3D_SkinAtomicSetHierarchyCB, 0x11BFA0, SIZE_UNKNOWN) {
    enter(c, 0x11BFA0);
    u32 atomic = arg(c, 0);
    u32 geo = ld<u32>(c, atomic + 24);
    // An atomic without geometry or without a skin is passed over. Returning the atomic either way
    // lets an RpClumpForAllAtomics walk go on to the next one.
    if (geo && call<u32>(c, addr_of::B3D_SkinAtomicSetHierarchyCB, addr_of::RpSkinGeometryGetSkin, geo))
        call(c, addr_of::B3D_SkinAtomicSetHierarchyCB, addr_of::RpSkinAtomicSetHAnimHierarchy, atomic, arg(c, 1));
    ret(c, atomic);
}
