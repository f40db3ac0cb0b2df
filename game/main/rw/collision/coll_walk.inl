// The sector-tree and collision-tree walks shared by the query files
// (included by rpcollision.h).
#pragma once

// Box walk: the box at `box` (maximum corner, then minimum) down the world's
// sector tree; where both sides are taken the left subtree goes first. The
// stack of 65 sector pointers lives in the walk record on the guest stack;
// a push that would pass it is not made, and that left subtree is not
// searched.
template <class Visit>
void coll_box_walk(EeCtx* c, u32 world, const float sup[3], const float inf[3], Visit visit) {
    GuestFrame f(c, 24 + 4 * RP_SECTOR_WALK_DEPTH + 4);
    const u32 box = f.addr(0), stack = f.addr(24);
    for (u32 i = 0; i < 3; i++) {
        st<float>(c, box + 4 * i, sup[i]);
        st<float>(c, box + 12 + 4 * i, inf[i]);
    }
    u32 top = 0;
    st<u32>(c, stack, RpWorld::rootSector.get(c, world));
    for (;;) {
        u32 s = ld<u32>(c, stack + 4 * top);
        while (RpPlaneSector::type.get(c, s) >= 0) {
            u32 a = (u32)RpPlaneSector::type.get(c, s);
            if (ld<float>(c, box + a) < RpPlaneSector::rightValue.get(c, s)) {
                s = RpPlaneSector::leftSubTree.get(c, s);
                st<u32>(c, stack + 4 * top, s);
            } else {
                u32 right = RpPlaneSector::rightSubTree.get(c, s);
                st<u32>(c, stack + 4 * top, right);
                if (ld<float>(c, box + 12 + a) <= RpPlaneSector::leftValue.get(c, s) &&
                    top + 1 < RP_SECTOR_WALK_DEPTH) {
                    top++;
                    s = RpPlaneSector::leftSubTree.get(c, s);
                    st<u32>(c, stack + 4 * top, s);
                } else {
                    s = right;
                }
            }
            preempt(c);
        }
        if (!visit(s)) return;
        if (top == 0) return;
        top--;
    }
}

// One step of a clipped line walk at a node whose two sides are near and
// far of the line's direction on the node's axis. Fills the choice: 0 the
// near side only, 1 the far side only, 2 both (near with range nt, far with
// range ft).
struct CollLineSplit {
    int choice;
    float near_t1, far_t0;
};
inline CollLineSplit coll_line_split(float start, float d, float r, float t0, float t1, float En, float Ef,
                                     float margin) {
    float p0 = fpu_add(start, fpu_mul(t0, d));
    float p1 = fpu_add(start, fpu_mul(t1, d));
    CollLineSplit o{2, t1, t0};
    if (d > 0.0f) {
        if (Ef > p1) return {0, t1, t0};
        if (En < p0) return {1, t1, t0};
        if (En < p1) o.near_t1 = fpu_add(fpu_add(fpu_mul(fpu_sub(En, p1), r), margin), t1);
        if (Ef > p0) o.far_t0 = fpu_add(fpu_sub(fpu_mul(fpu_sub(Ef, p0), r), margin), t0);
    } else {
        if (Ef < p1) return {0, t1, t0};
        if (En > p0) return {1, t1, t0};
        if (En > p1) o.near_t1 = fpu_add(fpu_add(fpu_mul(fpu_sub(En, p1), r), margin), t1);
        if (Ef < p0) o.far_t0 = fpu_add(fpu_sub(fpu_mul(fpu_sub(Ef, p0), r), margin), t0);
    }
    return o;
}

// The line state of a line record (start +0, end +12): delta = end - start,
// reciprocal 0 where a delta component is 0, else 1 / it.
inline CollLine coll_line_state(EeCtx* c, u32 line) {
    CollLine L;
    for (u32 i = 0; i < 3; i++) {
        L.s[i] = ld<float>(c, line + 4 * i);
        L.d[i] = fpu_sub(ld<float>(c, line + 12 + 4 * i), L.s[i]);
        L.r[i] = L.d[i] == 0.0f ? 0.0f : fpu_div(1.0f, L.d[i]);
    }
    return L;
}

// Line walk: the line at `line` down the world's sector tree, the near side
// first at every plane sector, each atomic sector visited with the range of
// its entry: visit(sector, t0, t1). The walk record (start, delta,
// reciprocal, 65 entries {sector, t0, t1}) lives on the guest stack; a push
// past the 65th entry is not made and that near side is not searched.
template <class Visit>
void coll_line_walk(EeCtx* c, u32 world, u32 line, float T0, float T1, float C, Visit visit) {
    GuestFrame f(c, 36 + 12 * RP_SECTOR_WALK_DEPTH + 4);
    const u32 st3 = f.addr(0), ent = f.addr(36);
    CollLine L = coll_line_state(c, line);
    for (u32 i = 0; i < 3; i++) {
        st<float>(c, st3 + 4 * i, L.s[i]);
        st<float>(c, st3 + 12 + 4 * i, L.d[i]);
        st<float>(c, st3 + 24 + 4 * i, L.r[i]);
    }
    auto put = [&](u32 k, u32 s, float t0, float t1) {
        st<u32>(c, ent + 12 * k, s);
        st<float>(c, ent + 12 * k + 4, t0);
        st<float>(c, ent + 12 * k + 8, t1);
    };
    u32 top = 0;
    put(0, RpWorld::rootSector.get(c, world), T0, T1);
    for (;;) {
        u32 s = ld<u32>(c, ent + 12 * top);
        float t0 = ld<float>(c, ent + 12 * top + 4), t1 = ld<float>(c, ent + 12 * top + 8);
        while (RpPlaneSector::type.get(c, s) >= 0) {
            u32 a = (u32)RpPlaneSector::type.get(c, s);
            float d = ld<float>(c, st3 + 12 + a), r = ld<float>(c, st3 + 24 + a);
            u32 nearc, farc;
            float En, Ef;
            if (d > 0.0f) {
                nearc = RpPlaneSector::leftSubTree.get(c, s), En = RpPlaneSector::leftValue.get(c, s);
                farc = RpPlaneSector::rightSubTree.get(c, s), Ef = RpPlaneSector::rightValue.get(c, s);
            } else {
                nearc = RpPlaneSector::rightSubTree.get(c, s), En = RpPlaneSector::rightValue.get(c, s);
                farc = RpPlaneSector::leftSubTree.get(c, s), Ef = RpPlaneSector::leftValue.get(c, s);
            }
            CollLineSplit sp = coll_line_split(ld<float>(c, st3 + a), d, r, t0, t1, En, Ef, C);
            if (sp.choice == 0) {
                s = nearc;
            } else if (sp.choice == 1) {
                s = farc;
            } else if (top + 1 < RP_SECTOR_WALK_DEPTH) {
                put(top, farc, sp.far_t0, t1);
                top++;
                s = nearc;
                t1 = sp.near_t1;
            } else {
                s = farc;
                t0 = sp.far_t0;
            }
            put(top, s, t0, t1);
            preempt(c);
        }
        if (!visit(s, t0, t1)) return;
        if (top == 0) return;
        top--;
    }
}

// The walk through a collision tree: a stack of 33 entries {child group,
// t0, t1} on the guest stack, the root group built in the frame. Each leaf
// reached goes to leaf(first entry, count); a false answer stops the walk
// and the function gives false. A push past the 33rd entry is not made and
// that near side is not searched.
template <class Leaf>
bool coll_tree_line_walk(EeCtx* c, u32 tree, const CollLine& L, float t0_, float t1_, float M, Leaf leaf) {
    GuestFrame f(c, 4 + 12 * RP_COLL_TREE_WALK_DEPTH + 4);
    const u32 root = f.addr(0), ent = f.addr(4);
    u16 nsplits = RpCollTree::numSplits.get(c, tree);
    st<u8>(c, root + 0, 0);
    st<u8>(c, root + 1, nsplits ? rpCOLLSPLIT_IS_SPLIT : (u8)(RpCollTree::numPolygons.get(c, tree) & 0xFF));
    st<u16>(c, root + 2, 0);
    const u32 splits = RpCollTree::splits.get(c, tree);
    auto put = [&](u32 k, u32 g, float t0, float t1) {
        st<u32>(c, ent + 12 * k, g);
        st<float>(c, ent + 12 * k + 4, t0);
        st<float>(c, ent + 12 * k + 8, t1);
    };
    u32 top = 0;
    put(0, root, t0_, t1_);
    for (;;) {
        u32 g = ld<u32>(c, ent + 12 * top);
        float t0 = ld<float>(c, ent + 12 * top + 4), t1 = ld<float>(c, ent + 12 * top + 8);
        while (ld<u8>(c, g + 1) == rpCOLLSPLIT_IS_SPLIT) {
            u32 s = splits + RP_COLL_SPLIT_SIZE * ld<u16>(c, g + 2);
            u32 a = (RpCollSplit::leftType.get(c, s) & 0x0C) >> 2;
            if (a > 2) a = 2;  // 0x0C names no axis; the z lane is the nearest safe reading
            float d = L.d[a], r = L.r[a];
            u32 nearc, farc;
            float En, Ef;
            if (d > 0.0f) {
                nearc = s, En = RpCollSplit::leftValue.get(c, s);
                farc = s + 8, Ef = RpCollSplit::rightValue.get(c, s);
            } else {
                nearc = s + 8, En = RpCollSplit::rightValue.get(c, s);
                farc = s, Ef = RpCollSplit::leftValue.get(c, s);
            }
            CollLineSplit sp = coll_line_split(L.s[a], d, r, t0, t1, En, Ef, M);
            if (sp.choice == 0) {
                g = nearc;
            } else if (sp.choice == 1) {
                g = farc;
            } else if (top + 1 < RP_COLL_TREE_WALK_DEPTH) {
                put(top, farc, sp.far_t0, t1);
                top++;
                g = nearc;
                t1 = sp.near_t1;
            } else {
                g = farc;
                t0 = sp.far_t0;
            }
            put(top, g, t0, t1);
            preempt(c);
        }
        if (!leaf(ld<u16>(c, g + 2), ld<u8>(c, g + 1))) return false;
        if (top == 0) return true;
        top--;
    }
}
