// The geometry and atomic triangle queries: spheres and boxes over one
// geometry (through its collision tree when it has one), and the atomic
// query, which carries the primitive into the atomic's model space and
// interpolates the vertices of a morphing atomic.
#include "game/guest_memory.h"
#include "game/main/rw/collision/coll_clip_walk.h"
#include "game/main/rw/core/rwcore.h"


namespace {
// Tests a sphere, box, line or atomic against single triangles and reports each hit through a
// record in the guest frame. A geometry query picks its routine by the primitive's type and uses
// the collision tree if there is one. An atomic query first inverts the atomic's matrix and
// carries the primitive into model space, then takes the same geometry routines or, with two or
// more morph targets, the morph routines, which blend vertices and go through every triangle. In
// all of them a callback answer of 0 ends the search, and the geometry or atomic is returned
// either way.
constexpr Global<float> geomInnerFraction{0x3C8DE0};
constexpr Global<float> morphDetLimit{0x3C8DE4}, morphTolerance{0x3C8DE8};

// These are byte offsets into guest records. The frame and geometry are pointers to load, but the
// interpolator lies inside the atomic, so its offset is only added.
constexpr u32 GEOMETRY_NUM_MORPH_TARGETS = 24, ATOMIC_FRAME = 4, ATOMIC_GEOMETRY = 24, ATOMIC_INTERPOLATOR = 76;

u32 morph0_verts(EeCtx* c, u32 geom) { return RpMorphTarget::verts.get(c, RpGeometry::morphTarget.get(c, geom)); }

// These are guest addresses, not coordinates, so they can point into a vertex array or at blended
// vertices in a frame.
struct Corners {
    u32 a0, a1, a2;
};
Corners corners(EeCtx* c, u32 geom, u32 verts, u32 i) {
    u32 poly = RpGeometry::triangles.get(c, geom) + 8 * i;
    return {verts + 12u * ld<u16>(c, poly), verts + 12u * ld<u16>(c, poly + 2), verts + 12u * ld<u16>(c, poly + 4)};
}

// Fills the record (computed normal unless `keepNormal`) and calls the
// callback; false when it answered 0.
bool report(EeCtx* c, u32 at, u32 rec, Corners k, u32 i, bool keepNormal, u32 prim, u32 cb, u32 data, float dist) {
    // The normal is saved first because filling the record overwrites it, and a sphere test has
    // already stored its own there.
    float n[3];
    for (u32 j = 0; j < 3; j++) n[j] = RpCollisionTriangle::normal.get(c, rec, j);
    coll_fill_triangle(c, rec, k.a0, k.a1, k.a2, (s32)i);
    if (keepNormal)
        for (u32 j = 0; j < 3; j++) RpCollisionTriangle::normal.set(c, rec, j, n[j]);
    return call<u32>(c, at, cb, prim, rec, data, dist) != 0;
}

float plane_distance(EeCtx* c, u32 rec, u32 p0, const float ctr[3]) {
    float h = 0.0f;
    for (u32 k = 0; k < 3; k++) {
        // The result is signed, positive on the side the normal points to, and needs a filled
        // record. With normal (0,0,1), a corner at z = 2 and a centre at z = 5, it is 3.
        float d = fpu_mul(fpu_sub(ctr[k], ld<float>(c, p0 + 4 * k)), RpCollisionTriangle::normal.get(c, rec, k));
        h = k ? fpu_add(h, d) : d;
    }
    return h;
}

// Positions are 16 bits wide, so a run that passes 0xFFFF goes on from 0.
u32 leaf_index(EeCtx* c, u32 map, u32 p) { return map ? ld<u16>(c, map + 2 * (p & 0xFFFF)) : (p & 0xFFFF); }
}  // namespace

// (geometry, sphere, primitive, callback, data)
GAME_FUNC(_rpCollisionGeometrySphereIntersections, 0x263D40, SIZE_UNKNOWN) {
    enter(c, 0x263D40);
    u32 geom = arg(c, 0), sphere = arg(c, 1), prim = arg(c, 2), cb = arg(c, 3), data = arg(c, 4);
    float ctr[3] = {ld<float>(c, sphere), ld<float>(c, sphere + 4), ld<float>(c, sphere + 8)};
    // Distances are reported as a share of the radius: with r = 4, a distance of 3 becomes 0.75.
    float r = ld<float>(c, sphere + 12), inv = fpu_div(1.0f, r);
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE + 4);
    u32 rec = f.addr(0), distAt = f.addr(RP_COLLISION_TRIANGLE_SIZE);
    u32 verts = morph0_verts(c, geom);
    // A miss answers true so that the search goes on; only the callback can make it false. The
    // guest test writes the normal straight into the record, which is why report is told to keep
    // it.
    auto tested = [&](u32 i) {
        Corners k = corners(c, geom, verts, i);
        if (!call<s32>(c, addr_of::_rpCollisionGeometrySphereIntersections, addr_of::RtIntersectionSphereTriangle,
                       sphere, k.a0, k.a1, k.a2, rec + RpCollisionTriangle::normal.off, distAt))
            return true;
        return report(c, addr_of::_rpCollisionGeometrySphereIntersections, rec, k, i, true, prim, cb, data,
                      fpu_mul(ld<float>(c, distAt), inv));
    };
    u32 tree = ld<u32>(c, coll_geometry_tree_slot(c, geom));
    if (!tree) {
        for (u32 i = 0; (s32)i < RpGeometry::numTriangles.get(c, geom); i++) {
            if (!tested(i)) break;
            preempt(c);
        }
        return ret(c, geom);
    }
    if (!(fpu_mul(r, r) >= coll_point_box_dist2(c, ctr, tree + RpCollTree::bboxSup.off, tree + RpCollTree::bboxInf.off)))
        return ret(c, geom);
    // Triangles within the inner box are reported without a sphere test, so that box must fit
    // inside the sphere. This holds for a fraction up to 1/√3, about 0.577: with r = 10, half
    // sides up to 5.77.
    float rf = fpu_mul(r, geomInnerFraction.get(c));
    CollClipBoxes B;
    for (u32 a = 0; a < 3; a++) {
        B.osup[a] = fpu_add(ctr[a], r), B.oinf[a] = fpu_sub(ctr[a], r);
        B.isup[a] = fpu_add(ctr[a], rf), B.iinf[a] = fpu_sub(ctr[a], rf);
    }
    u32 map = RpCollTree::map.get(c, tree);
    coll_tree_clip_walk(c, tree, B, [&](u32 first, u32 count, u32 mask) {
        for (u32 p = first; p < first + count; p++) {
            u32 i = leaf_index(c, map, p);
            if (mask) {
                if (!tested(i)) return false;
            } else {
                // Mask 0 means the whole run lies in the inner box. No test has supplied a normal
                // here, so the record is filled first and the distance to the triangle's plane is
                // measured with the normal that this computes.
                Corners k = corners(c, geom, verts, i);
                coll_fill_triangle(c, rec, k.a0, k.a1, k.a2, (s32)i);
                float h = plane_distance(c, rec, k.a0, ctr);
                if (!report(c, addr_of::_rpCollisionGeometrySphereIntersections, rec, k, i, true, prim, cb, data,
                            fpu_mul(h, inv)))
                    return false;
            }
            preempt(c);
        }
        return true;
    });
    ret(c, geom);
}

// (geometry, primitive with the box at +0, callback, data), every triangle.
GAME_FUNC(_rpCollisionGeometryBoxIntersectionsNoTree, 0x2629E0, SIZE_UNKNOWN) {
    enter(c, 0x2629E0);
    u32 geom = arg(c, 0), prim = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE);
    u32 rec = f.addr(0), verts = morph0_verts(c, geom);
    for (u32 i = 0; (s32)i < RpGeometry::numTriangles.get(c, geom); i++) {
        Corners k = corners(c, geom, verts, i);
        if (call<s32>(c, addr_of::_rpCollisionGeometryBoxIntersectionsNoTree, addr_of::RtIntersectionBBoxTriangle, prim,
                      k.a0, k.a1, k.a2) &&
            !report(c, addr_of::_rpCollisionGeometryBoxIntersectionsNoTree, rec, k, i, false, prim, cb, data, 0.0f))
            break;
        preempt(c);
    }
    ret(c, geom);
}

// (geometry, primitive with the box at +0, callback, data)
GAME_FUNC(_rpCollisionGeometryBoxIntersections, 0x2636E0, SIZE_UNKNOWN) {
    enter(c, 0x2636E0);
    u32 geom = arg(c, 0), prim = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    u32 tree = ld<u32>(c, coll_geometry_tree_slot(c, geom));
    if (!tree) {
        call(c, addr_of::_rpCollisionGeometryBoxIntersections, _rpCollisionGeometryBoxIntersectionsNoTree, geom, prim,
             cb, data);
        return ret(c, geom);
    }
    CollClipBoxes B;
    for (u32 a = 0; a < 3; a++) {
        // Both boxes are the query box itself, since a triangle wholly inside it is a sure hit.
        // Such runs arrive with mask 0 and skip the guest test; the others are tested one by one.
        B.osup[a] = B.isup[a] = ld<float>(c, prim + 4 * a);
        B.oinf[a] = B.iinf[a] = ld<float>(c, prim + 12 + 4 * a);
    }
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE);
    u32 rec = f.addr(0), verts = morph0_verts(c, geom), map = RpCollTree::map.get(c, tree);
    coll_tree_clip_walk(c, tree, B, [&](u32 first, u32 count, u32 mask) {
        for (u32 p = first; p < first + count; p++) {
            u32 i = leaf_index(c, map, p);
            Corners k = corners(c, geom, verts, i);
            bool hit = !mask || call<s32>(c, addr_of::_rpCollisionGeometryBoxIntersections,
                                          addr_of::RtIntersectionBBoxTriangle, prim, k.a0, k.a1, k.a2);
            if (hit &&
                !report(c, addr_of::_rpCollisionGeometryBoxIntersections, rec, k, i, false, prim, cb, data, 0.0f))
                return false;
            preempt(c);
        }
        return true;
    });
    ret(c, geom);
}

namespace {
// The vertices of triangle i between the start and end morph targets, in
// place when both share one array, else interpolated into `tmp`.
Corners morph_corners(EeCtx* c, u32 geom, u32 A, u32 B, float t, u32 i, u32 tmp) {
    if (A == B) return corners(c, geom, A, i);
    Corners a = corners(c, geom, A, i), b = corners(c, geom, B, i);
    const u32 as[3] = {a.a0, a.a1, a.a2}, bs[3] = {b.a0, b.a1, b.a2};
    for (u32 k = 0; k < 3; k++)
        for (u32 j = 0; j < 3; j++) {
            float va = ld<float>(c, as[k] + 4 * j), vb = ld<float>(c, bs[k] + 4 * j);
            // This is a straight blend: va = 2, vb = 6 and t = 0.25 give 3. The next triangle
            // overwrites tmp, so the returned corners hold only until then.
            st<float>(c, tmp + 12 * k + 4 * j, fpu_add(va, fpu_mul(t, fpu_sub(vb, va))));
        }
    return {tmp, tmp + 12, tmp + 24};
}

struct MorphState {
    u32 A, B;
    float t;
};
MorphState morph_state(EeCtx* c, u32 geom, u32 interp) {
    u32 mts = RpGeometry::morphTarget.get(c, geom);
    // The interpolator holds the start and end target numbers as signed 16-bit values. A target
    // takes 28 bytes with its vertex pointer at +20, so number 2 is read from mts + 76. The blend
    // factor is a product of two floats and is not clamped here.
    s32 s = ld<s16>(c, interp + 4), e = ld<s16>(c, interp + 6);
    return {ld<u32>(c, mts + (u32)(28 * s) + 20), ld<u32>(c, mts + (u32)(28 * e) + 20),
            fpu_mul(ld<float>(c, interp + 12), ld<float>(c, interp + 16))};
}
}  // namespace

// (geometry, interpolator, sphere, primitive, callback, data)
GAME_FUNC(_rpCollisionMorphSphereIntersections, 0x264D30, SIZE_UNKNOWN) {
    enter(c, 0x264D30);
    u32 geom = arg(c, 0), interp = arg(c, 1), sphere = arg(c, 2), prim = arg(c, 3), cb = arg(c, 4), data = arg(c, 5);
    float inv = fpu_div(1.0f, ld<float>(c, sphere + 12));
    MorphState M = morph_state(c, geom, interp);
    // The frame holds the record, one word for the distance and 36 bytes for three blended
    // vertices.
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE + 4 + 36);
    u32 rec = f.addr(0), distAt = f.addr(RP_COLLISION_TRIANGLE_SIZE), tmp = f.addr(RP_COLLISION_TRIANGLE_SIZE + 4);
    // The collision tree is built over morph target 0 and does not bound blended vertices, so each
    // triangle is tested.
    for (u32 i = 0; (s32)i < RpGeometry::numTriangles.get(c, geom); i++) {
        Corners k = morph_corners(c, geom, M.A, M.B, M.t, i, tmp);
        if (call<s32>(c, addr_of::_rpCollisionMorphSphereIntersections, addr_of::RtIntersectionSphereTriangle, sphere,
                      k.a0, k.a1, k.a2, rec + RpCollisionTriangle::normal.off, distAt) &&
            !report(c, addr_of::_rpCollisionMorphSphereIntersections, rec, k, i, true, prim, cb, data,
                    fpu_mul(ld<float>(c, distAt), inv)))
            break;
        preempt(c);
    }
    ret(c, geom);
}

// (geometry, interpolator, line {start, end}, primitive, callback, data)
GAME_FUNC(_rpCollisionMorphLineIntersections, 0x2646E0, SIZE_UNKNOWN) {
    enter(c, 0x2646E0);
    u32 geom = arg(c, 0), interp = arg(c, 1), line = arg(c, 2), prim = arg(c, 3), cb = arg(c, 4), data = arg(c, 5);
    MorphState M = morph_state(c, geom, interp);
    float s0[3], d[3];
    for (u32 j = 0; j < 3; j++) s0[j] = ld<float>(c, line + 4 * j), d[j] = fpu_sub(ld<float>(c, line + 12 + 4 * j), s0[j]);
    auto dot = [](const float* a, const float* b) {
        return fpu_add(fpu_add(fpu_mul(a[0], b[0]), fpu_mul(a[1], b[1])), fpu_mul(a[2], b[2]));
    };
    auto cross = [](float* o, const float* a, const float* b) {
        o[0] = fpu_sub(fpu_mul(a[1], b[2]), fpu_mul(a[2], b[1]));
        o[1] = fpu_sub(fpu_mul(a[2], b[0]), fpu_mul(a[0], b[2]));
        o[2] = fpu_sub(fpu_mul(a[0], b[1]), fpu_mul(a[1], b[0]));
    };
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE + 36);
    u32 rec = f.addr(0), tmp = f.addr(RP_COLLISION_TRIANGLE_SIZE);
    for (u32 i = 0; (s32)i < RpGeometry::numTriangles.get(c, geom); i++) {
        // This comes first because the rejections below use continue and would skip a call at the
        // end of the loop.
        preempt(c);
        Corners k = morph_corners(c, geom, M.A, M.B, M.t, i, tmp);
        float P0[3], e1[3], e2[3], p[3], s[3], q[3];
        for (u32 j = 0; j < 3; j++) {
            P0[j] = ld<float>(c, k.a0 + 4 * j);
            e1[j] = fpu_sub(ld<float>(c, k.a1 + 4 * j), P0[j]);
            e2[j] = fpu_sub(ld<float>(c, k.a2 + 4 * j), P0[j]);
            s[j] = fpu_sub(s0[j], P0[j]);
        }
        cross(p, d, e2);
        float det = dot(e1, p);
        // det is positive when the segment runs against the normal e1 x e2. With a limit of 0 or
        // more, triangles seen from behind or edge-on are dropped here.
        if (!(det > morphDetLimit.get(c))) continue;
        // u, v and w stay scaled by det, so the bounds are too, and only a hit costs a division.
        // det = 8 with a tolerance of 0.25 gives -2 to 10 instead of 0 to 8.
        float lower = fpu_mul(-det, morphTolerance.get(c)), upper = fpu_sub(det, lower);
        float u = dot(s, p);
        if (!(u >= lower && u <= upper)) continue;
        cross(q, s, e1);
        float v = dot(d, q);
        if (!(v >= lower && fpu_add(u, v) <= upper)) continue;
        // w / det is the position along the segment. From (0.25,0.25,1) to (0.25,0.25,-1) through
        // the triangle (0,0,0), (1,0,0), (0,1,0): det = 2, u = v = 0.5 and w = 1, a hit at 0.5.
        // The tolerance lets it fall slightly outside 0..1.
        float w = dot(e2, q);
        if (!(w >= lower && w <= upper)) continue;
        if (!report(c, addr_of::_rpCollisionMorphLineIntersections, rec, k, i, false, prim, cb, data, fpu_div(w, det)))
            break;
    }
    ret(c, geom);
}

// (geometry, primitive, callback, data) -> the geometry.
GAME_FUNC(RpCollisionGeometryForAllIntersections, 0x265890, SIZE_UNKNOWN) {
    enter(c, 0x265890);
    u32 geom = arg(c, 0), prim = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    // Nothing is transformed here: the primitive is compared with the vertices as they stand, so
    // it must already be in the geometry's space. Types without a case call no callback.
    switch (RpIntersection::type.get(c, prim)) {
    case rpINTERSECTLINE:
        call(c, addr_of::RpCollisionGeometryForAllIntersections, addr_of::_rpCollisionGeometryForAllLineIntersections,
             geom, prim, prim, cb, data);
        break;
    case rpINTERSECTSPHERE:
        call(c, addr_of::RpCollisionGeometryForAllIntersections, _rpCollisionGeometrySphereIntersections, geom, prim,
             prim, cb, data);
        break;
    case rpINTERSECTBOX:
        call(c, addr_of::RpCollisionGeometryForAllIntersections, _rpCollisionGeometryBoxIntersections, geom, prim, cb,
             data);
        break;
    case rpINTERSECTATOMIC: {
        u32 bs = call<u32>(c, addr_of::RpCollisionGeometryForAllIntersections, addr_of::RpAtomicGetWorldBoundingSphere,
                           RpIntersection::atomic.get(c, prim));
        GuestFrame f(c, 16);
        copy_words(c, f.addr(0), bs, 16);
        call(c, addr_of::RpCollisionGeometryForAllIntersections, _rpCollisionGeometrySphereIntersections, geom,
             f.addr(0), prim, cb, data);
        break;
    }
    default: break;
    }
    ret(c, geom);
}

// (atomic, primitive, callback, data) -> the atomic. Spheres, atomics and
// lines are carried into the atomic's model space.
GAME_FUNC(RpAtomicForAllIntersections, 0x2653A8, SIZE_UNKNOWN) {
    enter(c, 0x2653A8);
    u32 atomic = arg(c, 0), prim = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    s32 type = RpIntersection::type.get(c, prim);
    // Boxes are turned away along with all other types; a box carried through a rotation would no
    // longer line up with the axes.
    if (type != rpINTERSECTLINE && type != rpINTERSECTSPHERE && type != rpINTERSECTATOMIC) return ret(c, atomic);
    // The frame holds the inverse matrix, the model-space primitive (two points, or a centre and
    // radius) and a copy of the other atomic's world sphere.
    GuestFrame f(c, 64 + 32 + 16, 64);
    u32 inv = f.addr(0), local = f.addr(64), world = f.addr(96);
    u32 src = prim;
    if (type == rpINTERSECTATOMIC) {
        u32 bs = call<u32>(c, addr_of::RpAtomicForAllIntersections, addr_of::RpAtomicGetWorldBoundingSphere,
                           RpIntersection::atomic.get(c, prim));
        copy_words(c, world, bs, 16);
        src = world;
    }
    u32 ltm =
        call<u32>(c, addr_of::RpAtomicForAllIntersections, addr_of::RwFrameGetLTM, ld<u32>(c, atomic + ATOMIC_FRAME));
    call(c, addr_of::RpAtomicForAllIntersections, RwMatrixInvert, inv, ltm);
    u32 geom = ld<u32>(c, atomic + ATOMIC_GEOMETRY);
    bool morph = ld<s32>(c, geom + GEOMETRY_NUM_MORPH_TARGETS) >= 2;
    u32 interp = atomic + ATOMIC_INTERPOLATOR;
    if (type == rpINTERSECTLINE) {
        call(c, addr_of::RpAtomicForAllIntersections, addr_of::RwV3dTransformPoints, local, src, 2u, inv);
        if (morph)
            call(c, addr_of::RpAtomicForAllIntersections, _rpCollisionMorphLineIntersections, geom, interp, local, prim,
                 cb, data);
        else
            call(c, addr_of::RpAtomicForAllIntersections, addr_of::_rpCollisionGeometryForAllLineIntersections, geom,
                 local, prim, cb, data);
        return ret(c, atomic);
    }
    call(c, addr_of::RpAtomicForAllIntersections, addr_of::RwV3dTransformPoints, local, src, 1u, inv);
    // A radius is a length, so it is scaled by the length of one axis of the inverse matrix. An
    // atomic scaled by 2 has an inverse axis of length 0.5, and a radius of 6 becomes 3. One axis
    // stands for all three, which presumes uniform scale.
    float ax = ld<float>(c, inv + 32), ay = ld<float>(c, inv + 36), az = ld<float>(c, inv + 40);
    float len = fpu_sqrt(fpu_add(fpu_add(fpu_mul(ax, ax), fpu_mul(ay, ay)), fpu_mul(az, az)));
    st<float>(c, local + 12, fpu_mul(ld<float>(c, src + 12), len));
    // The callback still gets the caller's primitive in its original space, while the triangle
    // record is filled from model-space vertices.
    if (morph)
        call(c, addr_of::RpAtomicForAllIntersections, _rpCollisionMorphSphereIntersections, geom, interp, local, prim,
             cb, data);
    else
        call(c, addr_of::RpAtomicForAllIntersections, _rpCollisionGeometrySphereIntersections, geom, local, prim, cb,
             data);
    ret(c, atomic);
}
