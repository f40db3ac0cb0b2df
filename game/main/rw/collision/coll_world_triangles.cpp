// The world triangle query: the triangles of a world's atomic sectors that
// a line, sphere, box or atomic touches, reported one at a time with their
// sector. Sectors are found by descending the plane sectors, triangles by
// the clipped walk through each sector's collision tree.
#include "game/guest_memory.h"
#include "game/main/rw/collision/coll_clip_walk.h"


namespace {
constexpr Global<float> worldInnerFraction{0x3C8DC4};

// Guest addresses gathered once per sector; map may be 0, in which case positions are used
// directly as triangle numbers.
struct Leaves {
    u32 polys, verts, map;
};
Leaves leaves_of(EeCtx* c, u32 sector, u32 tree) {
    return {RpWorldSector::triangles.get(c, sector), RpWorldSector::vertices.get(c, sector), RpCollTree::map.get(c, tree)};
}

// Reports the triangles of positions [first, first + count) of a sector.
// `test` (record, P0, P1, P2, distance address) gives whether a tested
// triangle is hit and leaves its normal and distance; under mask 0 the
// computed normal and `untested` (record, P0) give them.
template <class Test, class Untested>
bool report_run(EeCtx* c, u32 at, const Leaves& L, u32 first, u32 count, u32 mask, u32 rec, u32 distAt, float scale,
                u32 prim, u32 sector, u32 cb, u32 data, Test test, Untested untested) {
    for (u32 p = first; p < first + count; p++) {
        // The position is cut to 16 bits before use, both as a map index and as a triangle number.
        u32 i = L.map ? ld<u16>(c, L.map + 2 * (p & 0xFFFF)) : (p & 0xFFFF);
        u32 poly = L.polys + 8 * i;
        u32 a0 = L.verts + 12u * ld<u16>(c, poly), a1 = L.verts + 12u * ld<u16>(c, poly + 2),
            a2 = L.verts + 12u * ld<u16>(c, poly + 4);
        float dist;
        // A run with mask 0 is reported without an exact test, so `untested` must supply the
        // distance; it runs after the fill because it may read the record's new normal.
        if (mask == 0) {
            coll_fill_triangle(c, rec, a0, a1, a2, (s32)i);
            dist = untested(rec, a0);
        } else {
            if (!test(rec, a0, a1, a2, distAt)) continue;
            // The fill below replaces the whole record, its normal included. The normal left by
            // the test is saved first and put back afterwards, so the callback sees the test's
            // normal with the right index and vertices.
            float n[3];
            for (u32 k = 0; k < 3; k++) n[k] = RpCollisionTriangle::normal.get(c, rec, k);
            coll_fill_triangle(c, rec, a0, a1, a2, (s32)i);
            for (u32 k = 0; k < 3; k++) RpCollisionTriangle::normal.set(c, rec, k, n[k]);
            dist = ld<float>(c, distAt);
        }
        // The sphere query passes 1 / r as the scale, so a distance of 1 with radius 4 is reported
        // as 0.25. A 0 from the callback ends the run.
        if (!call<u32>(c, at, cb, prim, sector, rec, data, fpu_mul(dist, scale))) return false;
        preempt(c);
    }
    return true;
}

// Signed distance of the centre from the triangle's plane, positive on the side the normal points
// to, as in the sphere test. It reads the normal from the record, so coll_fill_triangle must have
// run for this triangle.
float plane_distance(EeCtx* c, u32 rec, u32 p0, const float ctr[3]) {
    float h = 0.0f;
    for (u32 k = 0; k < 3; k++) {
        float d = fpu_mul(fpu_sub(ctr[k], ld<float>(c, p0 + 4 * k)), RpCollisionTriangle::normal.get(c, rec, k));
        // The first product is assigned, not added to 0, which would turn a -0.0 into +0.0.
        h = k ? fpu_add(h, d) : d;
    }
    return h;
}
}  // namespace

// (world, sphere, primitive, callback, data)
GAME_FUNC(_rpCollisionWorldSphereIntersections, 0x261B70, SIZE_UNKNOWN) {
    enter(c, 0x261B70);
    u32 world = arg(c, 0), sphere = arg(c, 1), prim = arg(c, 2), cb = arg(c, 3), data = arg(c, 4);
    float ctr[3] = {ld<float>(c, sphere), ld<float>(c, sphere + 4), ld<float>(c, sphere + 8)};
    // The radius must be non-zero, because its inverse scales the reported distances.
    float r = ld<float>(c, sphere + 12), inv = fpu_div(1.0f, r), r2 = fpu_mul(r, r);
    float rk = fpu_mul(r, worldInnerFraction.get(c));
    CollClipBoxes B;
    for (u32 a = 0; a < 3; a++) {
        // The outer box encloses the sphere, and the inner one is reduced by the fraction. Centre
        // 10, radius 2 and a fraction of 0.5 would give 8..12 and 9..11. A cube of half-width rk
        // fits inside the sphere only while the fraction is at most 1/√3, about 0.577.
        B.osup[a] = fpu_add(ctr[a], r), B.oinf[a] = fpu_sub(ctr[a], r);
        B.isup[a] = fpu_add(ctr[a], rk), B.iinf[a] = fpu_sub(ctr[a], rk);
    }
    // The frame holds the sphere at +0, the record at +16 and the tested distance after it,
    // because the triangle test takes guest addresses for all three.
    GuestFrame f(c, 16 + RP_COLLISION_TRIANGLE_SIZE + 4);
    u32 sph = f.addr(0), rec = f.addr(16), distAt = f.addr(16 + RP_COLLISION_TRIANGLE_SIZE);
    copy_words(c, sph, sphere, 16);
    coll_box_walk(c, world, B.osup, B.oinf, [&](u32 sector) {
        u32 tree = ld<u32>(c, coll_sector_tree_slot(c, sector));
        if (!tree) return true;
        // The box walk can select a sector that the sphere misses at a corner; this compares the
        // sphere with the tree's own bounds before any triangle is looked at.
        if (!(r2 >= coll_point_box_dist2(c, ctr, tree + RpCollTree::bboxSup.off, tree + RpCollTree::bboxInf.off)))
            return true;
        Leaves L = leaves_of(c, sector, tree);
        return coll_tree_clip_walk(c, tree, B, [&](u32 first, u32 count, u32 mask) {
            return report_run(
                c, addr_of::_rpCollisionWorldSphereIntersections, L, first, count, mask, rec, distAt, inv, prim, sector,
                cb, data,
                [&](u32 rec, u32 a0, u32 a1, u32 a2, u32 d) {
                    // The test writes its unit normal straight into the record and the distance to
                    // d, which is where report_run collects them.
                    return call<s32>(c, addr_of::_rpCollisionWorldSphereIntersections,
                                     addr_of::RtIntersectionSphereTriangle, sph, a0, a1, a2,
                                     rec + RpCollisionTriangle::normal.off, d) != 0;
                },
                [&](u32 rec, u32 a0) { return plane_distance(c, rec, a0, ctr); });
        });
    });
    ret(c, world);
}

// (world, primitive with the box at +0, callback, data)
GAME_FUNC(_rpCollisionWorldBoxIntersections, 0x2613B8, SIZE_UNKNOWN) {
    enter(c, 0x2613B8);
    u32 world = arg(c, 0), prim = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    CollClipBoxes B;
    for (u32 a = 0; a < 3; a++) {
        // The inner and outer boxes are the same, since the query shape is itself a box and needs
        // no smaller one inside it.
        B.osup[a] = B.isup[a] = ld<float>(c, prim + 4 * a);
        B.oinf[a] = B.iinf[a] = ld<float>(c, prim + 12 + 4 * a);
    }
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE + 4);
    u32 rec = f.addr(0), distAt = f.addr(RP_COLLISION_TRIANGLE_SIZE);
    coll_box_walk(c, world, B.osup, B.oinf, [&](u32 sector) {
        u32 tree = ld<u32>(c, coll_sector_tree_slot(c, sector));
        if (!tree) return true;
        Leaves L = leaves_of(c, sector, tree);
        return coll_tree_clip_walk(c, tree, B, [&](u32 first, u32 count, u32 mask) {
            // Both the scale and the distances are 0 here, so box callbacks receive a distance of
            // 0.
            return report_run(
                c, addr_of::_rpCollisionWorldBoxIntersections, L, first, count, mask, rec, distAt, 0.0f, prim, sector,
                cb, data,
                [&](u32 rec, u32 a0, u32 a1, u32 a2, u32 d) {
                    if (!call<s32>(c, addr_of::_rpCollisionWorldBoxIntersections, addr_of::RtIntersectionBBoxTriangle,
                                   prim, a0, a1, a2))
                        return false;
                    // The box test yields no normal, yet report_run reads one from the record
                    // after a hit, so it is computed here. The index 0 is temporary: report_run
                    // fills the record again with the real one.
                    coll_fill_triangle(c, rec, a0, a1, a2, 0);
                    st<float>(c, d, 0.0f);
                    return true;
                },
                [&](u32, u32) { return 0.0f; });
        });
    });
    ret(c, world);
}

// (world, primitive, callback, data) -> the world.
GAME_FUNC(RpCollisionWorldForAllIntersections, 0x265770, SIZE_UNKNOWN) {
    enter(c, addr_of::RpCollisionWorldForAllIntersections);
    u32 world = arg(c, 0), prim = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    // A type without a case, such as a point, makes no callback and still returns the world.
    switch (RpIntersection::type.get(c, prim)) {
    case rpINTERSECTLINE:
        call(c, addr_of::RpCollisionWorldForAllIntersections, addr_of::_rpCollisionWorldForAllLineIntersections, world,
             prim, cb, data);
        break;
    case rpINTERSECTSPHERE:
        // The sphere lies at the start of the primitive, hence the same address for the search
        // shape and for what the callback receives.
        call(c, addr_of::RpCollisionWorldForAllIntersections, _rpCollisionWorldSphereIntersections, world, prim, prim,
             cb, data);
        break;
    case rpINTERSECTBOX:
        call(c, addr_of::RpCollisionWorldForAllIntersections, _rpCollisionWorldBoxIntersections, world, prim, cb, data);
        break;
    case rpINTERSECTATOMIC: {
        u32 bs = call<u32>(c, addr_of::RpCollisionWorldForAllIntersections, addr_of::RpAtomicGetWorldBoundingSphere,
                           RpIntersection::atomic.get(c, prim));
        GuestFrame f(c, 16);
        // The search uses this copy of the atomic's bounding sphere, while prim remains the
        // argument handed to the callback. Triangles are therefore tested against the sphere, not
        // against the atomic's geometry.
        copy_words(c, f.addr(0), bs, 16);
        call(c, addr_of::RpCollisionWorldForAllIntersections, _rpCollisionWorldSphereIntersections, world, f.addr(0),
             prim, cb, data);
        break;
    }
    default: break;
    }
    ret(c, world);
}
