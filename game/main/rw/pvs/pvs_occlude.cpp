// The occluder step of one viewpoint: every sector is classified against
// the occluder's shadow volume by its bounding box, whole runs of hidden
// sectors are dropped, and the polygons of undecided sectors are tested
// one by one and clipped where they straddle the shadow's boundary.
#include "game/main/rw/pvs/rppvs.h"
#include "game/main/lib/libm.h"

using P = _rpPVSPoly;
using R = _rpPVSPolyRecord;

namespace {
float gf(EeCtx* c, u32 a) { return ld<float>(c, a); }

// 1 all in front, 2 all behind, 3 both, 4 neither: the vertices of the
// chain against a plane, the walk stopping once both were seen.
int vertex_class(EeCtx* c, u32 chain, PV n, float k, float r, float tf, float tb) {
    bool f = false, b = false;
    // A vertex with d from tb to tf sets neither flag, so a polygon lying within that band of the
    // plane gives 4, as does an empty chain.
    for (u32 v = chain; v && !(f && b); v = P::next.get(c, v)) {
        float d = fpu_mul(fpu_add(pv_dot(n, pv_ld(c, v)), k), r);
        if (d > tf) f = true;
        if (d < tb) b = true;
    }
    return f && b ? 3 : f ? 1 : b ? 2 : 4;
}

// The sphere against a plane: 1 in front, 2 behind, 3 straddling.
int sphere_class(PV ctr, float rad, PV n, float k, float r) {
    float d = fpu_mul(fpu_add(pv_dot(ctr, n), k), r);
    // Touching counts as clear of the plane: with rad 2, d = 2 gives 1, d = -2 gives 2 and d = 1.5
    // gives 3.
    if (!(rad > d)) return 1;
    if (!(d > -rad)) return 2;
    return 3;
}

// Takes the address of the word holding the record, and zeroes that word so the caller can tell
// that the record is gone. The polygon chain is destroyed only when owner is 0.
void destroy_record(EeCtx* c, u32 at, u32 word) {
    u32 C = ld<u32>(c, word);
    if (R::owner.get(c, C) == 0) call(c, at, addr_of::_rpPVSDestroyPoly, R::chain.at(C));
    pvs_free(c, at, C);
    st<u32>(c, word, 0);
}
}  // namespace

// Returns 1 when the record can stay whole: its sphere is in front of the occluder's plane, or the
// occluder's sphere is behind the plane of the record's source. Returns 0 when the shadow test
// must decide.
GAME_FUNC(_rpPVSOccluderPlaneTest, 0x17E848, 280) {
    enter(c, 0x17E848);
    u32 word = arg(c, 0), O = arg(c, 1);
    u32 C = ld<u32>(c, word);
    int k = sphere_class(pv_ld(c, R::centre.at(C)), R::radius.get(c, C), pv_ld(c, R::normal.at(O)), R::d.get(c, O),
                         R::recip.get(c, O));
    // The shadow test reads this class back, so this test has to run first for the same record and
    // occluder.
    R::sphereClass.set(c, O, k);
    if (k == 1) return ret(c, 1);
    u32 Rs = R::source.get(c, C);
    k = sphere_class(pv_ld(c, R::centre.at(O)), R::radius.get(c, O), pv_ld(c, R::normal.at(Rs)), R::d.get(c, Rs),
                     R::recip.get(c, Rs));
    R::sphereClass.set(c, Rs, k);
    ret(c, k == 2 ? 1 : 0);
}

// Returns 0 when the record must be clipped. A result of 1 means it is settled, and the word tells
// how: unchanged when the record lies outside the shadow, zero when it was hidden and destroyed.
GAME_FUNC(_rpPVSOccluderShadowTest, 0x17E960, 724) {
    enter(c, 0x17E960);
    u32 word = arg(c, 0), O = arg(c, 1);
    u32 C = ld<u32>(c, word);
    PV ctr = pv_ld(c, R::centre.at(C));
    float rad = R::radius.get(c, C);
    bool any3 = false;
    for (u32 E = R::chain.get(c, O); E; E = P::next.get(c, E)) {
        int k = sphere_class(ctr, rad, pv_ld(c, P::edgeNormal.at(E)), P::edgeConst.get(c, E), P::edgeRecip.get(c, E));
        P::sphereClass.set(c, E, k);
        if (k == 1) return ret(c, 1);
        if (k == 3) any3 = true;
    }
    // No edge plane cuts the sphere and none has it in front, so it lies inside all of them and no
    // vertex needs a look.
    if (!any3) {
        destroy_record(c, addr_of::_rpPVSOccluderShadowTest, word);
        return ret(c, 1);
    }
    if (R::sphereClass.get(c, O) == 3 &&
        vertex_class(c, R::chain.get(c, C), pv_ld(c, R::normal.at(O)), R::d.get(c, O), R::recip.get(c, O),
                     gf(c, 0x3C8AB8), gf(c, 0x3C8ABC)) == 1)
        return ret(c, 1);
    bool clip = false;
    for (u32 E = R::chain.get(c, O); E; E = P::next.get(c, E)) {
        // The first loop ran to its end, so each edge holds this record's class; only planes that
        // cut the sphere need the exact vertex test.
        if (P::sphereClass.get(c, E) != 3) continue;
        int k = vertex_class(c, R::chain.get(c, C), pv_ld(c, P::edgeNormal.at(E)), P::edgeConst.get(c, E),
                             P::edgeRecip.get(c, E), gf(c, 0x3C8AC0), gf(c, 0x3C8AC4));
        if (k == 1) return ret(c, 1);
        if (k == 3) clip = true;
    }
    if (clip) return ret(c, 0);
    destroy_record(c, addr_of::_rpPVSOccluderShadowTest, word);
    ret(c, 1);
}

// Stores the class the cull acts on: 1 leaves the sector's run alone, 2 drops it whole, 3 sends
// its records to the single tests.
GAME_FUNC(_rpPVSClassifySectorCallBack, 0x17EFB8, 904) {
    enter(c, 0x17EFB8);
    u32 S = arg(c, 0), O = arg(c, 1);
    u32 E = pvs_sector_ext(c, S);
    auto done = [&](s32 k) {
        RpPVSSectorExt::occClass.set(c, E, k);
        ret(c, S);
    };
    // With fewer than 9 polygons the box test is skipped and the records are tested directly.
    if ((u32)RpPVSSectorExt::numPolys.get(c, E) < 9) return done(3);
    if (pvs_map_bit(c, PG::viewSector.get(c), RpPVSSectorExt::index.get(c, E)) == 1) return done(1);
    if (R::sector.get(c, O) == S) return done(3);
    PV hi = pv_ld(c, RpPVSSectorExt::bbSup.at(E)), lo = pv_ld(c, RpPVSSectorExt::bbInf.at(E));
    PV corner[8];
    // The bits of i choose the high or low bound per axis: i = 5 gives hi.x, lo.y, hi.z.
    for (u32 i = 0; i < 8; i++) corner[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    // All eight corners against a plane: 1 none behind, 3 mixed, 2 all behind.
    auto classify = [&](PV n, float h, float w, float fb, float bb) {
        int behind = 0;
        for (PV q : corner) {
            float d = fpu_mul(fpu_add(fpu_add(fpu_add(fpu_mul(n.y, q.y), fpu_mul(n.x, q.x)), fpu_mul(n.z, q.z)), h), w);
            if (!(d >= fb) && d <= bb) behind++;
        }
        return behind == 0 ? 1 : behind < 8 ? 3 : 2;
    };
    int k = classify(pv_ld(c, R::normal.at(O)), R::d.get(c, O), R::recip.get(c, O), gf(c, 0x3C8AD0), gf(c, 0x3C8AD4));
    if (k != 2) return done(k);
    for (u32 V = R::chain.get(c, O); V; V = P::next.get(c, V)) {
        k = classify(pv_ld(c, P::edgeNormal.at(V)), P::edgeConst.get(c, V), P::edgeRecip.get(c, V), gf(c, 0x3C8AD8),
                     gf(c, 0x3C8ADC));
        // The first plane without all eight corners behind decides. A 3 here may hide a later 1,
        // which only costs the finer tests.
        if (k != 2) return done(k);
    }
    done(2);
}

// H is the address of the list's head word. Each sector's records form one run ending at runLast,
// and prev is the last record kept so far, 0 while there is none. The sectors are classified
// before the walk because it reads their occClass.
GAME_FUNC(_rpPVSOccluderCull, 0x17F4B8, 1084) {
    enter(c, 0x17F4B8);
    u32 O = arg(c, 0), H = arg(c, 1);
    R::occluderDone.set(c, O, 1);
    call(c, addr_of::_rpPVSOccluderCull, addr_of::RpWorldForAllWorldSectors, PG::world.get(c),
         addr_of::_rpPVSClassifySectorCallBack, O);
    GuestFrame f(c, 24);
    const u32 word = f.addr(0), hh = f.addr(4), ht = f.addr(8), vh = f.addr(12), vt = f.addr(16);
    u32 prev = 0;
    auto set_link = [&](u32 p, u32 v) {
        if (p) R::link.set(c, p, v);
        else st<u32>(c, H, v);
    };
    const PV q = {PG::viewPos.get(c, 0), PG::viewPos.get(c, 1), PG::viewPos.get(c, 2)};
    for (u32 cur = ld<u32>(c, H); cur;) {
        u32 S = pvs_sector_ext(c, R::sector.get(c, cur));
        s32 stc = RpPVSSectorExt::occClass.get(c, S);
        if (stc == 2) {
            // The record after the run is read before anything is freed, since runLast itself is
            // freed in the loop.
            u32 end = R::link.get(c, RpPVSSectorExt::runLast.get(c, S));
            do {
                u32 r = cur;
                if (R::owner.get(c, r) == 0)
                    call(c, addr_of::_rpPVSOccluderCull, addr_of::_rpPVSDestroyPoly, R::chain.at(r));
                // While nothing is kept, the head follows the freed records; otherwise prev is
                // linked past the run afterwards.
                if (ld<u32>(c, H) == r) st<u32>(c, H, R::link.get(c, r));
                cur = R::link.get(c, r);
                pvs_free(c, addr_of::_rpPVSOccluderCull, r);
                preempt(c);
            } while (cur && cur != end);
            if (prev) R::link.set(c, prev, cur);
            continue;
        }
        // Only class 3 sectors whose map bit is exactly 0 go on to single records; for the rest,
        // the walk jumps over the whole run.
        if (!(stc == 3 && pvs_map_bit(c, PG::viewSector.get(c), R::sectorIndex.get(c, cur)) == 0)) {
            prev = RpPVSSectorExt::runLast.get(c, S);
            cur = R::link.get(c, prev);
            continue;
        }
        // Record level.
        u32 C = cur;
        // last and next are taken now because the tests below may free C.
        bool last = C == RpPVSSectorExt::runLast.get(c, S);
        u32 next = R::link.get(c, C);
        st<u32>(c, word, C);
        // keep also becomes true when the shadow test destroyed the record; the zeroed word tells
        // that case apart below.
        bool keep = R::sector.get(c, C) == R::sector.get(c, O) ||
                    call<s32>(c, addr_of::_rpPVSOccluderCull, _rpPVSOccluderPlaneTest, word, O) == 1 ||
                    call<s32>(c, addr_of::_rpPVSOccluderCull, _rpPVSOccluderShadowTest, word, O) == 1;
        // Compares cones seen from the viewpoint: theta is the angle between the two centres,
        // alpha the half angle of the record's sphere. With theta 0.5 and alpha 0.1, an occluder
        // angRadius of 0.3 keeps the record (0.4 is not below 0.3), while 0.45 has it clipped.
        if (!keep) {
            PV A = pv_sub(pv_ld(c, R::centre.at(O)), q), Bv = pv_sub(pv_ld(c, R::centre.at(C)), q);
            float a = pv_length(c, addr_of::_rpPVSOccluderCull, A), b = pv_length(c, addr_of::_rpPVSOccluderCull, Bv);
            float cs = fpu_div(pv_dot(A, Bv), fpu_mul(a, b));
            // Rounding can lift the cosine of nearly parallel directions just above 1, outside
            // acosf's domain, hence the cap.
            float theta = call<float>(c, addr_of::_rpPVSOccluderCull, libc::acosf, cs < 1.0f ? cs : 1.0f);
            float alpha = call<float>(c, addr_of::_rpPVSOccluderCull, libc::asinf, fpu_div(R::radius.get(c, C), b));
            keep = !(theta < alpha) && !(fpu_sub(theta, alpha) < R::angRadius.get(c, O));
        }
        bool gone;
        if (keep) {
            gone = ld<u32>(c, word) == 0;
            if (!gone) prev = C;
        } else {
            // Clears the heads and tails of both result lists, four adjacent words, so an empty
            // list reads as 0 after the clip.
            for (u32 a = hh; a <= vt; a += 4) st<u32>(c, a, 0);
            call(c, addr_of::_rpPVSOccluderCull, addr_of::_rpPVSOccluderClip, word, O, hh, ht, vh, vt, 0);
            // The pieces on the hh list are discarded; those from vh to vt take C's place in the
            // run.
            for (u32 r = ld<u32>(c, hh); r;) {
                u32 nx = R::link.get(c, r);
                if (R::owner.get(c, r) == 0)
                    call(c, addr_of::_rpPVSOccluderCull, addr_of::_rpPVSDestroyPoly, R::chain.at(r));
                pvs_free(c, addr_of::_rpPVSOccluderCull, r);
                r = nx;
            }
            gone = ld<u32>(c, vh) == 0;
            if (!gone) {
                set_link(prev, ld<u32>(c, vh));
                R::link.set(c, ld<u32>(c, vt), next);
                prev = ld<u32>(c, vt);
                if (last && ld<u32>(c, word) == 0) RpPVSSectorExt::runLast.set(c, S, prev);
            }
        }
        if (gone) {
            // When the run loses its last record, its end falls back to prev if that belongs to
            // the same sector, else to 0 for an empty run.
            if (last) RpPVSSectorExt::runLast.set(c, S, prev && pvs_sector_ext(c, R::sector.get(c, prev)) == S ? prev : 0);
            set_link(prev, next);
        }
        // next was read before the splice, so the new pieces are not tested again against this
        // occluder.
        cur = next;
        preempt(c);
    }
}
