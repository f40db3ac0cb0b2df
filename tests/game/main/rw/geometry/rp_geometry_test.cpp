// Geometry objects: creation and its refusals, the derived format flags and
// the block layout, morph-target growth, references, locking and the mesh
// header rebuilt on unlock, the triangle accessors and the walks.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using G = RpGeometry;
using MT = RpMorphTarget;
using T = RpGeometryTriangle;

// Each test drives the library through call, then checks the records it left behind through the
// field accessors G, MT and T. The inherited grant is the number of allocations that may still
// succeed: 0 refuses the next one, 1 lets one through, -1 lifts the limit.
class RpGeometryTest : public GeometryFixture {
protected:
    u32 tri(u32 g, u32 i) { return G::triangles.get(c, g) + RP_TRIANGLE_SIZE * i; }
    // The vertex indices go in first, then the material, which the setter looks up in the
    // geometry's own list and appends, with one reference, if it is missing.
    void set_tri(u32 g, u32 i, u16 a, u16 b, u16 cc, u32 mat) {
        call(c, 0, RpGeometryTriangleSetVertexIndices, g, tri(g, i), a, b, cc);
        // A failed ASSERT leaves only this helper, so the test that called it runs on.
        ASSERT_EQ(call<u32>(c, 0, RpGeometryTriangleSetMaterial, g, tri(g, i), mat), g);
    }
};

TEST_F(RpGeometryTest, CreateRefusals) {
    struct Row {
        s32 nv, nt;
        u32 format;
        bool made;
        RwError err;
    } rows[] = {
        {65535, 0, 0, true, NO_ERROR},
        {65536, 0, 0, false, {2, 6}},
        {-1, 0, 0, false, NO_ERROR},
        {10, -1, 0, false, NO_ERROR},
        {10, 0, 0x00090000, false, NO_ERROR},  // nine texture sets: the record has room for eight
        {10, 0, 0x00080000, true, NO_ERROR},
        // Triangle bytes beyond 32 bits fail as an allocation would.
        {1, 0x7FFFFFFF, 0, false, NO_ERROR},
    };
    // 65536 vertices is the one refusal here that records an error. The next row expects NO_ERROR
    // straight after it, so an error must not linger between rows.
    for (auto& r : rows) {
        u32 g = call<u32>(c, 0, RpGeometryCreate, r.nv, r.nt, r.format);
        EXPECT_EQ(g != 0, r.made) << r.nv << " " << r.nt << " " << std::hex << r.format;
        EXPECT_EQ(error(), r.err) << r.nv;
        if (g) call(c, 0, RpGeometryDestroy, g);
    }
    EXPECT_EQ(leaks(), 0u);
    // A failed block allocation records nothing; a failed morph-target
    // block records the bytes and frees the geometry.
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryCreate, 3, 1, 0), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    grant = 1;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryCreate, 3, 1, 0), 0u);
    EXPECT_EQ(error().code, (s32)0x80000013u);
    EXPECT_EQ(leaks(), 0u);
}

// Bits 16-23 of the format give the number of texture sets and win over the bits 0x04 (one set)
// and 0x80 (two), which are then derived again from the number. So 0x00010080 has one set and
// stores 0x04, not 0x80, while 0x00030000 has three and stores 0x80.
TEST_F(RpGeometryTest, FormatGivesSetsAndFlags) {
    struct Row {
        u32 format;
        s32 sets;
        u32 flags;
    } rows[] = {
        {0x04, 1, 0x04},
        {0x80, 2, 0x80},
        {0x00030000, 3, 0x80},
        {0x00010080, 1, 0x04},
        {0x0F00FF7B, 0, 0x0F00007B},  // bits 8-15 and the sets' bits are not stored
        {0x18, 0, 0x18},
    };
    for (auto& r : rows) {
        u32 g = geometry(4, 2, r.format);
        EXPECT_EQ(G::numTexCoordSets.get(c, g), r.sets) << std::hex << r.format;
        EXPECT_EQ(G::flags.get(c, g), r.flags) << std::hex << r.format;
        call(c, 0, RpGeometryDestroy, g);
    }
}

TEST_F(RpGeometryTest, BlockLayout) {
    u32 g = geometry(5, 3, 0x00020008 | rpGEOMETRYNORMALS);
    // For 5 vertices, 2 sets and 3 triangles the arrays add 20 bytes of prelit colours, 80 of
    // coordinates and 24 of triangles, 124 in all, in the same block as the record.
    EXPECT_EQ(live[g], GEOMETRY_SIZE + 4 * 5 + 2 * 8 * 5 + 8 * 3);
    EXPECT_EQ(alloc_log[0], (std::pair<u32, u32>{live[g], 0x3000F}));
    // Offsets past the record: colours at 0, set 0 at 20, set 1 at 20 + 40 = 60, triangles at 100.
    // The pointer of a set that was not asked for is 0.
    EXPECT_EQ(G::preLitLum.get(c, g), g + GEOMETRY_SIZE);
    EXPECT_EQ(G::texCoords.get(c, g, 0), g + GEOMETRY_SIZE + 20);
    EXPECT_EQ(G::texCoords.get(c, g, 1), g + GEOMETRY_SIZE + 60);
    EXPECT_EQ(G::texCoords.get(c, g, 2), 0u);
    EXPECT_EQ(G::triangles.get(c, g), g + GEOMETRY_SIZE + 100);
    // 0xFFFF marks a triangle without a material, and the getter answers 0 for it.
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(T::matIndex.get(c, tri(g, i)), 0xFFFF);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryTriangleGetMaterial, g, tri(g, 1)), 0u);
    EXPECT_EQ(G::refCount.get(c, g), 1);
    EXPECT_EQ(rd8(c, g), 8u);
    EXPECT_EQ(G::numMorphTargets.get(c, g), 1);
    u32 mt = target(g, 0);
    // One 28-byte record, then two arrays of 5 three-float vectors, 60 bytes each, so the normals
    // start at 28 + 60 = 88.
    EXPECT_EQ(live[mt], 28u + 2 * 60);
    EXPECT_EQ(MT::parentGeom.get(c, mt), g);
    EXPECT_EQ(MT::verts.get(c, mt), mt + 28);
    EXPECT_EQ(MT::normals.get(c, mt), mt + 88);
    EXPECT_EQ(MT::sphere.get(c, mt, 3), 0.0f);

    // Native: R bytes, no arrays, a bare 28-byte morph target.
    u32 n = geometry(5, 3, rpGEOMETRYNATIVE | 0x88);
    EXPECT_EQ(live[n], GEOMETRY_SIZE);
    EXPECT_EQ(G::triangles.get(c, n), 0u);
    EXPECT_EQ(G::texCoords.get(c, n, 0), 0u);
    EXPECT_EQ(G::numVertices.get(c, n), 5);
    EXPECT_EQ(live[target(n, 0)], 28u);
    EXPECT_EQ(MT::verts.get(c, target(n, 0)), 0u);
    // No vertices: no prelit or coordinate arrays even when asked for.
    u32 z = geometry(0, 2, 0x0C);
    EXPECT_EQ(G::preLitLum.get(c, z), 0u);
    EXPECT_EQ(G::texCoords.get(c, z, 0), 0u);
    EXPECT_EQ(G::triangles.get(c, z), z + GEOMETRY_SIZE);
}

TEST_F(RpGeometryTest, MorphGrowthKeepsBytes) {
    u32 g = geometry(2, 0, rpGEOMETRYNORMALS);
    // Distinct byte patterns in the two arrays would show up a mix-up between them or a shift.
    // Each array is 2 vertices of 12 bytes, 24 in all.
    for (u32 i = 0; i < 24; i++) wr8(c, MT::verts.get(c, target(g, 0)) + i, 0x10 + i);
    for (u32 i = 0; i < 24; i++) wr8(c, MT::normals.get(c, target(g, 0)) + i, 0x40 + i);
    MT::sphere.set(c, target(g, 0), 3, 7.0f);
    // The answer is the index of the first target added: 1 here, 3 for the single one added later.
    EXPECT_EQ(call<s32>(c, 0, RpGeometryAddMorphTargets, g, 2), 1);
    EXPECT_EQ(G::numMorphTargets.get(c, g), 3);
    EXPECT_EQ(alloc_log.back().first, 3u * (28 + 48));
    u32 t0 = target(g, 0);
    // The records come first, 3 * 28 = 84 bytes, and then 48 bytes of arrays per target. Target
    // 0's vertices therefore move from offset 28 to 84, and target 2's start at 84 + 96 = 180.
    EXPECT_EQ(MT::verts.get(c, t0), t0 + 84);
    EXPECT_EQ(bytes(MT::verts.get(c, t0), 2), (std::vector<u8>{0x10, 0x11}));
    EXPECT_EQ(rd8(c, MT::verts.get(c, t0) + 23), 0x10u + 23);
    EXPECT_EQ(rd8(c, MT::normals.get(c, t0) + 23), 0x40u + 23);
    EXPECT_EQ(MT::sphere.get(c, t0, 3), 7.0f);
    for (u32 i : {1u, 2u}) {
        EXPECT_EQ(MT::parentGeom.get(c, target(g, i)), g);
        EXPECT_EQ(MT::sphere.get(c, target(g, i), 3), 0.0f);
        EXPECT_EQ(MT::verts.get(c, target(g, i)), t0 + 84 + 48 * i);
    }
    EXPECT_EQ(call<s32>(c, 0, RpGeometryAddMorphTarget, g), 3);
    // A refused reallocation: -1, the geometry as it was.
    u32 block = G::morphTarget.get(c, g);
    grant = 0;
    EXPECT_EQ(call<s32>(c, 0, RpGeometryAddMorphTargets, g, 1), -1);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(G::morphTarget.get(c, g), block);
    EXPECT_EQ(G::numMorphTargets.get(c, g), 4);
    grant = -1;
    call(c, 0, RpGeometryDestroy, g);
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpGeometryTest, ReferencesAndDestroy) {
    u32 a = material();
    u32 g = geometry(3, 1, 0);
    set_tri(g, 0, 0, 1, 2, a);
    EXPECT_EQ(refs(a), 2);
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryAddRef, g), g);
    EXPECT_EQ(G::refCount.get(c, g), 2);
    // Unlocking builds the mesh header, so the last destroy has one to free.
    ASSERT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), g);
    // With two references this only lowers the count; the material list keeps its hold until the
    // second destroy.
    EXPECT_EQ(call<u32>(c, 0, RpGeometryDestroy, g), 1u);
    EXPECT_EQ(G::refCount.get(c, g), 1);
    EXPECT_EQ(refs(a), 2);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryDestroy, g), 1u);
    EXPECT_EQ(refs(a), 1);
    EXPECT_EQ(leaks(), 0u) << "block, morph targets, mesh header and list array are freed";
}

TEST_F(RpGeometryTest, TriangleAccessors) {
    u32 g = geometry(8, 2, 0);
    u32 a = material(), b = material();
    // Vertex indices are stored in 16 bits: 0x10002 is cut to 2.
    call(c, 0, RpGeometryTriangleSetVertexIndices, g, tri(g, 0), 0x10002, 3, 7);
    // The all-ones fill shows how much the getter writes: two bytes per index, leaving the upper
    // halves at 0xFFFF. The null middle pointer is skipped.
    put_words(SCRATCH, {0xFFFFFFFF, 0xFFFFFFFF});
    call(c, 0, RpGeometryTriangleGetVertexIndices, g, tri(g, 0), SCRATCH, 0u, SCRATCH + 4);
    EXPECT_EQ(rd32(c, SCRATCH), 0xFFFF0002u);
    EXPECT_EQ(rd32(c, SCRATCH + 4), 0xFFFF0007u);
    set_tri(g, 0, 0, 1, 2, a);
    set_tri(g, 1, 1, 2, 3, b);
    EXPECT_EQ(T::matIndex.get(c, tri(g, 1)), 1);
    set_tri(g, 0, 0, 1, 2, b);  // already in the list: no new reference
    EXPECT_EQ(T::matIndex.get(c, tri(g, 0)), 1);
    EXPECT_EQ(refs(b), 2);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryTriangleGetMaterial, g, tri(g, 0)), b);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryTriangleSetMaterial, g, tri(g, 0), 0u), g);
    EXPECT_EQ(T::matIndex.get(c, tri(g, 0)), 0xFFFF);
    // A list that cannot grow: 0, the triangle unchanged.
    RpMaterialList::numMaterials.set(c, g + G::matList, 20);
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryTriangleSetMaterial, g, tri(g, 1), material()), 0u);
    EXPECT_EQ(T::matIndex.get(c, tri(g, 1)), 1);
}

TEST_F(RpGeometryTest, UnlockBuildsFromTheTriangles) {
    u32 t1 = texture(0x500), t2 = texture(0x500), t3 = texture(0x600);
    u32 m[4];
    for (auto& x : m) x = material();
    call(c, 0, RpMaterialSetTexture, m[0], t1);
    call(c, 0, RpMaterialSetTexture, m[1], t2);  // another texture, the same raster
    call(c, 0, RpMaterialSetTexture, m[2], t3);
    RpMaterial::pipeline.set(c, m[1], 0x999);
    RpMaterial::pipeline.set(c, m[3], 0x999);
    u32 g = geometry(6, 5, 0);
    // Triangle i uses m[order[i]], so the list is filled in the order m[2], m[0], m[1], m[3], and
    // the fifth triangle finds m[0] again at index 1.
    u32 order[5] = {2, 0, 1, 3, 0};
    for (u32 i = 0; i < 5; i++) set_tri(g, i, (u16)i, (u16)(i + 1), (u16)(i + 2), m[order[i]]);
    ASSERT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), g);
    ASSERT_EQ(optimised.size(), 5u);
    // {v0, v1, v2, material index, texture, raster, pipeline} in first-seen order.
    EXPECT_EQ(optimised[0], (std::vector<u32>{0, 1, 2, 0, 0, 0, 0}));
    // Textures, rasters and pipelines are numbered separately, each from 0 at its first use.
    // Triangle 2 uses t2: a new texture, 2, but the raster of t1, 1, and the pipeline 0x999, 1.
    // Triangle 3 has no texture, and that absence takes numbers of its own, texture 3 and raster
    // 2.
    EXPECT_EQ(optimised[1], (std::vector<u32>{1, 2, 3, 1, 1, 1, 0}));
    EXPECT_EQ(optimised[2], (std::vector<u32>{2, 3, 4, 2, 2, 1, 1}));
    EXPECT_EQ(optimised[3], (std::vector<u32>{3, 4, 5, 3, 3, 2, 1}));
    EXPECT_EQ(optimised[4], (std::vector<u32>{4, 5, 6, 1, 1, 1, 0}));
    EXPECT_EQ(calls_to(addr_of::_rpMeshOptimise)[0].a[1], 0u);
    u32 h = G::mesh.get(c, g);
    EXPECT_NE(h, 0u);
    // Unlocking again keeps the header; a lock of 0x2 keeps it, 0x1 drops it.
    optimised.clear();
    EXPECT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), g);
    EXPECT_TRUE(optimised.empty());
    call(c, 0, RpGeometryLock, g, 0x2);
    EXPECT_EQ(G::mesh.get(c, g), h);
    call(c, 0, RpGeometryLock, g, 0x11);
    EXPECT_EQ(G::mesh.get(c, g), 0u);
    // Lock masks add up across calls: 0x2 | 0x11 = 0x13.
    EXPECT_EQ(G::lockedSinceLastInst.get(c, g), 0x13);
    EXPECT_FALSE(live.count(h));
    // Tri-strip flag goes to the optimiser.
    G::flags.set(c, g, 1);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), g);
    EXPECT_EQ(calls_to(addr_of::_rpMeshOptimise).back().a[1], 1u);
    call(c, 0, RpGeometryDestroy, g);
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpGeometryTest, UnlockFailures) {
    // No materials: no triangle is added, the shared empty header comes back.
    u32 g = geometry(3, 2, 0);
    // Both triangles still have 0xFFFF here, which is accepted because the list is empty; with one
    // material in the list the same value fails below.
    ASSERT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), g);
    EXPECT_EQ(G::mesh.get(c, g), rpMeshEmptyHeader);
    call(c, 0, RpGeometryDestroy, g);  // the shared header is not freed
    EXPECT_EQ(leaks(), 0u);

    // A material index of 0xFFFF or beyond the list fails without a header.
    u32 a = material();
    // The list holds one material, so index 0 alone is valid and 1 is the first value past the
    // end.
    for (u16 bad : {(u16)0xFFFF, (u16)1}) {
        g = geometry(3, 2, 0);
        set_tri(g, 0, 0, 1, 2, a);
        T::matIndex.set(c, tri(g, 1), bad);
        EXPECT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), 0u) << bad;
        EXPECT_EQ(G::mesh.get(c, g), 0u);
        call(c, 0, RpGeometryDestroy, g);
        EXPECT_EQ(leaks(), 0u) << bad;
    }
    // Each allocation refused in turn: the build mesh's array, the three
    // tables, the optimiser's header; nothing stays behind.
    for (int n = 0; n < 5; n++) {
        g = geometry(3, 1, 0);
        set_tri(g, 0, 0, 1, 2, a);
        // Set after the geometry and its list have made their own allocations, so n counts the
        // requests of the unlock alone: 0 is the array, 1 to 3 the tables, 4 the header.
        grant = n;
        EXPECT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), 0u) << n;
        grant = -1;
        EXPECT_EQ(G::mesh.get(c, g), 0u);
        call(c, 0, RpGeometryDestroy, g);
        EXPECT_EQ(leaks(), 0u) << n;
    }
}

TEST_F(RpGeometryTest, WalksAndRegistry) {
    u32 g = geometry(3, 3, 0);
    u32 m[3];
    for (u32 i = 0; i < 3; i++) {
        m[i] = material();
        set_tri(g, i, 0, 1, 2, m[i]);
    }
    // The callback asks to stop on its call number 1, counted from 0, so two of the three
    // materials are seen. The walk answers the geometry even when cut short.
    callback_stop_at = 1;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryForAllMaterials, g, CALLBACK, 5u), g);
    EXPECT_EQ(callback_args, (std::vector<u32>{m[0], m[1]}));
    EXPECT_EQ(calls_to(CALLBACK)[0].a[1], 5u);
    callback_args.clear();
    // Before the first unlock there is no header, so the mesh walk answers 0 and calls nothing.
    EXPECT_EQ(call<u32>(c, 0, RpGeometryForAllMeshes, g, CALLBACK, 0u), 0u);
    EXPECT_TRUE(callback_args.empty());
    ASSERT_EQ(call<u32>(c, 0, RpGeometryUnlock, g), g);
    callback_stop_at = -1;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryForAllMeshes, g, CALLBACK, 0u), g);
    EXPECT_EQ(callback_args, (std::vector<u32>{G::mesh.get(c, g) + 16}));
    callback_args.clear();
    callback_stop_at = 0;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryForAllMeshes, g, CALLBACK, 0u), g) << "the header walk answers the header";

    // Extension data goes at the end of the record: the answer is the old size, and 4 bytes are
    // added to it.
    EXPECT_EQ(call<s32>(c, 0, RpGeometryRegisterPlugin, 4, 0x50Fu, 0u, 0u, 0u), (s32)GEOMETRY_SIZE);
    EXPECT_EQ(ld<u32>(c, rpGeometryRegistry), GEOMETRY_SIZE + 4);
    EXPECT_EQ(call<s32>(c, 0, RpGeometryGetPluginOffset, 0x50Fu), (s32)GEOMETRY_SIZE);
    EXPECT_GE(call<s32>(c, 0, RpGeometryRegisterPluginStream, 0x50Fu, 0u, 0u, 0u), 0);
    EXPECT_GE(call<s32>(c, 0, RpGeometrySetStreamAlwaysCallBack, 0x50Fu, 0u), 0);
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryGetTKListFirstRegEntry), rpGeometryFirstRegEntry.get(c));
    EXPECT_NE(rpGeometryFirstRegEntry.get(c), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryValidatePlugins, g), 1u);
    EXPECT_EQ(rpGeometryModuleOffset.get(c), (u32)OFF_GEOMETRY);
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryClose, RW_ENGINE, 0u, 4u), RW_ENGINE);
    EXPECT_EQ(rpGeometryModuleCount.get(c), 0);
}

}  // namespace
