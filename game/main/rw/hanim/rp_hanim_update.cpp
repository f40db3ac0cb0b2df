// The matrix update: every node's local matrix from its interpolated
// keyframe, combined with its parent's along the tree the node flags
// encode, into the matrix array and, as the flags ask, the attached frames.
#include "game/main/rw/hanim/rphanim.h"
#include "game/guest_memory.h"

using H = RpHAnimHierarchy;
using N = RpHAnimNodeInfo;

namespace {
constexpr u32 STACK_DEPTH = 31;
// Byte offsets into a frame: the parent link, the private flag byte, the modelling matrix, the LTM
// and the root link.
constexpr u32 FRAME_PARENT = 4, FRAME_PRIVATE = 3, FRAME_MODELLING = 16, FRAME_LTM = 80, FRAME_ROOT = 160;

// The matrix above a hierarchy whose parent frame is `a`: the LTM of a's
// parent, from the cache when the tree is clean, else from the modelling
// matrices up to the root without synchronising the tree.
void matrix_above(EeCtx* c, u32 from, u32 out, u32 a) {
    u32 b = a ? ld<u32>(c, a + FRAME_PARENT) : 0;
    // With no frame, or a frame without a parent, nothing lies above the hierarchy.
    if (b == 0) return identity(c, out);
    if (call<u32>(c, from, addr_of::RwFrameDirty, b) == 0) {
        copy_matrix(c, out, call<u32>(c, from, addr_of::RwFrameGetLTM, b));
        return;
    }
    copy_matrix(c, out, b + FRAME_MODELLING);
    GuestFrame f(c, RW_MATRIX_SIZE, 16);
    // Walks to the root, multiplying each ancestor on the right: for b under p under r the result
    // is b * p * r. The product goes to a temporary first because out is also an input.
    for (u32 p = ld<u32>(c, b + FRAME_PARENT); p; p = ld<u32>(c, p + FRAME_PARENT)) {
        call(c, from, addr_of::RwMatrixMultiply, f.addr(), out, p + FRAME_MODELLING);
        copy_matrix(c, out, f.addr());
        preempt(c);
    }
}

// Puts the frame's root on the global dirty list, so that the matrices written into its frames are
// noticed at the next synchronisation.
void mark_root(EeCtx* c, u32 frame) {
    u32 root = ld<u32>(c, frame + FRAME_ROOT);
    u8 pf = ld<u8>(c, root + FRAME_PRIVATE);
    // Either low bit marks a root already queued; linking it twice would corrupt the list.
    if (pf & 0x03) return;
    // Inserts at the head of a doubly linked list with the next link at +0 and the back link at
    // +4. The old first entry must be read before the head is overwritten, as its back link is
    // changed too.
    u32 head = RW_DIRTY_HEAD, link = root + 8, first = ld<u32>(c, head);
    st<u32>(c, link, first);
    st<u32>(c, link + 4, head);
    st<u32>(c, first + 4, link);
    st<u32>(c, head, link);
    st<u8>(c, root + FRAME_PRIVATE, pf | 0x02);
}

// The local matrix of node i, inline for the standard scheme.
void local_matrix(EeCtx* c, u32 from, u32 interp, s32 i, u32 out) {
    // The interpolated keyframes follow the interpolator's header, one per node in node order, at
    // the stride of the current scheme.
    u32 kf = interp + RTANIM_INTERPOLATOR_HEADER + (u32)RtAnimInterpolator::currentInterpKeyFrameSize.get(c, interp) * (u32)i;
    u32 apply = RtAnimInterpolator::keyFrameApplyCB.get(c, interp);
    if (apply == addr_of::RpHAnimKeyFrameApply) rp_hanim_quat_matrix(c, out, kf);
    else call(c, from, apply, out, kf);
}

void write_frame(EeCtx* c, u32 from, u32 flags, u32 frame, u32 local, u32 world, u32 ref) {
    if (flags & rpHANIMHIERARCHYUPDATEMODELLINGMATRICES) {
        copy_matrix(c, frame + FRAME_MODELLING, local);
        // Objects are told of the new modelling matrix here just when LTMs are not being written.
        // Otherwise the flag bits below and the root queued by mark_root carry the news.
        if (!(flags & rpHANIMHIERARCHYUPDATELTMS)) call(c, from, addr_of::RwFrameUpdateObjects, frame);
    }
    if (flags & rpHANIMHIERARCHYUPDATELTMS) {
        // A nonzero ref means that world is relative to the hierarchy, so it needs the matrix
        // above to become a true LTM.
        if (ref) call(c, from, addr_of::RwMatrixMultiply, frame + FRAME_LTM, world, ref);
        else copy_matrix(c, frame + FRAME_LTM, world);
        // In RenderWare's frame flags 0x04 asks for the LTM to be rebuilt and 0x08 for attached
        // objects to be synchronised. Clearing the first keeps the matrix just written.
        st<u8>(c, frame + FRAME_PRIVATE, (ld<u8>(c, frame + FRAME_PRIVATE) & ~0x04u) | 0x08);
    }
}

}  // namespace

// Without a matrix array: the same matrices on a private stack, written to
// the frames only. A push on a full stack keeps the current parent; a pop
// on an empty one takes the matrix above the hierarchy.
GAME_FUNC(_rpHAnimHierarchyUpdateFrames, 0x140DF0, SIZE_UNKNOWN) {
    enter(c, 0x140DF0);
    u32 h = arg(c, 0);
    u32 flags = H::flags.get(c, h);
    u32 interp = H::currentAnim.get(c, h);
    // Four working matrices come first and the 31 stack entries start at offset 256; the fixed
    // offsets rely on a matrix of 64 bytes.
    GuestFrame f(c, RW_MATRIX_SIZE * (4 + STACK_DEPTH), 16);
    u32 above = f.addr(), p = f.addr(64), local = f.addr(128), w = f.addr(192), stack = f.addr(256);
    matrix_above(c, addr_of::_rpHAnimHierarchyUpdateFrames, above, H::parentFrame.get(c, h));
    // p changes from node to node, while above must survive for a pop on an empty stack.
    copy_matrix(c, p, above);
    if (flags & rpHANIMHIERARCHYUPDATELTMS) mark_root(c, H::parentFrame.get(c, h));
    u32 sp = 0;
    for (s32 i = 0, n = H::numNodes.get(c, h); i < n; i++) {
        u32 nd = H::pNodeInfo.get(c, h) + RP_HANIM_NODE_SIZE * (u32)i;
        local_matrix(c, addr_of::_rpHAnimHierarchyUpdateFrames, interp, i, local);
        call(c, addr_of::_rpHAnimHierarchyUpdateFrames, addr_of::RwMatrixMultiply, w, local, p);
        if (u32 fr = N::pFrame.get(c, nd))
            write_frame(c, addr_of::_rpHAnimHierarchyUpdateFrames, flags, fr, local, w, 0);
        // The two bits encode the tree. With 0 the next node is a child; push saves the parent and
        // descends; pop returns to the saved parent; both together mark a leaf with a sibling
        // next, so p stays. Take root (0), A (push), A1 (pop), B (pop): A1 is multiplied by A,
        // then B by the root again.
        switch (N::flags.get(c, nd) & 3) {
        case 0: copy_matrix(c, p, w); break;
        case rpHANIMPUSHPARENTMATRIX:
            if (sp < STACK_DEPTH) {
                copy_matrix(c, stack + RW_MATRIX_SIZE * sp++, p);
                copy_matrix(c, p, w);
            }
            break;
        case rpHANIMPOPPARENTMATRIX: copy_matrix(c, p, sp ? stack + RW_MATRIX_SIZE * --sp : above); break;
        default: break;
        }
        preempt(c);
    }
    ret(c, 1);
}

// Chooses the matrix above the first node, then makes one pass over the nodes, where each matrix
// is local * parent. Parents come before their children in node order, so a parent's matrix is
// ready when a child needs it.
GAME_FUNC(RpHAnimHierarchyUpdateMatrices, 0x141270, SIZE_UNKNOWN) {
    enter(c, 0x141270);
    u32 h = arg(c, 0);
    u32 flags = H::flags.get(c, h);
    if (flags & rpHANIMHIERARCHYNOMATRICES)
        return ret(c, call<u32>(c, addr_of::RpHAnimHierarchyUpdateMatrices, _rpHAnimHierarchyUpdateFrames, h));
    GuestFrame f(c, RW_MATRIX_SIZE * 3, 16);
    u32 above = f.addr(), ident = f.addr(64), local = f.addr(128);
    identity(c, ident);
    bool local_space = flags & rpHANIMHIERARCHYLOCALSPACEMATRICES, ltms = flags & rpHANIMHIERARCHYUPDATELTMS;
    u32 root_parent, ref = 0;
    s32 rp = H::rootParentOffset.get(c, h);
    // A sub-hierarchy with offset -1 has no node to hang from and is treated as a hierarchy of its
    // own.
    if (!(flags & rpHANIMHIERARCHYSUBHIERARCHY) || rp == -1) {
        if (!local_space) {
            matrix_above(c, addr_of::RpHAnimHierarchyUpdateMatrices, above, H::parentFrame.get(c, h));
            root_parent = above;
        } else {
            root_parent = ident;
            // Local-space matrices start from identity, so the matrix above is worked out just
            // when frame LTMs must be written.
            if (ltms) {
                matrix_above(c, addr_of::RpHAnimHierarchyUpdateMatrices, above, H::parentFrame.get(c, h));
                ref = above;
            }
        }
    } else {
        u32 parent = H::parentHierarchy.get(c, h);
        // rp is an index into the parent's matrix array, so the parent hierarchy has to be updated
        // before this one or the node follows an old pose.
        root_parent = H::pMatrixArray.get(c, parent) + RW_MATRIX_SIZE * (u32)rp;
        if (ltms && local_space) {
            // The parent's array is taken to be in local space as well, so the reference is the
            // matrix above the parent hierarchy, not above this one.
            matrix_above(c, addr_of::RpHAnimHierarchyUpdateMatrices, above, H::parentFrame.get(c, parent));
            ref = above;
        }
    }
    if (ltms) mark_root(c, H::parentFrame.get(c, h));
    u32 interp = H::currentAnim.get(c, h), mats = H::pMatrixArray.get(c, h);
    // Holds addresses rather than copies: each entry is a matrix that stays put in an array, or
    // the starting matrix, until the loop ends.
    u32 stack[STACK_DEPTH];
    u32 sp = 0, cur = root_parent;
    for (s32 i = 0, n = H::numNodes.get(c, h); i < n; i++) {
        u32 nd = H::pNodeInfo.get(c, h) + RP_HANIM_NODE_SIZE * (u32)i;
        u32 m = mats + RW_MATRIX_SIZE * (u32)i;
        local_matrix(c, addr_of::RpHAnimHierarchyUpdateMatrices, interp, i, local);
        call(c, addr_of::RpHAnimHierarchyUpdateMatrices, addr_of::RwMatrixMultiply, m, local, cur);
        if (u32 fr = N::pFrame.get(c, nd))
            write_frame(c, addr_of::RpHAnimHierarchyUpdateMatrices, flags, fr, local, m, local_space ? ref : 0);
        switch (N::flags.get(c, nd) & 3) {
        case 0: cur = m; break;
        case rpHANIMPUSHPARENTMATRIX:
            if (sp < STACK_DEPTH) {
                stack[sp++] = cur;
                cur = m;
            }
            break;
        case rpHANIMPOPPARENTMATRIX: cur = sp ? stack[--sp] : root_parent; break;
        default: break;
        }
        preempt(c);
    }
    ret(c, 1);
}
