// Tidying of vertex chains: coincident and straight-on vertices are
// removed, and a chain left with fewer than three vertices or too small an
// area is destroyed.
#include "game/main/rw/pvs/rppvs.h"

using P = _rpPVSPoly;

GAME_FUNC(_rpPVSLinkCardinality2, 0x1858C8, 44) {
    enter(c, 0x1858C8);
    s32 n = 0;
    for (u32 v = arg(c, 0); v; v = P::next.get(c, v)) {
        n++;
        preempt(c);
    }
    ret(c, n);
}

namespace {
constexpr Global<float> bandHi{0x3C8AF8}, bandLo{0x3C8AFC}, straightOn{0x3C8B00}, smallestArea{0x3C8B04};

u32 succ(EeCtx* c, u32 head, u32 v) {
    u32 n = P::next.get(c, v);
    return n ? n : ld<u32>(c, head);
}

// Removes `next`, the successor of `cur`; gives the new cur (0 when the
// first node was removed: cur was the last).
u32 remove_next(EeCtx* c, u32 head, u32 cur, u32 next, u32 after) {
    if (next == ld<u32>(c, head)) {
        st<u32>(c, head, next == after ? 0 : after);
        cur = 0;
    } else {
        P::next.set(c, cur, P::next.get(c, next));
    }
    pvs_free(c, addr_of::_rpPVSPolySimplify, next);
    return cur;
}
}  // namespace

// A single-vertex chain is destroyed: its node is freed and the head word
// becomes 0 (the node is never compared with itself).
GAME_FUNC(_rpPVSPolySimplify, 0x17FBA8, 680) {
    enter(c, 0x17FBA8);
    u32 h = arg(c, 0);
    if (ld<u32>(c, h) && !P::next.get(c, ld<u32>(c, h)))
        return call(c, addr_of::_rpPVSPolySimplify, addr_of::_rpPVSDestroyPoly, h);
    const float lo = bandLo.get(c), hi = bandHi.get(c);
    if (ld<u32>(c, h)) {
        for (u32 cur = ld<u32>(c, h); cur;) {
            u32 next = succ(c, h, cur), after = succ(c, h, next);
            PV d = pv_sub(pv_ld(c, cur), pv_ld(c, next));
            if (lo < d.x && d.x < hi && lo < d.y && d.y < hi && lo < d.z && d.z < hi) {
                cur = remove_next(c, h, cur, next, after);
                if (call<s32>(c, addr_of::_rpPVSPolySimplify, _rpPVSLinkCardinality2, ld<u32>(c, h)) < 3)
                    return call(c, addr_of::_rpPVSPolySimplify, addr_of::_rpPVSDestroyPoly, h);
            } else {
                cur = P::next.get(c, cur);
            }
            preempt(c);
        }
    }
    if (ld<u32>(c, h)) {
        GuestFrame f(c, 24);
        const u32 d1 = f.addr(0), d2 = f.addr(12);
        const float limit = straightOn.get(c);
        for (u32 cur = ld<u32>(c, h); cur;) {
            u32 next = succ(c, h, cur), after = succ(c, h, next);
            pv_st(c, d1, pv_sub(pv_ld(c, next), pv_ld(c, cur)));
            pv_st(c, d2, pv_sub(pv_ld(c, after), pv_ld(c, next)));
            call(c, addr_of::_rpPVSPolySimplify, addr_of::RwV3dNormalize, d1, d1);
            call(c, addr_of::_rpPVSPolySimplify, addr_of::RwV3dNormalize, d2, d2);
            if (pv_dot(pv_ld(c, d1), pv_ld(c, d2)) > limit) cur = remove_next(c, h, cur, next, after);
            else cur = P::next.get(c, cur);
            preempt(c);
        }
    }
    if (call<s32>(c, addr_of::_rpPVSPolySimplify, _rpPVSLinkCardinality2, ld<u32>(c, h)) < 3)
        return call(c, addr_of::_rpPVSPolySimplify, addr_of::_rpPVSDestroyPoly, h);
    if (call<float>(c, addr_of::_rpPVSPolySimplify, addr_of::_rpPVSPolyArea, ld<u32>(c, h)) < smallestArea.get(c))
        call(c, addr_of::_rpPVSPolySimplify, addr_of::_rpPVSDestroyPoly, h);
}
