// The visibility pass of one view position: the world polygon list is
// keyed and ordered front to back, copied into the working list, stripped
// of back faces and run through the occluders; the sectors of what
// survives are marked in the view sector's visibility map.
#include "game/main/rw/pvs/rppvs.h"
#include "game/main/lib/libm.h"

using P = _rpPVSPoly;
using R = _rpPVSPolyRecord;

namespace {
constexpr Global<float> growFactor{0x3C8B38}, shrinkFactor{0x3C8B3C}, backFaceLimit{0x3C8B40},
    visibleAreaFactor{0x3C8B44};

u32 ext_of(EeCtx* c, u32 r) { return pvs_sector_ext(c, R::sector.get(c, r)); }

// A run is a stretch of neighbouring records with the same sectorIndex. The last record of a run
// is stored in its sector's extension, so later code can step over the whole run at once. A sector
// split into two runs would keep the end of the later one only, so the list must be grouped by
// sector.
void mark_run_ends(EeCtx* c, u32 head) {
    for (u32 r = head; r; r = R::link.get(c, r)) {
        u32 n = R::link.get(c, r);
        if (!n || R::sectorIndex.get(c, n) != R::sectorIndex.get(c, r)) RpPVSSectorExt::runLast.set(c, ext_of(c, r), r);
        preempt(c);
    }
}
}  // namespace

// Gives each edge of the chain of record s the plane through that edge and the view position. The
// vertices are enlarged about the centre while the planes are computed and are scaled down again
// afterwards, so the planes follow the enlarged outline.
GAME_FUNC(_rpPVSOccluderEdgePlanes, 0x181770, 704) {
    enter(c, 0x181770);
    u32 s = arg(c, 0);
    PV q{PG::viewPos.get(c, 0), PG::viewPos.get(c, 1), PG::viewPos.get(c, 2)};
    PV ctr = pv_ld(c, R::centre.at(s));
    float dist = pv_length(c, addr_of::_rpPVSOccluderEdgePlanes, pv_sub(q, ctr));
    // The scaling strength grows with distance measured in radii: distance 30 and radius 5 give
    // 12. Distance 3 and radius 5 give 1.2, which is raised to 2.
    float m = fpu_mul(2.0f, fpu_div(dist, R::radius.get(c, s)));
    if (m < 2.0f) m = 2.0f;
    auto scale_about = [&](float g) {
        for (u32 v = R::chain.get(c, s); v; v = P::next.get(c, v))
            pv_st(c, v, pv_add(pv_scale(pv_sub(pv_ld(c, v), ctr), g), ctr));
    };
    scale_about(fpu_add(fpu_mul(growFactor.get(c), m), 1.0f));
    R::occluderDone.set(c, s, 0);
    u32 first = R::chain.get(c, s);
    for (u32 n = first; n; n = P::next.get(c, n)) {
        // The chain ends in 0 rather than in a ring, so the last vertex takes the first as its
        // partner to close the outline.
        u32 m2 = P::next.get(c, n) ? P::next.get(c, n) : first;
        PV a = pv_sub(pv_ld(c, n), q), b = pv_sub(pv_ld(c, m2), pv_ld(c, n));
        PV N{fpu_sub(fpu_mul(a.y, b.z), fpu_mul(b.y, a.z)), fpu_sub(fpu_mul(b.x, a.z), fpu_mul(b.z, a.x)),
             fpu_sub(fpu_mul(a.x, b.y), fpu_mul(a.y, b.x))};
        pv_st(c, P::edgeNormal.at(n), N);
        // N is the cross product of the view ray and the edge, left at its natural length. This
        // constant makes dot(N, x) + edgeConst zero at the view position, and edgeRecip lets a
        // reader turn the result into a true distance.
        P::edgeConst.set(c, n, -pv_dot(N, q));
        P::edgeRecip.set(c, n, fpu_div(1.0f, pv_length(c, addr_of::_rpPVSOccluderEdgePlanes, N)));
        preempt(c);
    }
    scale_about(fpu_div(1.0f, fpu_add(fpu_mul(shrinkFactor.get(c), m), 1.0f)));
}

// H is the address of the list head and V the extension whose map receives the first record's
// sector without a test. Working state is kept on the source records, so list records that share a
// source share its angle and edge planes.
GAME_FUNC(_rpPVSOcclusionPass, 0x181A30, 552) {
    enter(c, 0x181A30);
    u32 H = arg(c, 0), V = arg(c, 1);
    // -1 means "not computed for this view position". An arc cosine is never negative, so no real
    // angle can be mistaken for it.
    for (u32 r = ld<u32>(c, H); r; r = R::link.get(c, r)) R::angRadius.set(c, R::source.get(c, r), -1.0f);
    if (u32 first = ld<u32>(c, H)) pvs_map_set(c, V, R::sectorIndex.get(c, first), true);
    PV q{PG::viewPos.get(c, 0), PG::viewPos.get(c, 1), PG::viewPos.get(c, 2)};
    for (u32 r = ld<u32>(c, H); r;) {
        u32 s = R::source.get(c, r);
        if (R::occluderDone.get(c, s) == 0 && R::nonOccluding.get(c, s) == 0) {
            if (R::angRadius.get(c, s) == -1.0f) {
                PV d0 = pv_sub(pv_ld(c, R::centre.at(s)), q);
                float L0 = pv_length(c, addr_of::_rpPVSOcclusionPass, d0);
                // The smallest cosine belongs to the vertex farthest off the axis to the centre:
                // cosines 0.9 and 0.5 leave 0.5, an angle of about 1.047 radians. Starting at 1
                // stands for an angle of 0.
                float smallest = 1.0f;
                for (u32 v = R::chain.get(c, s); v; v = P::next.get(c, v)) {
                    PV dv = pv_sub(pv_ld(c, v), q);
                    float cs = fpu_div(pv_dot(d0, dv), fpu_mul(L0, pv_length(c, addr_of::_rpPVSOcclusionPass, dv)));
                    if (cs < smallest) smallest = cs;
                }
                R::angRadius.set(
                    c, s, call<float>(c, addr_of::_rpPVSOcclusionPass, libc::acosf, smallest < 1.0f ? smallest : 1.0f));
                call(c, addr_of::_rpPVSOcclusionPass, _rpPVSOccluderEdgePlanes, s);
            }
            call(c, addr_of::_rpPVSOcclusionPass, addr_of::_rpPVSOccluderCull, s, H);
        }
        // The link is read after the cull call, which is handed the list head, so the walk follows
        // the list as that call leaves it.
        r = R::link.get(c, r);
        preempt(c);
    }
}

// pos is the address of three floats. The order of the steps matters: keys come before the
// ordering of runs, run ends before anything that jumps by run, and back faces are dropped before
// the occluders are applied.
GAME_FUNC(_rpPVSSampleViewpoint, 0x181C58, 1040) {
    enter(c, 0x181C58);
    u32 pos = arg(c, 0), V = arg(c, 1);
    u32 w = pvs_world_ext(c, PG::world.get(c));
    if (rpPVSWorkingList.get(c))
        call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSDestroyPolyList, rpPVSWorkingList.addr);
    PV p = pv_ld(c, pos);
    // The occlusion pass and the edge planes take no position argument; they read it from here.
    for (u32 i = 0; i < 3; i++) PG::viewPos.set(c, i, ld<float>(c, pos + 4 * i));
    const u32 wl = RpPVSWorldExt::polyList.at(w);
    call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSPolyListSetKeys, wl, pos);
    mark_run_ends(c, ld<u32>(c, wl));
    // Order the runs by their first keys.
    auto run_last = [&](u32 first) { return RpPVSSectorExt::runLast.get(c, ext_of(c, first)); };
    // stop becomes the first record of the run that is last before sorting, or 0 when there is a
    // single run.
    u32 stop = 0;
    if (u32 h = ld<u32>(c, wl)) {
        for (u32 f = h; f; f = R::link.get(c, run_last(f))) {
            if (!R::link.get(c, run_last(f))) {
                stop = f == h ? 0 : f;
                break;
            }
        }
    }
    for (bool swapped = true; swapped && ld<u32>(c, wl);) {
        swapped = false;
        u32 before = 0, A = ld<u32>(c, wl);
        for (;;) {
            // Passes after the first may end here, because the runs behind stop are already in
            // order and none has a smaller key. Keys 3, 1, 2 become 1, 2, 3 in the first pass; the
            // second ends on reaching 2, the original last run.
            if (A == stop) break;
            u32 Alast = run_last(A);
            u32 Bf = R::link.get(c, Alast);
            if (!Bf) break;
            u32 Blast = run_last(Bf);
            if (R::key.get(c, Bf) < R::key.get(c, A)) {
                // Two neighbouring runs trade places by changing three links; their insides stay
                // untouched, so runLast remains valid. A is kept and next meets the run after it.
                u32 after = R::link.get(c, Blast);
                if (before) R::link.set(c, before, Bf);
                else st<u32>(c, wl, Bf);
                R::link.set(c, Blast, A);
                R::link.set(c, Alast, after);
                before = Blast;
                swapped = true;
            } else {
                before = Alast;
                A = Bf;
            }
            preempt(c);
        }
    }
    mark_run_ends(c, ld<u32>(c, wl));
    call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSPolyListSortSectorRuns, wl);
    // The working list.
    GuestFrame f(c, 4);
    const u32 tail = f.addr(0);
    st<u32>(c, tail, 0);
    rpPVSWorkingList.set(c, 0);
    for (u32 r = ld<u32>(c, wl); r; r = R::link.get(c, r)) {
        call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSaddendII, tail, r);
        // The head is taken from tail after the first append; later appends move tail on while the
        // head stays.
        if (!rpPVSWorkingList.get(c)) rpPVSWorkingList.set(c, ld<u32>(c, tail));
        R::occluderDone.set(c, r, 0);
        preempt(c);
    }
    const float limit = backFaceLimit.get(c);
    for (u32 prev = 0, r = rpPVSWorkingList.get(c); r;) {
        u32 next = R::link.get(c, r);
        // This is the signed distance of the viewer from the polygon's plane: normal (0,1,0) with
        // d = -2 gives 3 at height 5 and -1 at height 1. The negated comparison also drops a
        // result that is not a number.
        if (!(fpu_add(pv_dot(pv_ld(c, R::normal.at(r)), p), R::d.get(c, r)) > limit)) {
            if (prev) R::link.set(c, prev, next);
            else rpPVSWorkingList.set(c, next);
            pvs_free(c, addr_of::_rpPVSSampleViewpoint, r);
        } else {
            prev = r;
        }
        r = next;
        preempt(c);
    }
    // runLast now points into the working list, whose records are destroyed at the end. The next
    // call must therefore mark the world list again before jumping by run, as it does after
    // setting the keys.
    mark_run_ends(c, rpPVSWorkingList.get(c));
    call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSOcclusionPass, rpPVSWorkingList.addr, V);
    const float threshold = fpu_mul(PG::worldDiagonal.get(c), visibleAreaFactor.get(c));
    for (u32 r = rpPVSWorkingList.get(c); r; r = R::link.get(c, r)) {
        u32 vs = PG::viewSector.get(c);
        s32 i = R::sectorIndex.get(c, r);
        // A bit already set spares the area computation, and -1 means there is no bit to set. A
        // record with a nonzero owner counts without the area test; one with owner 0 must exceed
        // the threshold.
        if (pvs_map_bit(c, vs, i) == 0) {
            if (R::owner.get(c, r) != 0 ||
                call<float>(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSPolyArea, R::chain.get(c, r)) > threshold)
                pvs_map_set(c, vs, i, true);
        }
        // Only records with owner 0 have their chain destroyed here; the chain of the others is
        // left alone.
        if (R::owner.get(c, r) == 0)
            call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSDestroyPoly, R::chain.at(r));
        preempt(c);
    }
    call(c, addr_of::_rpPVSSampleViewpoint, addr_of::_rpPVSDestroyPolyList, rpPVSWorkingList.addr);
}
