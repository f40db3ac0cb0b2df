// The frame extension of bone hierarchies: node ids and the hierarchy a
// frame holds, attaching nodes to frames by id, the plugin's registration
// and engine part, and the extension's stream data.
#include "game/main/rw/hanim/rphanim.h"

using H = RpHAnimHierarchy;
using N = RpHAnimNodeInfo;
using X = RpHAnimFrameExtension;

namespace {

// The index is not checked here, so callers keep it in 0 to numNodes - 1. It also works for a
// sub-hierarchy, whose pNodeInfo points at its first node inside the parent's array.
u32 node(EeCtx* c, u32 h, s32 i) { return H::pNodeInfo.get(c, h) + RP_HANIM_NODE_SIZE * (u32)i; }

// Binds every node bearing `id` to `frame`.
void bind(EeCtx* c, u32 h, s32 id, u32 frame) {
    // The loop does not stop at the first match: ids may repeat, and every node sharing one gets
    // the same frame. An id no node bears leaves the hierarchy as it was.
    for (s32 i = 0, n = H::numNodes.get(c, h); i < n; i++) {
        if (N::nodeID.get(c, node(c, h, i)) == id) N::pFrame.set(c, node(c, h, i), frame);
        preempt(c);
    }
}

}  // namespace

GAME_FUNC(RpHAnimFrameSetID, 0x141F68, SIZE_UNKNOWN) {
    enter(c, 0x141F68);
    X::id.set(c, rp_hanim_ext(c, arg(c, 0)), arg<s32>(c, 1));
    ret(c, 1);
}
GAME_FUNC(RpHAnimFrameGetID, 0x141F80, SIZE_UNKNOWN) {
    enter(c, 0x141F80);
    ret(c, X::id.get(c, rp_hanim_ext(c, arg(c, 0))));
}

// The link runs both ways, extension to hierarchy and hierarchy to parentFrame, and both ends are
// written here. Passing h = 0 unlinks the frame.
GAME_FUNC(RpHAnimFrameSetHierarchy, 0x141E30, SIZE_UNKNOWN) {
    enter(c, 0x141E30);
    u32 f = arg(c, 0), h = arg(c, 1);
    u32 x = rp_hanim_ext(c, f);
    // The old link is cleared before the new one is written, so setting the hierarchy the frame
    // already holds still ends with parentFrame = f.
    if (u32 old = X::hierarchy.get(c, x)) H::parentFrame.set(c, old, 0);
    X::hierarchy.set(c, x, h);
    if (h) H::parentFrame.set(c, h, f);
    ret(c, 1);
}
GAME_FUNC(RpHAnimFrameGetHierarchy, 0x141E58, SIZE_UNKNOWN) {
    enter(c, 0x141E58);
    ret(c, X::hierarchy.get(c, rp_hanim_ext(c, arg(c, 0))));
}

// Returns the index of the first node with the id, or -1 when none has it. Where ids repeat, bind
// reaches the later nodes too, but this lookup does not.
GAME_FUNC(RpHAnimIDGetIndex, 0x141E70, SIZE_UNKNOWN) {
    enter(c, 0x141E70);
    u32 h = arg(c, 0);
    s32 id = arg<s32>(c, 1);
    for (s32 i = 0, n = H::numNodes.get(c, h); i < n; i++) {
        if (N::nodeID.get(c, node(c, h, i)) == id) return ret(c, i);
        preempt(c);
    }
    ret(c, -1);
}

// Also serves as the RwFrameForAllChildren callback: it handles one frame, then recurses into its
// children with the hierarchy as callback data. A frame visited later overwrites the binding of an
// earlier one with the same id.
GAME_FUNC(_rpHAnimAttachFrameSubtree, 0x141F90, SIZE_UNKNOWN) {
    enter(c, 0x141F90);
    u32 f = arg(c, 0), h = arg(c, 1);
    bind(c, h, X::id.get(c, rp_hanim_ext(c, f)), f);
    // Marks the frame as changed so that its matrices and attached objects are brought up to date,
    // whether or not a node was bound to it.
    call(c, addr_of::_rpHAnimAttachFrameSubtree, addr_of::RwFrameUpdateObjects, f);
    call(c, addr_of::_rpHAnimAttachFrameSubtree, addr_of::RwFrameForAllChildren, f, addr_of::_rpHAnimAttachFrameSubtree,
         h);
    // A null return would end RwFrameForAllChildren early, so the frame is handed back to keep its
    // siblings in the walk.
    ret(c, f);
}

// Matching starts at the hierarchy's parent frame, so that link must be in place first, for
// instance through RpHAnimFrameSetHierarchy. The parent is treated like any other frame of the
// tree, and the callback covers everything below it.
GAME_FUNC(RpHAnimHierarchyAttach, 0x141BA0, SIZE_UNKNOWN) {
    enter(c, 0x141BA0);
    u32 h = arg(c, 0);
    u32 p = H::parentFrame.get(c, h);
    bind(c, h, X::id.get(c, rp_hanim_ext(c, p)), p);
    call(c, addr_of::RpHAnimHierarchyAttach, addr_of::RwFrameUpdateObjects, p);
    call(c, addr_of::RpHAnimHierarchyAttach, addr_of::RwFrameForAllChildren, p, addr_of::_rpHAnimAttachFrameSubtree, h);
    ret(c, h);
}

// The single-id form of the subtree walk. Its data argument is the address of a two-word record,
// {hierarchy, id}, since the callback receives only one data word.
GAME_FUNC(_rpHAnimAttachFrameIndexSubtree, 0x142030, SIZE_UNKNOWN) {
    enter(c, 0x142030);
    u32 f = arg(c, 0), rec = arg(c, 1);
    u32 h = ld<u32>(c, rec);
    s32 id = ld<s32>(c, rec + 4);
    if (X::id.get(c, rp_hanim_ext(c, f)) == id) bind(c, h, id, f);
    call(c, addr_of::_rpHAnimAttachFrameIndexSubtree, addr_of::RwFrameUpdateObjects, f);
    call(c, addr_of::_rpHAnimAttachFrameIndexSubtree, addr_of::RwFrameForAllChildren, f,
         addr_of::_rpHAnimAttachFrameIndexSubtree, rec);
    ret(c, f);
}

// The index only selects an id: every node sharing the id of node k is bound, not node k alone. An
// index outside the hierarchy changes nothing and still returns h.
GAME_FUNC(RpHAnimHierarchyAttachFrameIndex, 0x141CC8, SIZE_UNKNOWN) {
    enter(c, 0x141CC8);
    u32 h = arg(c, 0);
    s32 k = arg<s32>(c, 1);
    if (k < 0 || k >= H::numNodes.get(c, h)) return ret(c, h);
    u32 p = H::parentFrame.get(c, h);
    s32 id = N::nodeID.get(c, node(c, h, k));
    if (X::id.get(c, rp_hanim_ext(c, p)) == id) bind(c, h, id, p);
    call(c, addr_of::RpHAnimHierarchyAttachFrameIndex, addr_of::RwFrameUpdateObjects, p);
    // The record lives in this function's guest stack frame, which is enough because the whole
    // walk finishes before the function returns.
    GuestFrame fr(c, 8);
    st<u32>(c, fr.addr(), h);
    st<s32>(c, fr.addr(4), id);
    call(c, addr_of::RpHAnimHierarchyAttachFrameIndex, addr_of::RwFrameForAllChildren, p,
         addr_of::_rpHAnimAttachFrameIndexSubtree, fr.addr());
    ret(c, h);
}

// Clears only the node-to-frame bindings. The parent frame link and the frame extension stay, so
// the hierarchy can be attached again.
GAME_FUNC(RpHAnimHierarchyDetach, 0x141C40, SIZE_UNKNOWN) {
    enter(c, 0x141C40);
    u32 h = arg(c, 0);
    for (s32 i = 0, n = H::numNodes.get(c, h); i < n; i++) N::pFrame.set(c, node(c, h, i), 0);
    ret(c, h);
}

GAME_FUNC(RpHAnimHierarchyDetachFrameIndex, 0x141E18, SIZE_UNKNOWN) {
    enter(c, 0x141E18);
    u32 h = arg(c, 0);
    s32 k = arg<s32>(c, 1);
    if (k >= 0 && k < H::numNodes.get(c, h)) N::pFrame.set(c, node(c, h, k), 0);
    ret(c, h);
}

// Engine part first, then the frame extension, then its stream callbacks, which need the extension
// already registered under the same id. The engine part reserves no data (size 0) and is there for
// its open and close callbacks.
GAME_FUNC(RpHAnimPluginAttach, 0x141EC8, SIZE_UNKNOWN) {
    enter(c, 0x141EC8);
    if (call<s32>(c, addr_of::RpHAnimPluginAttach, addr_of::RwEngineRegisterPlugin, 0, rpHANIMPLUGIN,
                  addr_of::_rpHAnimEngineOpen, addr_of::_rpHAnimEngineClose) < 0)
        return ret(c, 0);
    s32 off = call<s32>(c, addr_of::RpHAnimPluginAttach, addr_of::RwFrameRegisterPlugin, (s32)RP_HANIM_FRAME_EXT_SIZE,
                        rpHANIMPLUGIN, addr_of::_rpHAnimFrameExtConstruct, addr_of::_rpHAnimFrameExtDestruct,
                        addr_of::_rpHAnimFrameExtCopy);
    rpHAnimFrameExtOffset.set(c, off);
    s32 r = call<s32>(c, addr_of::RpHAnimPluginAttach, addr_of::RwFrameRegisterPluginStream, rpHANIMPLUGIN,
                      addr_of::_rpHAnimFrameExtStreamRead, addr_of::_rpHAnimFrameExtStreamWrite,
                      addr_of::_rpHAnimFrameExtStreamGetSize);
    // The offset is stored even when negative, so both results are tested here; 1 means the
    // extension and its stream callbacks were both registered.
    ret(c, r >= 0 && rpHAnimFrameExtOffset.get(c) >= 0 ? 1 : 0);
}

// Creates the free list that hierarchy records are drawn from and registers the keyframe scheme.
// The block sizes come from rpHAnimFreeListParams, so RpHAnimHierarchySetFreeListCreateParams has
// an effect only when called before this.
GAME_FUNC(_rpHAnimEngineOpen, 0x142160, SIZE_UNKNOWN) {
    enter(c, 0x142160);
    u32 obj = arg(c, 0);
    u32 fl = call<u32>(c, addr_of::_rpHAnimEngineOpen, addr_of::RwFreeListCreateAndPreallocateSpace,
                       RP_HANIM_HIERARCHY_SIZE, (u32)rpHAnimFreeListParams.get(c, 0), 4u,
                       (u32)rpHAnimFreeListParams.get(c, 1), rpHAnimHierarchyFreeListStatic, 0x4011Eu);
    rpHAnimHierarchyFreeList.set(c, fl);
    GuestFrame f(c, 48);
    u32 info = f.addr();
    const u32 words[12] = {1,
                           36,
                           36,
                           addr_of::RpHAnimKeyFrameApply,
                           addr_of::RpHAnimKeyFrameBlend,
                           addr_of::RpHAnimKeyFrameInterpolate,
                           addr_of::RpHAnimKeyFrameAdd,
                           addr_of::RpHAnimKeyFrameMulRecip,
                           addr_of::RpHAnimKeyFrameStreamRead,
                           addr_of::RpHAnimKeyFrameStreamWrite,
                           addr_of::RpHAnimKeyFrameStreamGetSize,
                           0};
    // The table is copied into guest memory because the registration call takes a guest address.
    for (u32 i = 0; i < 12; i++) st<u32>(c, info + 4 * i, words[i]);
    call(c, addr_of::_rpHAnimEngineOpen, addr_of::RtAnimRegisterInterpolationScheme, info);
    // A null result reports failure to the engine. Only the free list decides it; the scheme is
    // registered either way.
    ret(c, fl ? obj : 0u);
}

// Hierarchy records live in this free list, so they must be destroyed before it is. Zeroing the
// global makes a second close do nothing.
GAME_FUNC(_rpHAnimEngineClose, 0x142230, SIZE_UNKNOWN) {
    enter(c, 0x142230);
    u32 obj = arg(c, 0);
    if (u32 fl = rpHAnimHierarchyFreeList.get(c)) {
        call(c, addr_of::_rpHAnimEngineClose, addr_of::RwFreeListDestroy, fl);
        rpHAnimHierarchyFreeList.set(c, 0);
    }
    ret(c, obj);
}

// Id -1 together with no hierarchy is the blank state, which _rpHAnimFrameExtStreamGetSize
// recognises as nothing to store.
GAME_FUNC(_rpHAnimFrameExtConstruct, 0x142268, SIZE_UNKNOWN) {
    enter(c, 0x142268);
    u32 f = arg(c, 0);
    X::id.set(c, rp_hanim_ext(c, f), -1);
    X::hierarchy.set(c, rp_hanim_ext(c, f), 0);
    ret(c, f);
}

GAME_FUNC(_rpHAnimFrameExtDestruct, 0x142288, SIZE_UNKNOWN) {
    enter(c, 0x142288);
    u32 f = arg(c, 0);
    u32 x = rp_hanim_ext(c, f);
    if (u32 h = X::hierarchy.get(c, x)) {
        for (s32 i = 0, n = H::numNodes.get(c, h); i < n; i++) N::pFrame.set(c, node(c, h, i), 0);
        // The hierarchy is destroyed only if it names this frame as its parent; otherwise the
        // frame just lets go of it.
        if (H::parentFrame.get(c, h) == f)
            call(c, addr_of::_rpHAnimFrameExtDestruct, addr_of::RpHAnimHierarchyDestroy, h);
        X::hierarchy.set(c, x, 0);
    }
    X::id.set(c, x, -1);
    ret(c, f);
}

// The id is always copied, but a hierarchy is duplicated only when it owns its nodes. A
// sub-hierarchy points into its parent's arrays, so the copy gets none.
GAME_FUNC(_rpHAnimFrameExtCopy, 0x142370, SIZE_UNKNOWN) {
    enter(c, 0x142370);
    u32 d = arg(c, 0), s = arg(c, 1);
    u32 xd = rp_hanim_ext(c, d), xs = rp_hanim_ext(c, s);
    X::id.set(c, xd, X::id.get(c, xs));
    u32 h = X::hierarchy.get(c, xs);
    if (h && !(H::flags.get(c, h) & rpHANIMHIERARCHYSUBHIERARCHY)) {
        s32 n = H::numNodes.get(c, h);
        // Both per-node arrays are passed as 0, so the loop below must fill in the ids and flags
        // itself.
        u32 cl = call<u32>(c, addr_of::_rpHAnimFrameExtCopy, addr_of::RpHAnimHierarchyCreate, n, 0u, 0u,
                           H::flags.get(c, h), RtAnimInterpolator::maxInterpKeyFrameSize.get(c, H::currentAnim.get(c, h)));
        if (cl) {
            for (s32 i = 0; i < n; i++) {
                u32 a = node(c, cl, i), b = node(c, h, i);
                N::nodeID.set(c, a, N::nodeID.get(c, b));
                N::nodeIndex.set(c, a, N::nodeIndex.get(c, b));
                N::flags.set(c, a, N::flags.get(c, b));
                // The source's bindings name frames of the source tree, so the copy starts unbound
                // and needs its own attach.
                N::pFrame.set(c, a, 0);
            }
            X::hierarchy.set(c, xd, cl);
            H::parentFrame.set(c, cl, d);
        }
    }
    ret(c, d);
}

// Must agree with what _rpHAnimFrameExtStreamWrite puts out. Version, id and a zero count make 12
// bytes; a full hierarchy adds flags and key frame size, giving 20, plus 12 for each node. Three
// nodes take 20 + 36 = 56 bytes.
GAME_FUNC(_rpHAnimFrameExtStreamGetSize, 0x142440, SIZE_UNKNOWN) {
    enter(c, 0x142440);
    u32 x = rp_hanim_ext(c, arg(c, 0));
    u32 h = X::hierarchy.get(c, x);
    if (X::id.get(c, x) == -1 && h == 0) return ret(c, 0);
    if (h == 0 || (H::flags.get(c, h) & rpHANIMHIERARCHYSUBHIERARCHY)) return ret(c, 12);
    ret(c, 20 + 12 * H::numNodes.get(c, h));
}

GAME_FUNC(_rpHAnimFrameExtStreamWrite, 0x1404D8, SIZE_UNKNOWN) {
    enter(c, 0x1404D8);
    u32 s = arg(c, 0), f = arg(c, 2);
    u32 x = rp_hanim_ext(c, f);
    GuestFrame fr(c, 4);
    // Each word goes through a four-byte guest slot, because the stream call reads from a guest
    // address. The || chains below stop at the first failed write.
    auto put = [&](u32 v) {
        st<u32>(c, fr.addr(), v);
        return call<u32>(c, addr_of::_rpHAnimFrameExtStreamWrite, addr_of::RwStreamWriteInt32, s, fr.addr(), 4u) != 0;
    };
    if (!put(RP_HANIM_STREAM_VERSION) || !put((u32)X::id.get(c, x))) return ret(c, 0);
    u32 h = X::hierarchy.get(c, x);
    // A sub-hierarchy is stored as a count of 0, the same as no hierarchy, so reading the data
    // back restores only the id.
    if (h == 0 || (H::flags.get(c, h) & rpHANIMHIERARCHYSUBHIERARCHY)) return ret(c, put(0) ? s : 0u);
    s32 n = H::numNodes.get(c, h);
    if (!put((u32)n) || !put(H::flags.get(c, h)) ||
        !put((u32)RtAnimInterpolator::maxInterpKeyFrameSize.get(c, H::currentAnim.get(c, h))))
        return ret(c, 0);
    for (s32 i = 0; i < n; i++) {
        u32 nd = node(c, h, i);
        if (!put((u32)N::nodeID.get(c, nd)) || !put((u32)N::nodeIndex.get(c, nd)) || !put(N::flags.get(c, nd)))
            return ret(c, 0);
        preempt(c);
    }
    ret(c, s);
}

// Negative counts or sizes, and node records beyond the sub-chunk, fail;
// so does a hierarchy that cannot be made, and a failure after it was made
// destroys it. Bytes the sub-chunk holds beyond what was read (the flags
// and size of a hierarchy of no nodes) are skipped.
GAME_FUNC(_rpHAnimFrameExtStreamRead, 0x140660, SIZE_UNKNOWN) {
    enter(c, 0x140660);
    u32 s = arg(c, 0);
    s32 len = arg<s32>(c, 1);
    u32 f = arg(c, 2);
    u32 x = rp_hanim_ext(c, f);
    GuestFrame fr(c, 4);
    s32 done = 0;
    // Only successful reads advance done, which skip_rest compares with the chunk length.
    auto get = [&](s32& v) {
        if (call<u32>(c, addr_of::_rpHAnimFrameExtStreamRead, addr_of::RwStreamReadInt32, s, fr.addr(), 4u) == 0)
            return false;
        v = ld<s32>(c, fr.addr());
        done += 4;
        return true;
    };
    // Leaves the stream at the end of the chunk. For a hierarchy of no nodes, 20 bytes were
    // written and 12 read, so 8 are skipped.
    auto skip_rest = [&]() {
        if (len > done &&
            call<u32>(c, addr_of::_rpHAnimFrameExtStreamRead, addr_of::RwStreamSkip, s, (u32)(len - done)) == 0)
            return ret(c, 0);
        ret(c, s);
    };
    s32 version, id, n;
    if (!get(version)) return ret(c, 0);
    if (version != RP_HANIM_STREAM_VERSION) return ret(c, 0);
    if (!get(id)) return ret(c, 0);
    // The id is stored at once and stays in place even if a later step fails.
    X::id.set(c, x, id);
    if (!get(n)) return ret(c, 0);
    if (n == 0) return skip_rest();
    // The sum is done in 64 bits so that a huge count cannot wrap around and pass. With len = 56,
    // n = 3 is accepted and n = 4, needing 68, is refused.
    if (n < 0 || (s64)20 + 12 * (s64)n > (s64)len) return ret(c, 0);
    s32 flags, k;
    if (!get(flags) || !get(k)) return ret(c, 0);
    if (k < 0) return ret(c, 0);
    u32 h = rp_hanim_hierarchy_new(c, addr_of::_rpHAnimFrameExtStreamRead, n, (u32)flags, k);
    if (h == 0) return ret(c, 0);
    H::rootParentOffset.set(c, h, 0);
    H::parentFrame.set(c, h, f);
    for (s32 i = 0; i < n; i++) {
        s32 nid, nidx, nfl;
        if (!get(nid) || !get(nidx) || !get(nfl)) {
            // RpHAnimHierarchyDestroy clears the hierarchy field of the parent frame's extension.
            // This frame's extension does not hold h yet, so the link is cut first to leave that
            // field alone.
            H::parentFrame.set(c, h, 0);
            call(c, addr_of::_rpHAnimFrameExtStreamRead, addr_of::RpHAnimHierarchyDestroy, h);
            return ret(c, 0);
        }
        u32 nd = node(c, h, i);
        N::nodeID.set(c, nd, nid);
        N::nodeIndex.set(c, nd, nidx);
        N::flags.set(c, nd, (u32)nfl);
        N::pFrame.set(c, nd, 0);
        preempt(c);
    }
    // Linked only once every node has been read, so the extension never refers to a half-filled
    // hierarchy.
    X::hierarchy.set(c, x, h);
    skip_rest();
}
