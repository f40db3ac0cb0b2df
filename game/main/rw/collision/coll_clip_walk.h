// The clipped walk through a collision tree shared by the sphere and box
// triangle queries of worlds and geometries: an outer box decides which
// children are visited, an inner box the clip masks; a subtree whose mask
// falls to 0 lies inside the inner box and is handed over as one run of
// positions, to be reported without tests.
#pragma once
#include "game/main/rw/collision/rpcollision.h"

// The outer and inner boxes of a walk (sup, then inf).
struct CollClipBoxes {
    float osup[3], oinf[3], isup[3], iinf[3];
};

// Walks the tree from its root when the outer box overlaps the tree's box.
// `leaf` (first position, count, mask) answers false to stop the walk; the
// walk then gives false. The node stack holds 33 entries: a push past it is
// not made and that left subtree is not searched.
template <class Leaf>
bool coll_tree_clip_walk(EeCtx* c, u32 tree, const CollClipBoxes& B, Leaf leaf) {
    float tsup[3], tinf[3];
    for (u32 a = 0; a < 3; a++) {
        tsup[a] = RpCollTree::bboxSup.get(c, tree, a), tinf[a] = RpCollTree::bboxInf.get(c, tree, a);
        if (!(tinf[a] <= B.osup[a] && tsup[a] >= B.oinf[a])) return true;
    }
    u32 mask = 0;
    for (u32 a = 0; a < 3; a++) {
        if (B.iinf[a] > tinf[a]) mask |= 1u << (2 * a);
        if (B.isup[a] < tsup[a]) mask |= 2u << (2 * a);
    }
    u32 splits = RpCollTree::splits.get(c, tree);
    // The root reference lives in a frame word like every other reference.
    GuestFrame f(c, 4);
    u32 root = f.addr(0);
    u16 ns = RpCollTree::numSplits.get(c, tree);
    st<u8>(c, root + 1, ns ? rpCOLLSPLIT_IS_SPLIT : (u8)RpCollTree::numPolygons.get(c, tree));
    st<u16>(c, root + 2, 0);
    struct Entry {
        u32 ref, mask;
    };
    Entry stack[RP_COLL_TREE_WALK_DEPTH];
    u32 top = 0;
    stack[top++] = {root, mask};
    auto kind = [&](u32 ref) { return ld<u8>(c, ref + 1); };
    auto index = [&](u32 ref) { return (u32)ld<u16>(c, ref + 2); };
    while (top) {
        Entry cur = stack[--top];
        for (;;) {
            u32 ref = cur.ref;
            if (kind(ref) != rpCOLLSPLIT_IS_SPLIT) {
                if (!leaf(index(ref), (u32)kind(ref), cur.mask)) return false;
                break;
            }
            u32 S = splits + RP_COLL_SPLIT_SIZE * index(ref);
            if (cur.mask == 0) {
                u32 l = S, r = S + 8;
                while (kind(l) == rpCOLLSPLIT_IS_SPLIT) l = splits + RP_COLL_SPLIT_SIZE * index(l);
                while (kind(r) == rpCOLLSPLIT_IS_SPLIT) r = splits + RP_COLL_SPLIT_SIZE * index(r) + 8;
                u32 first = index(l), end = index(r) + kind(r);
                if (!leaf(first, (end - first) & 0xFFFF, 0u)) return false;
                break;
            }
            u32 a = ld<u8>(c, S) & 0x0C, ax = a / 4;
            float lv = RpCollSplit::leftValue.get(c, S), rv = RpCollSplit::rightValue.get(c, S);
            if (B.osup[ax] < rv) {
                cur.ref = S;
            } else if (B.oinf[ax] <= lv && top + 1 < RP_COLL_TREE_WALK_DEPTH) {
                Entry right{S + 8, cur.mask}, left{S, cur.mask};
                if (B.iinf[ax] <= rv) right.mask &= ~(1u << (2 * ax));
                if (B.isup[ax] >= lv) left.mask &= ~(2u << (2 * ax));
                stack[top++] = right;
                cur = left;
            } else {
                cur.ref = S + 8;
            }
            preempt(c);
        }
    }
    return true;
}
