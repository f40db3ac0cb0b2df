// Morph targets beyond adding them: removing one, the bounding sphere of a
// target's positions, transforming every target of a geometry, and the
// space geometry that holds only a sphere.
#include "game/guest_memory.h"
#include "game/main/rw/geometry/rpgeometry.h"

using G = RpGeometry;
using MT = RpMorphTarget;

// An index not below the count (or negative) leaves the geometry as it is.
GAME_FUNC(RpGeometryRemoveMorphTarget, 0x18F2E0, SIZE_UNKNOWN) {
    enter(c, 0x18F2E0);
    u32 g = arg(c, 0);
    s32 idx = arg<s32>(c, 1);
    s32 n = G::numMorphTargets.get(c, g);
    if (idx < 0 || idx >= n) return ret(c, 0);
    u32 flags = G::flags.get(c, g);
    u32 nv = (u32)G::numVertices.get(c, g);
    u32 s = RP_MORPH_TARGET_SIZE;
    // Bytes per target: the record, then 12 for each position and, if the geometry has normals, 12
    // for each normal. Ten vertices with normals add 240. A native geometry has records alone.
    if (!(flags & rpGEOMETRYNATIVE)) s += 12 * nv + ((flags & rpGEOMETRYNORMALS) ? 12 * nv : 0);
    u32 size = (u32)(n - 1) * s;
    u32 nb = rp_alloc(c, addr_of::RpGeometryRemoveMorphTarget, size, 0x3000Fu);
    if (nb == 0) {
        rp_raise(c, addr_of::RpGeometryRemoveMorphTarget, 0x80000013u, size);
        return ret(c, 0);
    }
    u32 old = G::morphTarget.get(c, g);
    // The block holds all records first and the vertex data of each target after them. With one
    // record fewer, the data also starts earlier than in the old block.
    u32 rec = nb, data = nb + RP_MORPH_TARGET_SIZE * (u32)(n - 1);
    for (s32 i = 0; i < n; i++) {
        // rec and data stand still for the removed target, which closes the gap. With three
        // targets and idx 1, old target 0 stays 0 and old target 2 becomes 1.
        if (i == idx) continue;
        copy_words(c, rec, old + RP_MORPH_TARGET_SIZE * (u32)i, RP_MORPH_TARGET_SIZE);
        rec += RP_MORPH_TARGET_SIZE;
        if (s > RP_MORPH_TARGET_SIZE) {
            // The source offset counts n records where the destination counted n - 1, because the
            // old block still has its full layout.
            call(c, addr_of::RpGeometryRemoveMorphTarget, addr_of::memcpy, data,
                 old + RP_MORPH_TARGET_SIZE * (u32)n + (s - RP_MORPH_TARGET_SIZE) * (u32)i, s - RP_MORPH_TARGET_SIZE);
            data += s - RP_MORPH_TARGET_SIZE;
        }
        preempt(c);
    }
    // The old block is the source of the copies, so it goes only now. A failed allocation above
    // has therefore changed nothing.
    rp_free(c, addr_of::RpGeometryRemoveMorphTarget, old);
    G::morphTarget.set(c, g, nb);
    G::numMorphTargets.set(c, g, n - 1);
    // The copied records still carry addresses into the freed block, so the targets are laid out
    // again. This has to follow the new pointer and count.
    rp_geometry_layout_targets(c, g);
    ret(c, g);
}

// A geometry without vertices has no points for a box: its sphere is zero.
GAME_FUNC(RpMorphTargetCalcBoundingSphere, 0x18ED18, SIZE_UNKNOWN) {
    enter(c, 0x18ED18);
    u32 mt = arg(c, 0), out = arg(c, 1);
    s32 nv = G::numVertices.get(c, MT::parentGeom.get(c, mt));
    u32 pos = MT::verts.get(c, mt);
    float centre[3] = {0.0f, 0.0f, 0.0f}, radius = 0.0f;
    if (nv > 0 && pos != 0) {
        GuestFrame f(c, 24);
        u32 box = f.addr();
        call(c, addr_of::RpMorphTargetCalcBoundingSphere, addr_of::RwBBoxCalculate, box, pos, nv);
        // The centre is the middle of the box: sup 4 and inf -2 give 1. It need not be the centre
        // of the smallest possible sphere.
        for (u32 k = 0; k < 3; k++)
            centre[k] = fpu_mul(fpu_add(RwBBox::sup.get(c, box, k), RwBBox::inf.get(c, box, k)), 0.5f);
        float d = 0.0f;
        for (s32 i = 0; i < nv; i++) {
            u32 v = pos + 12 * (u32)i;
            float dx = fpu_sub(ld<float>(c, v), centre[0]);
            float dy = fpu_sub(ld<float>(c, v + 4), centre[1]);
            float dz = fpu_sub(ld<float>(c, v + 8), centre[2]);
            // Squared distances are enough for finding the farthest point, so a single square root
            // after the loop does.
            float e = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
            if (e > d) d = e;
            // Runs once per 4096 vertices, starting with the first, to keep the inner loop cheap.
            if ((i & 0xFFF) == 0) preempt(c);
        }
        radius = d > 0.0f ? fpu_sqrt(d) : 0.0f;
        // The distance to the farthest point is multiplied by the global scale, so the stored
        // radius depends on that setting.
        radius = fpu_mul(radius, rpRadiusScale.get(c));
    }
    for (u32 k = 0; k < 3; k++) st<float>(c, out + 4 * k, centre[k]);
    // The result is four floats, centre then radius. The target changes only if out points into
    // it, as it does in RpGeometryTransform.
    st<float>(c, out + 12, radius);
    ret(c, mt);
}

GAME_FUNC(RpGeometryTransform, 0x190E70, SIZE_UNKNOWN) {
    enter(c, 0x190E70);
    u32 g = arg(c, 0), m = arg(c, 1);
    // Positions and normals are both changed in place, so both are locked for the whole of the
    // loop.
    call(c, addr_of::RpGeometryTransform, addr_of::RpGeometryLock, g, rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKNORMALS);
    s32 nv = G::numVertices.get(c, g);
    s32 n = G::numMorphTargets.get(c, g);
    for (s32 i = 0; i < n; i++) {
        u32 mt = G::morphTarget.get(c, g) + RP_MORPH_TARGET_SIZE * (u32)i;
        u32 pos = MT::verts.get(c, mt);
        call(c, addr_of::RpGeometryTransform, addr_of::RwV3dTransformPoints, pos, pos, nv, m);
        if (u32 nrm = MT::normals.get(c, mt)) {
            call(c, addr_of::RpGeometryTransform, addr_of::RwV3dTransformVectors, nrm, nrm, nv, m);
            // A matrix that scales would change the length of the normals, so each is brought back
            // to unit length afterwards.
            for (s32 k = 0; k < nv; k++) {
                u32 v = nrm + 12 * (u32)k;
                call(c, addr_of::RpGeometryTransform, addr_of::_rwV3dNormalize, v, v);
                preempt(c);
            }
        }
        // The sphere is computed afresh from the moved positions instead of being transformed, so
        // this has to come after the point transform.
        call(c, addr_of::RpGeometryTransform, addr_of::RpMorphTargetCalcBoundingSphere, mt, MT::sphere.at(mt));
        preempt(c);
    }
    // If unlocking fails the geometry is passed to RpGeometryDestroy, so after a result of 0 the
    // caller must not release it again.
    if (call<u32>(c, addr_of::RpGeometryTransform, addr_of::RpGeometryUnlock, g) == 0) {
        call(c, addr_of::RpGeometryTransform, addr_of::RpGeometryDestroy, g);
        return ret(c, 0);
    }
    ret(c, g);
}

GAME_FUNC(RpGeometryCreateSpace, 0x190F90, SIZE_UNKNOWN) {
    enter(c, 0x190F90);
    float r = farg(c, 0);
    // Asks for no vertices and no triangles; the geometry serves only to carry the sphere in its
    // first morph target.
    u32 g = call<u32>(c, addr_of::RpGeometryCreateSpace, addr_of::RpGeometryCreate, 0, 0, 0);
    if (g == 0) return ret(c, 0);
    u32 mt = G::morphTarget.get(c, g);
    // Component 3 is the radius and 0 to 2 are the centre, which is put at the origin.
    MT::sphere.set(c, mt, 3, r);
    for (u32 k = 0; k < 3; k++) MT::sphere.set(c, mt, k, 0.0f);
    // The library hands out a new geometry locked, so it is unlocked here once the sphere is in
    // place. On failure it is destroyed, and the caller gets nothing to release.
    if (call<u32>(c, addr_of::RpGeometryCreateSpace, addr_of::RpGeometryUnlock, g) == 0) {
        call(c, addr_of::RpGeometryCreateSpace, addr_of::RpGeometryDestroy, g);
        return ret(c, 0);
    }
    ret(c, g);
}
