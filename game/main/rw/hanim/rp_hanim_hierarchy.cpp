// Hierarchies: creation fresh, from another hierarchy and as a
// sub-hierarchy over one node's subtree, destruction, and the accessors.
#include "game/main/rw/hanim/rphanim.h"

using H = RpHAnimHierarchy;
using N = RpHAnimNodeInfo;

namespace {
constexpr u32 HINT = 0x3011E;

u32 record_alloc(EeCtx* c, u32 from) {
    return call<u32>(c, from, rwFreeListAllocFn.get(c), rpHAnimHierarchyFreeList.get(c), HINT);
}
void record_free(EeCtx* c, u32 from, u32 h) {
    call(c, from, rwFreeListFreeFn.get(c), rpHAnimHierarchyFreeList.get(c), h);
}
// Sizes arrive in 64 bits, and one too large for the 32-bit allocator argument fails like an
// exhausted heap instead of being truncated to a small block.
u32 engine_alloc(EeCtx* c, u32 from, u64 size) {
    if (size > 0xFFFFFFFFu) return 0;
    return call<u32>(c, from, rwAllocFn.get(c), (u32)size, HINT);
}
void engine_free(EeCtx* c, u32 from, u32 b) { call(c, from, rwFreeFn.get(c), b); }
}  // namespace

// Shared by the create functions and the stream reader; from is the guest address of the calling
// function, passed on to each guest call. It returns 0 with everything released on failure. On
// success the node records are allocated but not filled, which is the caller's job.
u32 rp_hanim_hierarchy_new(EeCtx* c, u32 from, s32 n, u32 flags, s32 max_key) {
    if (n < 0) return 0;
    u32 h = record_alloc(c, from);
    if (h == 0) return 0;
    u32 interp = call<u32>(c, from, addr_of::RtAnimInterpolatorCreate, n, max_key);
    if (interp == 0) {
        record_free(c, from, h);
        return 0;
    }
    H::currentAnim.set(c, h, interp);
    H::flags.set(c, h, flags);
    H::numNodes.set(c, h, n);
    H::parentFrame.set(c, h, 0);
    u32 block = 0;
    if (!(flags & rpHANIMHIERARCHYNOMATRICES)) {
        // The 15 extra bytes leave room to round the start up to a multiple of 16.
        block = engine_alloc(c, from, (u64)(u32)n * RW_MATRIX_SIZE + 15);
        if (block == 0) {
            call(c, from, addr_of::RtAnimInterpolatorDestroy, interp);
            record_free(c, from, h);
            return 0;
        }
    }
    H::pMatrixArrayUnaligned.set(c, h, block);
    // A block at 0x1004 gives matrices at 0x1010. The unrounded address is kept as well, because
    // that is the one the free function needs.
    H::pMatrixArray.set(c, h, block ? (block + 15) & ~15u : 0);
    u32 nodes = engine_alloc(c, from, (u64)(u32)n * RP_HANIM_NODE_SIZE);
    if (nodes == 0) {
        // Undoes the earlier steps in reverse. The record goes back last.
        if (block) engine_free(c, from, block);
        call(c, from, addr_of::RtAnimInterpolatorDestroy, interp);
        record_free(c, from, h);
        return 0;
    }
    H::pNodeInfo.set(c, h, nodes);
    // A hierarchy that owns its storage is its own parent; a sub-hierarchy names the one it was
    // cut from.
    H::parentHierarchy.set(c, h, h);
    return h;
}

// The second argument holds the per-node flags and the third the node ids; the fourth is the
// hierarchy's own flags. Either array may be null, and that field is then left unset for the
// caller to fill, as _rpHAnimFrameExtCopy does.
GAME_FUNC(RpHAnimHierarchyCreate, 0x1417F8, SIZE_UNKNOWN) {
    enter(c, 0x1417F8);
    s32 n = arg<s32>(c, 0);
    u32 fl = arg(c, 1), ids = arg(c, 2), flags = arg(c, 3);
    s32 k = arg<s32>(c, 4);
    u32 h = rp_hanim_hierarchy_new(c, addr_of::RpHAnimHierarchyCreate, n, flags, k);
    if (h == 0) return ret(c, 0);
    u32 nodes = H::pNodeInfo.get(c, h);
    for (s32 i = 0; i < n; i++) {
        u32 nd = nodes + RP_HANIM_NODE_SIZE * (u32)i;
        N::pFrame.set(c, nd, 0);
        if (ids) N::nodeID.set(c, nd, ld<s32>(c, ids + 4 * (u32)i));
        N::nodeIndex.set(c, nd, i);
        if (fl) N::flags.set(c, nd, ld<u32>(c, fl + 4 * (u32)i));
        preempt(c);
    }
    ret(c, h);
}

// Takes node ids, indices and flags from the source, but the hierarchy flags and key frame size
// from the arguments. Frame bindings are not carried over, so the result must be attached
// separately.
GAME_FUNC(RpHAnimHierarchyCreateFromHierarchy, 0x140BF0, SIZE_UNKNOWN) {
    enter(c, 0x140BF0);
    u32 src = arg(c, 0), flags = arg(c, 1);
    s32 k = arg<s32>(c, 2);
    s32 n = H::numNodes.get(c, src);
    u32 h = rp_hanim_hierarchy_new(c, addr_of::RpHAnimHierarchyCreateFromHierarchy, n, flags, k);
    if (h == 0) return ret(c, 0);
    u32 nodes = H::pNodeInfo.get(c, h), from = H::pNodeInfo.get(c, src);
    for (s32 i = 0; i < n; i++) {
        u32 d = nodes + RP_HANIM_NODE_SIZE * (u32)i, s = from + RP_HANIM_NODE_SIZE * (u32)i;
        N::nodeID.set(c, d, N::nodeID.get(c, s));
        N::nodeIndex.set(c, d, N::nodeIndex.get(c, s));
        N::flags.set(c, d, N::flags.get(c, s));
        N::pFrame.set(c, d, 0);
        preempt(c);
    }
    ret(c, h);
}

// The subtree count stops at the parent's last node whatever the flags
// say; a parent without matrices gives the sub-hierarchy none.
GAME_FUNC(RpHAnimHierarchyCreateSubHierarchy, 0x140898, SIZE_UNKNOWN) {
    enter(c, 0x140898);
    u32 p = arg(c, 0);
    s32 s = arg<s32>(c, 1);
    u32 flags = arg(c, 2);
    s32 k = arg<s32>(c, 3);
    s32 total = H::numNodes.get(c, p);
    if (s < 0 || s >= total) return ret(c, 0);
    u32 nodes = H::pNodeInfo.get(c, p);
    auto nflags = [&](s32 i) { return N::flags.get(c, nodes + RP_HANIM_NODE_SIZE * (u32)i); };
    // Depth counts the branches still open below node s, and a start node that pops is a leaf,
    // giving a count of 1. The start node's own push is ignored, since it concerns siblings
    // outside the subtree. With flags none, push, pop, pop from s on, depth runs 1, 2, 1, 0 and
    // count ends at 4.
    s32 count = 1, depth = (nflags(s) & rpHANIMPOPPARENTMATRIX) ? 0 : 1;
    for (s32 i = s + 1; depth != 0 && i < total; i++) {
        count++;
        if (nflags(i) & rpHANIMPUSHPARENTMATRIX) depth++;
        if (nflags(i) & rpHANIMPOPPARENTMATRIX) depth--;
        preempt(c);
    }
    u32 h = record_alloc(c, addr_of::RpHAnimHierarchyCreateSubHierarchy);
    if (h == 0) return ret(c, 0);
    H::flags.set(c, h, flags | rpHANIMHIERARCHYSUBHIERARCHY);
    H::numNodes.set(c, h, count);
    u32 interp = call<u32>(c, addr_of::RpHAnimHierarchyCreateSubHierarchy,
                           addr_of::RtAnimInterpolatorCreateSubInterpolator, H::currentAnim.get(c, p), s, count, k);
    if (interp == 0) {
        record_free(c, addr_of::RpHAnimHierarchyCreateSubHierarchy, h);
        return ret(c, 0);
    }
    H::currentAnim.set(c, h, interp);
    // Replays the nodes before s to find the parent of s, as an index into p. A push saves the
    // current parent for a later sibling, and a pop returns to it. If node 0 has no flags and node
    // 1 both pushes and pops, node 2 gets parent 0. The root, s = 0, keeps -1.
    s32 parent = -1;
    if (s != 0) {
        s32 stack[64];
        int sp = 0;
        for (s32 i = 0; i < s; i++) {
            u32 f = nflags(i);
            if ((f & rpHANIMPUSHPARENTMATRIX) && sp < 64) stack[sp++] = parent;
            parent = i;
            if (f & rpHANIMPOPPARENTMATRIX) parent = sp > 0 ? stack[--sp] : -1;
            preempt(c);
        }
    }
    H::rootParentOffset.set(c, h, parent);
    H::parentHierarchy.set(c, h, p);
    u32 mats = H::pMatrixArray.get(c, p);
    // Matrices and nodes are windows into the parent's arrays starting at node s, so writes
    // through either hierarchy show in both and the sub-hierarchy must not outlive its parent.
    H::pMatrixArray.set(c, h, mats ? mats + RW_MATRIX_SIZE * (u32)s : 0);
    u32 node = nodes + RP_HANIM_NODE_SIZE * (u32)s;
    // Takes the frame bound to node s at this moment, which is 0 if the parent has not been
    // attached.
    H::parentFrame.set(c, h, N::pFrame.get(c, node));
    H::pNodeInfo.set(c, h, node);
    H::pMatrixArrayUnaligned.set(c, h, 0);
    ret(c, h);
}

GAME_FUNC(RpHAnimHierarchyDestroy, 0x141AF0, SIZE_UNKNOWN) {
    enter(c, 0x141AF0);
    u32 h = arg(c, 0);
    // Both are read up front because the record is returned to the free list before the frame's
    // extension is updated.
    u32 flags = H::flags.get(c, h), frame = H::parentFrame.get(c, h);
    // A sub-hierarchy's nodes and matrices belong to its parent, so only its interpolator and its
    // record are released.
    if (!(flags & rpHANIMHIERARCHYSUBHIERARCHY)) {
        if (!(flags & rpHANIMHIERARCHYNOMATRICES) && H::pMatrixArrayUnaligned.get(c, h))
            engine_free(c, addr_of::RpHAnimHierarchyDestroy, H::pMatrixArrayUnaligned.get(c, h));
        if (H::pNodeInfo.get(c, h)) engine_free(c, addr_of::RpHAnimHierarchyDestroy, H::pNodeInfo.get(c, h));
    }
    H::pMatrixArrayUnaligned.set(c, h, 0);
    H::pMatrixArray.set(c, h, 0);
    H::pNodeInfo.set(c, h, 0);
    if (u32 interp = H::currentAnim.get(c, h))
        call(c, addr_of::RpHAnimHierarchyDestroy, addr_of::RtAnimInterpolatorDestroy, interp);
    record_free(c, addr_of::RpHAnimHierarchyDestroy, h);
    if (frame) RpHAnimFrameExtension::hierarchy.set(c, rp_hanim_ext(c, frame), 0);
    ret(c, 0);
}

GAME_FUNC(RpHAnimHierarchyGetMatrixArray, 0x141E68, SIZE_UNKNOWN) {
    enter(c, 0x141E68);
    ret(c, H::pMatrixArray.get(c, arg(c, 0)));
}

// Only stores the two values, entries per block and blocks to preallocate; _rpHAnimEngineOpen
// reads them when it creates the free list.
GAME_FUNC(RpHAnimHierarchySetFreeListCreateParams, 0x1417E8, SIZE_UNKNOWN) {
    enter(c, 0x1417E8);
    rpHAnimFreeListParams.set(c, 0, arg<s32>(c, 0));
    rpHAnimFreeListParams.set(c, 1, arg<s32>(c, 1));
}
