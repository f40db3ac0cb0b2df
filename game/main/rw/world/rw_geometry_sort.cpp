// Sorting a geometry's vertices by material, and the test of whether they
// already form one run per material.
#include "game/guest_memory.h"
#include "game/main/rw/world/rpworld.h"

using G = RpGeometry;

namespace {
constexpr u32 SORT_HINT = 0x1050D;
}  // namespace

// The qsort order for 8-byte corner records: material at offset 4 first, compared as signed, then
// vertex at offset 6, compared as unsigned. Material 2 with vertex 9 comes before material 3 with
// vertex 0. Equal records may end up in any order, because they become the same new vertex.
GAME_FUNC(_rpGeometrySortCompareCorners, 0x1A24A8, SIZE_UNKNOWN) {
    enter(c, 0x1A24A8);
    u32 a = arg(c, 0), b = arg(c, 1);
    s16 ma = ld<s16>(c, a + 4), mb = ld<s16>(c, b + 4);
    if (ma != mb) return ret(c, ma < mb ? -1 : 1);
    u16 va = ld<u16>(c, a + 6), vb = ld<u16>(c, b + 6);
    ret(c, va == vb ? 0 : va < vb ? -1 : 1);
}

// Builds a new geometry in which each material's vertices are contiguous, and leaves the old one
// in place. Each triangle corner becomes a record, the records are sorted, and each distinct pair
// of material and vertex becomes one new vertex. A vertex used by two materials is therefore
// doubled, and one that no triangle uses is dropped. Returns the new geometry, or 0 on failure.
GAME_FUNC(RpGeometrySortByMaterial, 0x1A1738, SIZE_UNKNOWN) {
    enter(c, 0x1A1738);
    u32 old = arg(c, 0), cb = arg(c, 1);
    u32 flags = G::flags.get(c, old);
    u32 n = (u32)G::numTriangles.get(c, old);
    s32 m = G::numMorphTargets.get(c, old);
    bool normals = (flags & 0x10) != 0;
    u32 mw = 4 * (u32)(m > 0 ? m : 0);
    // These four tables hold one pointer per morph target, to the old and new normals and
    // positions.
    u32 old_n = rpw_alloc(c, addr_of::RpGeometrySortByMaterial, mw, SORT_HINT),
        new_n = rpw_alloc(c, addr_of::RpGeometrySortByMaterial, mw, SORT_HINT);
    u32 old_p = rpw_alloc(c, addr_of::RpGeometrySortByMaterial, mw, SORT_HINT),
        new_p = rpw_alloc(c, addr_of::RpGeometrySortByMaterial, mw, SORT_HINT);
    u32 corners = rpw_alloc(c, addr_of::RpGeometrySortByMaterial, n * 24, SORT_HINT);
    u32 remap = 0, geo = 0;
    // Reads the variables as they stand when it is called. A buffer freed earlier must be set to
    // 0, or this would free it again.
    auto free_all = [&] {
        for (u32 p : {old_n, new_n, old_p, new_p, corners, remap}) rpw_free(c, addr_of::RpGeometrySortByMaterial, p);
        if (geo) call(c, addr_of::RpGeometrySortByMaterial, addr_of::RpGeometryDestroy, geo);
        ret(c, 0u);
    };
    if (!old_p || !new_p || !corners || (normals && (!old_n || !new_n))) return free_all();
    u32 tris = G::triangles.get(c, old);
    for (u32 i = 0; i < n; i++) {
        for (u32 k = 0; k < 3; k++) {
            u32 r = corners + 24 * i + 8 * k;
            // The key remembers where the corner came from: the triangle in the low 30 bits and
            // the corner in the top two. Triangle 5, corner 2 gives 0x80000005.
            st<u32>(c, r, i | (k << 30));
            st<u16>(c, r + 4, ld<u16>(c, tris + 8 * i + 6));
            st<u16>(c, r + 6, ld<u16>(c, tris + 8 * i + 2 * k));
        }
        preempt(c);
    }
    call(c, addr_of::RpGeometrySortByMaterial, libc::qsort, corners, 3 * n, 8u, addr_of::_rpGeometrySortCompareCorners);
    // True where a new pair of material and vertex begins. Both halves are compared as one word
    // with the record before, and the first record has none before it.
    auto opens = [&](u32 j) {
        u32 r = corners + 8 * j;
        return j == 0 || ld<u32>(c, r + 4) != ld<u32>(c, r - 4);  // material and vertex together
    };
    // Counted ahead of the rewrite because the new geometry needs its vertex count when it is
    // created.
    u32 N = 0;
    for (u32 j = 0; j < 3 * n; j++)
        if (opens(j)) N++;
    // More than 65535 vertices cannot be: the geometry creation refuses them.
    remap = rpw_alloc(c, addr_of::RpGeometrySortByMaterial, 2 * N, SORT_HINT);
    geo = call<u32>(c, addr_of::RpGeometrySortByMaterial, addr_of::RpGeometryCreate, N, n,
                    flags | ((u32)(G::numTexCoordSets.get(c, old) & 0xFF) << 16));
    if (!remap || !geo || call<u32>(c, addr_of::RpGeometrySortByMaterial, addr_of::RpGeometryLock, geo, 0xFFFu) == 0)
        return free_all();
    u32 ntris = G::triangles.get(c, geo);
    // Starts at -1 because the first corner always opens a vertex and makes it 0.
    s32 v = -1;
    for (u32 j = 0; j < 3 * n; j++) {
        u32 r = corners + 8 * j;
        if (opens(j)) v++;
        u32 key = ld<u32>(c, r), t = key & 0x3FFFFFFFu, k = key >> 30;
        // Triangles (7,8,9) with material 1 and (7,3,4) with material 0 sort to vertices 3, 4, 7
        // and then 7, 8, 9. The triangles become (3,4,5) and (2,0,1), and remap holds 3, 4, 7, 7,
        // 8, 9, the old vertex for each new one.
        st<u16>(c, ntris + 8 * t + 2 * k, (u16)v);
        st<u16>(c, ntris + 8 * t + 6, ld<u16>(c, tris + 8 * t + 6));
        st<u16>(c, remap + 2 * (u32)v, ld<u16>(c, r + 6));
        preempt(c);
    }
    rpw_free(c, addr_of::RpGeometrySortByMaterial, corners);
    corners = 0;
    // A new geometry starts with one morph target, so the loop adds the other m - 1. The count is
    // checked afterwards instead of each call's result.
    for (s32 k = 1; k < m; k++) call(c, addr_of::RpGeometrySortByMaterial, addr_of::RpGeometryAddMorphTarget, geo);
    if (G::numMorphTargets.get(c, geo) != m) return free_all();
    // Taken after the last target has been added, so that the pointers refer to the final array.
    u32 omt = G::morphTarget.get(c, old), nmt = G::morphTarget.get(c, geo);
    for (s32 k = 0; k < m; k++) {
        u32 o = omt + RP_MORPH_TARGET_SIZE * (u32)k, d = nmt + RP_MORPH_TARGET_SIZE * (u32)k;
        st<u32>(c, old_p + 4 * (u32)k, RpMorphTarget::verts.get(c, o));
        st<u32>(c, new_p + 4 * (u32)k, RpMorphTarget::verts.get(c, d));
        if (normals) {
            st<u32>(c, old_n + 4 * (u32)k, RpMorphTarget::normals.get(c, o));
            st<u32>(c, new_n + 4 * (u32)k, RpMorphTarget::normals.get(c, d));
        }
    }
    auto copy = [&](u32 dst, u32 src, u32 bytes) {
        copy_words(c, dst, src, bytes);
    };
    for (u32 j = 0; j < N; j++) {
        // From here on j is the new vertex and o the old one it copies from. Two new vertices with
        // the same o get identical data.
        u32 o = ld<u16>(c, remap + 2 * j);
        if (flags & 0x08) copy(G::preLitLum.get(c, geo) + 4 * j, G::preLitLum.get(c, old) + 4 * o, 4);
        for (s32 k = 0; k < m; k++) {
            copy(ld<u32>(c, new_p + 4 * (u32)k) + 12 * j, ld<u32>(c, old_p + 4 * (u32)k) + 12 * o, 12);
            if (normals) copy(ld<u32>(c, new_n + 4 * (u32)k) + 12 * j, ld<u32>(c, old_n + 4 * (u32)k) + 12 * o, 12);
        }
        preempt(c);
    }
    for (s32 s = 0; s < G::numTexCoordSets.get(c, old); s++)
        for (u32 j = 0; j < N; j++)
            copy(G::texCoords.get(c, geo, (u32)s) + 8 * j,
                 G::texCoords.get(c, old, (u32)s) + 8 * ld<u16>(c, remap + 2 * j), 8);
    {
        // The spheres are worked out anew from the copied positions, since unused vertices may
        // have been left behind.
        GuestFrame f(c, 16);
        for (s32 k = 0; k < m; k++) {
            u32 d = nmt + RP_MORPH_TARGET_SIZE * (u32)k;
            call(c, addr_of::RpGeometrySortByMaterial, addr_of::RpMorphTargetCalcBoundingSphere, d, f.addr());
            copy(d + RpMorphTarget::sphere.off, f.addr(), 16);
        }
    }
    // Set to 0 after freeing, because free_all can still run below.
    for (u32* p : {&old_n, &new_n, &old_p, &new_p}) {
        rpw_free(c, addr_of::RpGeometrySortByMaterial, *p);
        *p = 0;
    }
    if (call<u32>(c, addr_of::RpGeometrySortByMaterial, addr_of::_rpMaterialListCopy, geo + G::matList,
                  old + G::matList) == 0)
        return free_all();
    // Plugin data is copied byte for byte at the same offset in both geometries. Entries without a
    // positive size have nothing to copy.
    for (u32 e = call<u32>(c, addr_of::RpGeometrySortByMaterial, addr_of::_rpGeometryGetTKListFirstRegEntry); e;
         e = RwPluginRegistryEntry::next.get(c, e)) {
        s32 size = RwPluginRegistryEntry::size.get(c, e);
        u32 off = (u32)RwPluginRegistryEntry::offset.get(c, e);
        if (size > 0) call(c, addr_of::RpGeometrySortByMaterial, libc::memcpy, geo + off, old + off, (u32)size);
        preempt(c);
    }
    // The optional callback can carry over further per-vertex data with remap, so it runs before
    // remap is freed and while the new geometry is still locked.
    if (cb) call(c, addr_of::RpGeometrySortByMaterial, cb, old, geo, remap, N & 0xFFFF);
    rpw_free(c, addr_of::RpGeometrySortByMaterial, remap);
    remap = 0;
    if (call<u32>(c, addr_of::RpGeometrySortByMaterial, addr_of::RpGeometryUnlock, geo) == 0) return free_all();
    ret(c, geo);
}

// Measures the span of vertex indices each material uses and compares the sum of the spans with
// the vertex count. The result goes to answer as 1 or 0. The return value is the geometry, or 0 if
// the working buffer could not be allocated, in which case answer is not written.
GAME_FUNC(RpGeometryIsCorrectlySorted, 0x1A1450, SIZE_UNKNOWN) {
    enter(c, 0x1A1450);
    u32 g = arg(c, 0), answer = arg(c, 1);
    s32 sum = 0;
    // With this flag set the triangles are not examined. The sum stays 0 and the answer is 1.
    if (!(G::flags.get(c, g) & 0x01000000u)) {
        s32 nm = ld<s32>(c, g + G::matList + 4);
        u32 ranges = rpw_alloc(c, addr_of::RpGeometryIsCorrectlySorted, 4 * (u32)(nm > 0 ? nm : 0), SORT_HINT);
        if (ranges == 0) return ret(c, 0u);
        for (s32 i = 0; i < nm; i++) {
            // An empty range has its low end at 65535 and its high end at 0, so the first vertex
            // seen sets both ends.
            st<u16>(c, ranges + 4 * (u32)i, 0xFFFF);
            st<u16>(c, ranges + 4 * (u32)i + 2, 0);
        }
        u32 tris = G::triangles.get(c, g);
        for (s32 t = 0; t < G::numTriangles.get(c, g); t++) {
            u32 tri = tris + 8 * (u32)t;
            u32 r = ranges + 4 * (u32)(s32)ld<s16>(c, tri + 6);
            for (u32 k = 0; k < 3; k++) {
                u16 v = ld<u16>(c, tri + 2 * k);
                if (v > ld<u16>(c, r + 2)) st<u16>(c, r + 2, v);
                if (v < ld<u16>(c, r)) st<u16>(c, r, v);
            }
            preempt(c);
        }
        for (s32 i = 0; i < nm; i++) {
            u16 lo = ld<u16>(c, ranges + 4 * (u32)i), hi = ld<u16>(c, ranges + 4 * (u32)i + 2);
            // A material that no triangle uses still has its low end above its high end and adds
            // nothing.
            if (lo <= hi) sum += hi - lo + 1;
        }
        rpw_free(c, addr_of::RpGeometryIsCorrectlySorted, ranges);
    }
    // With 6 vertices, the ranges 0-2 and 3-5 sum to 6 and pass. The interleaved ranges 0-4 and
    // 1-5 sum to 10 and fail.
    st<u32>(c, answer, sum <= G::numVertices.get(c, g) ? 1u : 0u);
    ret(c, g);
}
