// Morph-target removal, bounding spheres, transforms and space geometries.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using G = RpGeometry;
using MT = RpMorphTarget;

// Builds small geometries, writes known floats or bytes straight to the addresses their morph
// targets hold, runs one library call and reads the same addresses back. The fixture supplies the
// state shared with the allocator: grant limits how many allocations succeed (-1 lifts the limit),
// while live, alloc_log and leaks() tell what was requested and what is still held. Expected
// numbers are exact, so vertices are chosen to give results that can be worked out by hand.
class RpMorphTargetTest : public GeometryFixture {
protected:
    // Three consecutive 4-byte floats make one vertex or normal, so element i of an array sits at
    // a + 12 * i.
    void put_v3(u32 a, float x, float y, float z) {
        st<float>(c, a, x);
        st<float>(c, a + 4, y);
        st<float>(c, a + 8, z);
    }
    // Returns centre x, y, z and then the radius, so that one comparison covers all 16 bytes.
    std::vector<float> sphere(u32 a) {
        return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8), ld<float>(c, a + 12)};
    }
};

TEST_F(RpMorphTargetTest, RemoveKeepsTheOthersInOrder) {
    u32 g = geometry(2, 0, rpGEOMETRYNORMALS);
    call(c, 0, RpGeometryAddMorphTargets, g, 2);
    for (u32 i = 0; i < 3; i++) {
        // Radii 1, 2 and 3 and byte patterns that step by 0x10 per target tell the three apart, so
        // a record moved without its data, or the reverse, shows up below.
        MT::sphere.set(c, target(g, i), 3, 1.0f + (float)i);
        for (u32 k = 0; k < 24; k++) {
            wr8(c, MT::verts.get(c, target(g, i)) + k, 0x10 * i + k);
            wr8(c, MT::normals.get(c, target(g, i)) + k, 0x80 + 0x10 * i + k);
        }
    }
    ASSERT_EQ(call<u32>(c, 0, RpGeometryRemoveMorphTarget, g, 1), g);
    EXPECT_EQ(G::numMorphTargets.get(c, g), 2);
    // Two vertices take 24 bytes of positions and 24 of normals; with the 28-byte record that is
    // 76 per target, 152 for the two that remain.
    EXPECT_EQ(live[G::morphTarget.get(c, g)], 2u * (28 + 48));
    // Maps the new index to the old one: without target 1, new target 1 is old target 2.
    u32 want[2] = {0, 2};
    for (u32 j = 0; j < 2; j++) {
        u32 mt = target(g, j);
        EXPECT_EQ(MT::sphere.get(c, mt, 3), 1.0f + (float)want[j]);
        EXPECT_EQ(MT::parentGeom.get(c, mt), g);
        // The block holds the records first and the vertex data after them: 2 * 28 = 56, then 48
        // bytes per target. The positions of target 1 are therefore at 56 + 48 = 104 and must be
        // repointed after the removal.
        EXPECT_EQ(MT::verts.get(c, mt), target(g, 0) + 56 + 48 * j);
        EXPECT_EQ(rd8(c, MT::verts.get(c, mt) + 5), 0x10 * want[j] + 5);
        EXPECT_EQ(rd8(c, MT::normals.get(c, mt) + 23), 0x80 + 0x10 * want[j] + 23);
    }
    // Indices outside the targets leave the geometry as it is.
    u32 block = G::morphTarget.get(c, g);
    // Two targets are left, so 2 is one past the end and -1 lies before the start.
    for (s32 bad : {2, -1}) {
        EXPECT_EQ(call<u32>(c, 0, RpGeometryRemoveMorphTarget, g, bad), 0u) << bad;
        EXPECT_EQ(G::morphTarget.get(c, g), block);
    }
    // A refused allocation: the error with the bytes, nothing changed.
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryRemoveMorphTarget, g, 0), 0u);
    EXPECT_EQ(error().code, (s32)0x80000013u);
    EXPECT_EQ(G::numMorphTargets.get(c, g), 2);
    grant = -1;
    // The only target of a native geometry: a request for 0 bytes.
    u32 n = geometry(4, 0, rpGEOMETRYNATIVE);
    ASSERT_EQ(call<u32>(c, 0, RpGeometryRemoveMorphTarget, n, 0), n);
    EXPECT_EQ(alloc_log.back().first, 0u);
    EXPECT_EQ(G::numMorphTargets.get(c, n), 0);
    call(c, 0, RpGeometryDestroy, g);
    call(c, 0, RpGeometryDestroy, n);
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpMorphTargetTest, BoundingSpheres) {
    // A scale other than 1 makes the factor visible: x runs from -1 to 3, the centre is 1, the
    // distance 2 and the radius 2 * 1.25 = 2.5.
    rpRadiusScale.set(c, 1.25f);
    u32 g = geometry(2, 0, 0);
    u32 mt = target(g, 0), v = MT::verts.get(c, mt);
    put_v3(v, -1, 0, 0);
    put_v3(v + 12, 3, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RpMorphTargetCalcBoundingSphere, mt, SCRATCH), mt);
    EXPECT_EQ(sphere(SCRATCH), (std::vector<float>{1, 0, 0, 2.5f}));
    // Coinciding vertices give distance 0, and the scale leaves that at 0.
    put_v3(v, 2, -5, 0.5f);
    put_v3(v + 12, 2, -5, 0.5f);
    call(c, 0, RpMorphTargetCalcBoundingSphere, mt, SCRATCH);
    EXPECT_EQ(sphere(SCRATCH), (std::vector<float>{2, -5, 0.5f, 0}));
    // Three points: the box centre, not the smallest sphere; the largest
    // distance is to (0, 4, 0): sqrt(1 + 4 + 1) x K.
    u32 g3 = geometry(3, 0, 0);
    u32 v3 = MT::verts.get(c, target(g3, 0));
    put_v3(v3, 0, 0, 0);
    put_v3(v3 + 12, 2, 0, 2);
    put_v3(v3 + 24, 0, 4, 0);
    call(c, 0, RpMorphTargetCalcBoundingSphere, target(g3, 0), SCRATCH);
    // The comparison is exact, so the expected radius goes through the same fpu helpers instead of
    // host arithmetic, which could round differently.
    EXPECT_EQ(sphere(SCRATCH), (std::vector<float>{1, 2, 1, fpu_mul(fpu_sqrt(6.0f), 1.25f)}));
    // No vertices: a zero sphere.
    u32 z = geometry(0, 0, 0);
    // Ones beforehand prove that the zeros are written by the call.
    put_words(SCRATCH, {1, 1, 1, 1});
    call(c, 0, RpMorphTargetCalcBoundingSphere, target(z, 0), SCRATCH);
    EXPECT_EQ(sphere(SCRATCH), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(RpMorphTargetTest, TransformAndSpace) {
    open_vector();
    u32 g = geometry(2, 0, rpGEOMETRYNORMALS);
    u32 mt = target(g, 0);
    put_v3(MT::verts.get(c, mt), 0, 0, 0);
    put_v3(MT::verts.get(c, mt) + 12, 2, 0, 0);
    // Neither normal has unit length (3 and 0.5); both must read 1.0 after the transform.
    put_v3(MT::normals.get(c, mt), 0, 3, 0);
    put_v3(MT::normals.get(c, mt) + 12, 0, 0, 0.5f);
    u32 m = SCRATCH + 0x200;
    for (u32 i = 0; i < 16; i++) st<float>(c, m + 4 * i, 0.0f);
    st<float>(c, m, 1);
    st<float>(c, m + 20, 1);
    st<float>(c, m + 40, 1);
    st<float>(c, m + 48, 10);  // a translation
    wr32(c, m + 12, 3);
    ASSERT_EQ(call<u32>(c, 0, RpGeometryTransform, g, m), g);
    EXPECT_EQ(ld<float>(c, MT::verts.get(c, mt) + 12), 12.0f);
    EXPECT_EQ(ld<float>(c, MT::normals.get(c, mt) + 4), 1.0f);
    EXPECT_EQ(ld<float>(c, MT::normals.get(c, mt) + 20), 1.0f);
    // The vertices now lie at x = 10 and x = 12: centre 11, distance 1.
    EXPECT_EQ(sphere(MT::sphere.at(mt)), (std::vector<float>{11, 0, 0, 1}));
    EXPECT_EQ(G::lockedSinceLastInst.get(c, g), 0x6);
    EXPECT_EQ(G::mesh.get(c, g), rpMeshEmptyHeader);

    u32 s = call<u32>(c, 0, RpGeometryCreateSpace, 5.0f);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(sphere(MT::sphere.at(target(s, 0))), (std::vector<float>{0, 0, 0, 5}));
    EXPECT_EQ(G::mesh.get(c, s), rpMeshEmptyHeader);
    EXPECT_EQ(G::numVertices.get(c, s), 0);
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, RpGeometryCreateSpace, 1.0f), 0u);
    grant = -1;
    // A failed unlock destroys the geometry.
    u32 a = material();
    u32 t = geometry(3, 1, 0);
    // The triangle gives the unlock something to pass to the optimiser, whose failure the next
    // lines force.
    call(c, 0, RpGeometryTriangleSetMaterial, t, G::triangles.get(c, t), a);
    optimise_result = 1;  // the optimiser fails
    EXPECT_EQ(call<u32>(c, 0, RpGeometryTransform, t, m), 0u);
    // The geometry's own reference to the material is gone and the one from material() is left,
    // which shows that the geometry was destroyed.
    EXPECT_EQ(refs(a), 1);
}

}  // namespace
