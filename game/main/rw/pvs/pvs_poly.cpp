// Polygon records and vertex chains of construction: appending, the two
// destroy functions, the area of a polygon, the per-viewpoint sort keys and
// the ordering inside sector runs.
#include "game/guest_memory.h"
#include "game/main/rw/pvs/rppvs.h"

using R = _rpPVSPolyRecord;

// Appends a copy of the template record. The tail argument is the address of a word that holds the
// last record, and the word moves on to the new one each time, so the caller must keep the list's
// head elsewhere.
GAME_FUNC(_rpPVSaddendII, 0x1858F8, 304) {
    enter(c, 0x1858F8);
    u32 tail = arg(c, 0), tmpl = arg(c, 1);
    u32 r = pvs_alloc(c, addr_of::_rpPVSaddendII, RP_PVS_POLY_RECORD_SIZE);
    copy_words(c, r, tmpl, RP_PVS_POLY_RECORD_CONTENTS);
    // The link is cleared after the copy so that the new record ends the list whatever the
    // template held.
    R::link.set(c, r, 0);
    u32 t = ld<u32>(c, tail);
    if (!t) {
        st<u32>(c, tail, r);
    } else {
        R::link.set(c, t, r);
        st<u32>(c, tail, R::link.get(c, t));
    }
}

// Pops vertices one by one and leaves the head at 0. The head moves on before the vertex is freed,
// so it never points at released memory, not even across the preempt call.
GAME_FUNC(_rpPVSDestroyPoly, 0x185840, 88) {
    enter(c, 0x185840);
    u32 head = arg(c, 0);
    while (u32 n = ld<u32>(c, head)) {
        st<u32>(c, head, _rpPVSPoly::next.get(c, n));
        pvs_free(c, addr_of::_rpPVSDestroyPoly, n);
        preempt(c);
    }
}

// Frees the records only. The vertex chains they own must have been released before, as
// free_poly_list does.
GAME_FUNC(_rpPVSDestroyPolyList, 0x185BB8, 88) {
    enter(c, 0x185BB8);
    u32 head = arg(c, 0);
    while (u32 r = ld<u32>(c, head)) {
        st<u32>(c, head, R::link.get(c, r));
        pvs_free(c, addr_of::_rpPVSDestroyPolyList, r);
        preempt(c);
    }
}

// Splits the polygon into a fan of triangles around its first vertex and adds up their areas,
// which suits convex polygons. Fewer than three vertices give 0.
GAME_FUNC(_rpPVSPolyArea, 0x17E030, 364) {
    enter(c, 0x17E030);
    u32 first = arg(c, 0);
    float sum = 0.0f;
    u32 n1 = first ? _rpPVSPoly::next.get(c, first) : 0;
    if (!n1 || !_rpPVSPoly::next.get(c, n1)) return ret(c, sum);
    PV p0 = pv_ld(c, first);
    for (u32 a = n1, b = _rpPVSPoly::next.get(c, n1); b; a = b, b = _rpPVSPoly::next.get(c, b)) {
        PV pi = pv_ld(c, a), pj = pv_ld(c, b);
        float la = pv_length(c, addr_of::_rpPVSPolyArea, pv_sub(p0, pi));
        float lb = pv_length(c, addr_of::_rpPVSPolyArea, pv_sub(pi, pj));
        float lc = pv_length(c, addr_of::_rpPVSPolyArea, pv_sub(pj, p0));
        float s = fpu_mul(fpu_add(fpu_add(la, lb), lc), 0.5f);
        // Heron's formula from the three side lengths: for 3, 4 and 5 the half perimeter s is 6, q
        // is 6 * 3 * 2 * 1 = 36, and the area is 6.
        float q = fpu_mul(fpu_mul(fpu_mul(fpu_sub(s, la), s), fpu_sub(s, lb)), fpu_sub(s, lc));
        // Rounding can push q slightly below 0 for a very thin triangle, so such a triangle adds
        // nothing.
        sum = fpu_add(sum, q > 0.0f ? fpu_sqrt(q) : 0.0f);
        preempt(c);
    }
    ret(c, sum);
}

namespace {
float dist2(PV a, PV p) {
    PV d = pv_sub(a, p);
    return fpu_add(fpu_add(fpu_mul(d.x, d.x), fpu_mul(d.y, d.y)), fpu_mul(d.z, d.z));
}
}  // namespace

// Gives each record a sort key for the viewpoint, made mainly from the squared distance to the
// nearest corner of its sector's bounding box.
GAME_FUNC(_rpPVSPolyListSetKeys, 0x17F8F8, 400) {
    enter(c, 0x17F8F8);
    u32 head = arg(c, 0), pos = arg(c, 1);
    PV p = pv_ld(c, pos);
    s32 prev_index = -1;
    float base = 0.0f;
    const float tiny = bits_float(0x00800000u);
    for (u32 r = ld<u32>(c, head); r; r = R::link.get(c, r)) {
        s32 idx = R::sectorIndex.get(c, r);
        // The corner search runs only when the sector index changes, so records of one sector
        // should stand next to each other in the list.
        if (idx != prev_index) {
            u32 e = pvs_sector_ext(c, R::sector.get(c, r));
            if (e == PG::viewSector.get(c)) {
                // Squared distances are not negative, so -1 puts the view sector's polygons ahead
                // of the others.
                base = -1.0f;
            } else {
                base = ld<float>(c, 0x3C9138);
                PV hi = pv_ld(c, RpPVSSectorExt::bbSup.at(e)), lo = pv_ld(c, RpPVSSectorExt::bbInf.at(e));
                for (u32 i = 0; i < 8; i++) {
                    // The bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z.
                    PV q{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, i >= 4 ? hi.z : lo.z};
                    float d = dist2(q, p);
                    if (d < base) base = d;
                }
            }
            prev_index = idx;
        }
        R::key.set(c, r, fpu_add(base, fpu_mul(tiny, dist2(pv_ld(c, R::centre.at(r)), p))));
        preempt(c);
    }
}

// Sorts by key within each sector's run and leaves the order of the runs alone. It relies on a
// sector's records being contiguous and on runLast naming the final record of the run.
GAME_FUNC(_rpPVSPolyListSortSectorRuns, 0x17FA88, 284) {
    enter(c, 0x17FA88);
    u32 head = arg(c, 0);
    u32 prev_last = 0;
    for (u32 first = ld<u32>(c, head); first;) {
        u32 last = RpPVSSectorExt::runLast.get(c, pvs_sector_ext(c, R::sector.get(c, first)));
        u32 rest = R::link.get(c, last);
        // Cutting the run off lets the sort stop at a null link instead of running into the next
        // sector.
        R::link.set(c, last, 0);
        // Bubble sort of the cut-off run; the last record moved backwards
        // bounds the next pass.
        u32 bound = 0;
        for (bool swapped = true; swapped;) {
            swapped = false;
            u32 before = 0, a = first, moved = 0;
            for (;;) {
                u32 b = R::link.get(c, a);
                if (!b || b == bound) break;
                // The strict comparison leaves equal keys in place, which also guarantees that the
                // passes come to an end.
                if (R::key.get(c, a) > R::key.get(c, b)) {
                    R::link.set(c, a, R::link.get(c, b));
                    R::link.set(c, b, a);
                    if (before) R::link.set(c, before, b);
                    else first = b;
                    before = b;
                    moved = a;
                    swapped = true;
                } else {
                    before = a;
                    a = b;
                }
                preempt(c);
            }
            // Keys 3, 1, 2 become 1, 2, 3 in one pass with 3 moved last, so the next pass stops
            // before 3 and finds nothing to swap.
            bound = moved;
        }
        // Sorting may have put another record at the end, so the end is looked up again before the
        // rest of the list is joined on.
        u32 new_last = first;
        while (R::link.get(c, new_last)) new_last = R::link.get(c, new_last);
        R::link.set(c, new_last, rest);
        if (prev_last) R::link.set(c, prev_last, first);
        else st<u32>(c, head, first);
        prev_last = new_last;
        first = rest;
    }
}
