// Vertex-chain appending, free-standing list nodes, the split of a polygon
// by a plane and the clip of a candidate polygon against the edge planes
// of an occluder into a hidden and a visible list.
#include "game/guest_memory.h"
#include "game/main/rw/pvs/rppvs.h"

using P = _rpPVSPoly;
using R = _rpPVSPolyRecord;

// The second argument points at a 12-byte position, which is copied, so the caller may reuse its
// storage. The first is the address of the tail word, which holds 0 for an empty chain. The head
// isn't touched: a caller starting a chain must copy the tail word into its own head word after
// the first append. The side and dist of the new node are left for the caller to set.
GAME_FUNC(_rpPVSaddendIIp, 0x185B38, 128) {
    enter(c, 0x185B38);
    u32 tail = arg(c, 0), pos = arg(c, 1);
    u32 n = pvs_alloc(c, addr_of::_rpPVSaddendIIp, RP_PVS_POLY_SIZE);
    P::next.set(c, n, 0);
    copy_words(c, n, pos, 12);
    u32 t = ld<u32>(c, tail);
    if (t) P::next.set(c, t, n);
    st<u32>(c, tail, n);
}

// The copy is shallow. The new record takes the chain word of the source, not new vertices, so
// from then on both name the same chain and just one of them may free it. The clip passes frame
// records that vanish when it returns, which leaves the heap node as the sole holder.
GAME_FUNC(_rpPVScreateNode, 0x185A28, 268) {
    enter(c, 0x185A28);
    u32 src = arg(c, 0);
    u32 r = pvs_alloc(c, addr_of::_rpPVScreateNode, RP_PVS_POLY_RECORD_SIZE);
    copy_words(c, r, src, RP_PVS_POLY_RECORD_CONTENTS);
    R::link.set(c, r, 0);
    ret(c, r);
}

namespace {
constexpr Global<float> splitThreshold{0x3C8AB4}, clipFront{0x3C8AC8}, clipBack{0x3C8ACC};

// A chain being built: head and tail words on the guest stack.
struct Chain {
    u32 head, tail;
};
// The position goes through the guest frame because _rpPVSaddendIIp reads it from a guest address.
// The new node is then found through the tail word, and becomes the head when the chain was empty.
u32 append(EeCtx* c, u32 at, Chain ch, PV p, s32 side, float dist) {
    GuestFrame f(c, 12);
    pv_st(c, f.addr(0), p);
    call(c, at, _rpPVSaddendIIp, ch.tail, f.addr(0));
    u32 n = ld<u32>(c, ch.tail);
    if (!ld<u32>(c, ch.head)) st<u32>(c, ch.head, n);
    P::side.set(c, n, side);
    P::dist.set(c, n, dist);
    return n;
}

// Appends a record to a list given by its head and tail words.
void list_append(EeCtx* c, u32 head, u32 tail, u32 r) {
    u32 t = ld<u32>(c, tail);
    if (!t) {
        st<u32>(c, tail, r);
        // Clearing the link matters for a record that was on another list: its old successors
        // would otherwise follow it onto this one.
        R::link.set(c, r, 0);
        st<u32>(c, head, r);
    } else {
        R::link.set(c, t, r);
        R::link.set(c, r, 0);
        st<u32>(c, tail, R::link.get(c, t));
    }
}
}  // namespace

// A side with fewer than three vertices leaves its output record untouched
// and frees the chain it began.
GAME_FUNC(_rpPVSPolySplit, 0x17E1A0, 1704) {
    enter(c, 0x17E1A0);
    u32 poly = arg(c, 0), behind = arg(c, 2), front = arg(c, 3);
    GuestFrame f(c, 24);
    const Chain all{f.addr(0), f.addr(4)}, back{f.addr(8), f.addr(12)}, fore{f.addr(16), f.addr(20)};
    // The chains must start at zero, since the append helpers read a zero tail or head word as an
    // empty chain.
    for (u32 i = 0; i < 24; i += 4) st<u32>(c, f.addr(i), 0);
    const float thr = splitThreshold.get(c);
    u32 first = R::chain.get(c, poly);
    for (u32 v = first; v; v = P::next.get(c, v)) {
        // The last vertex pairs with the first, so the closing edge is tested too.
        u32 w = P::next.get(c, v) ? P::next.get(c, v) : first;
        s32 sv = P::side.get(c, v), sw = P::side.get(c, w);
        float dv = P::dist.get(c, v), dw = P::dist.get(c, w);
        append(c, addr_of::_rpPVSPolySplit, all, pv_ld(c, v), sv, dv);
        // The product is -1 for an edge whose ends lie on opposite sides, 0 when an end is on the
        // plane and 1 when both lie on one side.
        if (fpu_cvt_s(mul32(sv, sw)) < thr) {
            float aw = std::fabs(dw), av = std::fabs(dv);
            // t is measured from w. With dv = 3 and dw = -1, t = 1 / (1 + 3) = 0.25, so X lies a
            // quarter of the way from w to v, where the distance is -1 + 0.25 * 4 = 0.
            float t = fpu_div(aw, fpu_add(aw, av));
            PV X = pv_add(pv_scale(pv_sub(pv_ld(c, v), pv_ld(c, w)), t), pv_ld(c, w));
            append(c, addr_of::_rpPVSPolySplit, all, X, 0, 0.0f);
        }
        preempt(c);
    }
    s32 nb = 0, nf = 0;
    for (u32 v = ld<u32>(c, all.head); v; v = P::next.get(c, v)) {
        s32 s = P::side.get(c, v);
        // Side 0 vertices, cut points among them, go to both halves so that the two share the cut
        // edge. A square cut across two opposite edges has 6 vertices in the full chain and gives
        // 4 to each half.
        if (s <= 0) append(c, addr_of::_rpPVSPolySplit, back, pv_ld(c, v), s, P::dist.get(c, v)), nb++;
        if (s >= 0) append(c, addr_of::_rpPVSPolySplit, fore, pv_ld(c, v), s, P::dist.get(c, v)), nf++;
        preempt(c);
    }
    auto fill = [&](Chain ch, s32 n, u32 out) {
        // A polygon that touches the plane at a single vertex ends here with n = 1 for the other
        // side. The caller sees the missing piece by the zero chain in its zeroed record.
        if (n < 3) {
            call(c, addr_of::_rpPVSPolySplit, addr_of::_rpPVSDestroyPoly, ch.head);
            return;
        }
        float sx = 0.0f, sy = 0.0f, sz = 0.0f;
        for (u32 v = ld<u32>(c, ch.head); v; v = P::next.get(c, v)) {
            sx = fpu_add(sx, P::pos.get(c, v, 0));
            sy = fpu_add(sy, P::pos.get(c, v, 1));
            sz = fpu_add(sz, P::pos.get(c, v, 2));
        }
        float fn = fpu_cvt_s(n);
        PV ctr{fpu_div(sx, fn), fpu_div(sy, fn), fpu_div(sz, fn)};
        // The far vertex starts as the head, so it is defined even if no squared distance exceeds
        // 0.
        float best = 0.0f;
        u32 far = ld<u32>(c, ch.head);
        for (u32 v = ld<u32>(c, ch.head); v; v = P::next.get(c, v)) {
            PV d = pv_sub(pv_ld(c, v), ctr);
            float d2 = fpu_add(fpu_add(fpu_mul(d.y, d.y), fpu_mul(d.x, d.x)), fpu_mul(d.z, d.z));
            if (d2 > best) best = d2, far = v;
        }
        // Owner 0 marks the chain as belonging to this piece, which is what lets
        // _rpPVSOccluderClip destroy it if the piece is cut again.
        R::owner.set(c, out, 0);
        // These words are inherited from the source polygon. Offset 12 is left out because it
        // holds the chain, and the centre, radius and farthest vertex are set from the piece's own
        // vertices.
        for (u32 off : {4u, 8u}) st<u32>(c, out + off, ld<u32>(c, poly + off));
        copy_words(c, out + 16, poly + 16, 40);
        R::chain.set(c, out, ld<u32>(c, ch.head));
        pv_st(c, R::centre.at(out), ctr);
        R::radius.set(c, out, fpu_sqrt(best));
        pv_st(c, R::farthest.at(out), pv_ld(c, far));
    };
    fill(back, nb, behind);
    fill(fore, nf, front);
    // The halves hold their own vertex copies, so the combined chain is scratch. The source
    // polygon and its chain stay with the caller.
    call(c, addr_of::_rpPVSPolySplit, addr_of::_rpPVSDestroyPoly, all.head);
    ret(c, 3);
}

// The working records of a spanning candidate start zeroed, and only a
// piece the split filled becomes a node.
GAME_FUNC(_rpPVSOccluderClip, 0x17EC38, 892) {
    enter(c, 0x17EC38);
    u32 word = arg(c, 0), O = arg(c, 1), hh = arg(c, 2), ht = arg(c, 3), vh = arg(c, 4), vt = arg(c, 5);
    s32 k = arg<s32>(c, 6);
    u32 E = R::chain.get(c, O);
    for (s32 i = 0; i < k && E; i++) E = P::next.get(c, E);
    u32 C = ld<u32>(c, word);
    if (!E) return list_append(c, hh, ht, C);
    PV n = pv_ld(c, P::edgeNormal.at(E));
    float e = P::edgeConst.get(c, E), r = P::edgeRecip.get(c, E);
    const float tf = clipFront.get(c), tb = clipBack.get(c);
    bool any_front = false, any_back = false;
    for (u32 v = R::chain.get(c, C); v; v = P::next.get(c, v)) {
        PV p = pv_ld(c, v);
        float d = fpu_mul(fpu_add(e, pv_dot(p, n)), r);
        // The dist and side written here are the input of _rpPVSPolySplit further down. Distances
        // from tb up to tf count as on the plane, which keeps near-touching vertices from causing
        // a cut.
        P::dist.set(c, v, d);
        P::side.set(c, v, d < tb ? -1 : !(d > tf) ? 0 : 1);
        if (d > tf) any_front = true;
        if (d < tb) any_back = true;
    }
    u32 En = P::next.get(c, E);
    if (any_front && !any_back) return list_append(c, vh, vt, C);
    // A candidate with nothing in front, including one lying wholly on the edge plane, goes on
    // uncut to the next edge through the same word.
    if (!any_front) {
        if (En) return call(c, addr_of::_rpPVSOccluderClip, _rpPVSOccluderClip, word, O, hh, ht, vh, vt, k + 1);
        return list_append(c, hh, ht, C);
    }
    GuestFrame f(c, 2 * RP_PVS_POLY_RECORD_CONTENTS + 8);
    const u32 back = f.addr(0), fore = f.addr(RP_PVS_POLY_RECORD_CONTENTS), w2 = f.addr(2 * RP_PVS_POLY_RECORD_CONTENTS);
    for (u32 i = 0; i < 2 * RP_PVS_POLY_RECORD_CONTENTS + 8; i += 4) st<u32>(c, f.addr(i), 0);
    call(c, addr_of::_rpPVSOccluderClip, _rpPVSPolySplit, C, P::edgeNormal.at(E), back, fore);
    // The split copied the vertices, so the old chain can go, but only if the candidate owns it.
    // Records made by the sector callback carry owner 1 and keep theirs.
    if (R::owner.get(c, C) == 0) call(c, addr_of::_rpPVSOccluderClip, addr_of::_rpPVSDestroyPoly, R::chain.at(C));
    pvs_free(c, addr_of::_rpPVSOccluderClip, C);
    // The candidate is freed by now, so its word is cleared to leave no stale address with the
    // caller.
    st<u32>(c, word, 0);
    if (R::chain.get(c, fore))
        list_append(c, vh, vt, call<u32>(c, addr_of::_rpPVSOccluderClip, _rpPVScreateNode, fore));
    if (R::chain.get(c, back)) {
        u32 node = call<u32>(c, addr_of::_rpPVSOccluderClip, _rpPVScreateNode, back);
        if (En) {
            // The recursion needs the address of a word, and the spare one at the end of the frame
            // holds the back piece for it.
            st<u32>(c, w2, node);
            call(c, addr_of::_rpPVSOccluderClip, _rpPVSOccluderClip, w2, O, hh, ht, vh, vt, k + 1);
        } else {
            list_append(c, hh, ht, node);
        }
    }
}
