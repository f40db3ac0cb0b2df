// Delta-morph targets: the data record, run lists, deltas, flags, names,
// transforms and the allocation failures of target building.
#include "support/game/main/rw/geometry_fixture.h"
#include "game/main/rw/dmorph/rpdmorph.h"

namespace {

using T = RpDMorphTarget;
using X = RpDMorphGeometryExt;
using G = RpGeometry;
using MT = RpMorphTarget;
using Bytes = std::vector<u8>;

// Builds delta-morph targets from a base geometry and a second set of arrays, then checks the
// records they produce. geo fills both sets so that only chosen vertices differ and makes two
// empty targets; add turns the arrays picked by the flags into a run list plus packed deltas; tgt
// and runs read the result back. The new arrays sit at fixed addresses shared by the tests, so
// each geo call overwrites the ones before it. The later tests cover transforms, removal and
// refused allocations on the same records.
class RpDMorphTargetTest : public GeometryFixture {
protected:
    static constexpr u32 P = 0x00C00000, NRM = 0x00C10000, COL = 0x00C20000, TEX = 0x00C30000;
    void SetUp() override {
        GeometryFixture::SetUp();
        // No construct, destruct or copy callback is registered here, so destroying a geometry
        // does not free its targets; a test that counts leaks must destroy them itself first.
        s32 off = call<s32>(c, 0, RpGeometryRegisterPlugin, 4, rpDMORPHPLUGIN, 0u, 0u, 0u);
        ASSERT_GE(off, 0);
        rpDMorphGeometryExtOffset.set(c, off);
        rpDMorphSphereScale.set(c, 1.0f);
        // With both tolerances at 0 and a sphere scale of 1, the expected runs, deltas and spheres
        // follow directly from the numbers geo writes.
        rpDMorphPositionTolerance.set(c, 0.0f);
        rpDMorphVectorTolerance.set(c, 0.0f);
        open_vector();
    }
    // A geometry of n vertices with every array, base values v, v, v; the
    // new arrays copy the base except where `changed` says.
    u32 geo(u32 n, const std::vector<bool>& changed) {
        u32 g = geometry((s32)n, 0, 0x08 | 0x04 | rpGEOMETRYNORMALS);
        u32 mt = target(g, 0);
        for (u32 v = 0; v < n; v++) {
            for (u32 k = 0; k < 3; k++) {
                st<float>(c, MT::verts.get(c, mt) + 12 * v + 4 * k, (float)v);
                st<float>(c, MT::normals.get(c, mt) + 12 * v + 4 * k, 0.5f);
                // Vertices past the end of the vector count as unchanged, so an empty vector means
                // that nothing moves.
                bool ch = v < changed.size() && changed[v];
                // A changed vertex moves by 1, 2 and 3 along the axes; different steps make
                // swapped components visible.
                st<float>(c, P + 12 * v + 4 * k, (float)v + (ch ? 1.0f + (float)k : 0.0f));
                st<float>(c, NRM + 12 * v + 4 * k, ch ? 0.25f : 0.5f);
            }
            wr32(c, G::preLitLum.get(c, g) + 4 * v, 0x10203040 + v);
            // Only the top byte of the colour word changes, so the delta of a changed vertex is
            // 0x01000000.
            wr32(c, COL + 4 * v, 0x10203040 + v + ((v < changed.size() && changed[v]) ? 0x01000000 : 0));
            st<float>(c, G::texCoords.get(c, g, 0) + 8 * v, 0.0f);
            st<float>(c, G::texCoords.get(c, g, 0) + 8 * v + 4, 0.0f);
            st<float>(c, TEX + 8 * v, (v < changed.size() && changed[v]) ? 0.5f : 0.0f);
            st<float>(c, TEX + 8 * v + 4, 0.0f);
        }
        EXPECT_EQ(call<u32>(c, 0, RpDMorphGeometryCreateDMorphTargets, g, 2), g);
        return g;
    }
    u32 add(u32 g, s32 i, u32 flags) { return call<u32>(c, 0, RpDMorphGeometryAddDMorphTarget, g, i, P, NRM, COL, TEX, flags); }
    u32 tgt(u32 g, s32 i) { return call<u32>(c, 0, RpDMorphGeometryGetDMorphTarget, g, i); }
    Bytes runs(u32 t) { return bytes(T::rleArray.get(c, t), (u32)T::rleSize.get(c, t)); }
};

TEST_F(RpDMorphTargetTest, RunLists) {
    // A run byte holds a length of at most 127 in its low seven bits, and the top bit marks
    // changed vertices. 300 unchanged vertices split into 127 + 127 + 46, which is 0x7F, 0x7F,
    // 0x2E. 128 changed ones give 0xFF for 127 and 0x81 for the last. The delta count is the sum
    // of the changed runs alone.
    struct Row {
        u32 n;
        std::vector<bool> changed;
        Bytes runs;
        s32 deltas;
    } rows[] = {
        {300, {}, {0x7F, 0x7F, 0x2E}, 0},
        {128, std::vector<bool>(128, true), {0xFF, 0x81}, 128},
        {6, {false, false, true, true, true, false}, {0x02, 0x83, 0x01}, 3},
        {1, {true}, {0x81}, 1},
    };
    for (auto& r : rows) {
        u32 g = geo(r.n, r.changed);
        ASSERT_EQ(add(g, 0, rpDMORPHPOSITIONS), g) << r.n;
        u32 t = tgt(g, 0);
        EXPECT_EQ(runs(t), r.runs) << r.n;
        EXPECT_EQ(T::numDeltas.get(c, t), r.deltas) << r.n;
        EXPECT_EQ(T::geometry.get(c, t), g);
        EXPECT_EQ(T::lockFlags.get(c, t), 0x02u);
        // This has to come before RpGeometryDestroy, since the slot is reached through the
        // geometry.
        call(c, 0, RpDMorphGeometryDestroyDMorphTargets, g);
        EXPECT_EQ(ld<u32>(c, rp_dmorph_ext_slot(c, g)), 0u);
        call(c, 0, RpGeometryDestroy, g);
    }
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpDMorphTargetTest, DeltasFlagsAndSpheres) {
    u32 g = geo(6, {false, false, true, true, true, false});
    ASSERT_EQ(add(g, 0, rpDMORPHPOSITIONS | rpDMORPHPRELIT), g);
    u32 t = tgt(g, 0);
    // Positions of vertices 2, 3, 4 moved by (1, 2, 3).
    EXPECT_EQ(ld<float>(c, T::vertices.get(c, t) + 12 * 2 + 8), 3.0f);
    // Deltas are packed by changed vertex, not by vertex number: entry 1 belongs to vertex 3, the
    // second of the changed vertices 2, 3 and 4.
    EXPECT_EQ(rd32(c, T::preLightColors.get(c, t) + 4), 0x01000000u);
    // Three deltas of 12 position bytes and 4 colour bytes each.
    EXPECT_EQ(live[T::deltaBlock.get(c, t)], 3u * 16);
    // The sphere of the new positions: x from 0 to 5.
    EXPECT_EQ(T::boundingSphere.get(c, t, 0), 2.5f);
    // Normals and coordinates: point size 20, lock flags 0x14, normals first;
    // the sphere is the first morph target's.
    MT::sphere.set(c, target(g, 0), 3, 42.0f);
    ASSERT_EQ(add(g, 1, rpDMORPHNORMALS | rpDMORPHTEXCOORDS), g);
    u32 t1 = tgt(g, 1);
    EXPECT_EQ(T::lockFlags.get(c, t1), 0x14u);
    EXPECT_EQ(live[T::deltaBlock.get(c, t1)], 3u * 20);
    EXPECT_EQ(T::normals.get(c, t1), T::deltaBlock.get(c, t1));
    // The normals come first and take 3 * 12 = 36 bytes.
    EXPECT_EQ(T::texCoords.get(c, t1), T::deltaBlock.get(c, t1) + 36);
    EXPECT_EQ(ld<float>(c, T::normals.get(c, t1)), -0.25f);
    EXPECT_EQ(ld<float>(c, T::texCoords.get(c, t1)), 0.5f);
    EXPECT_EQ(T::boundingSphere.get(c, t1, 3), 42.0f);
    EXPECT_EQ(call<u32>(c, 0, RpDMorphTargetGetFlags, t1), 0x14u);
    // The caller gets a pointer into the record, not a copy: the sphere is the last 16 of its 64
    // bytes.
    EXPECT_EQ(call<u32>(c, 0, RpDMorphTargetGetBoundingSphere, t1), t1 + 48);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphGeometryGetNumDMorphTargets, g), 2);

    // A colour byte from 250 to 4 stores 10.
    wr8(c, G::preLitLum.get(c, g) + 4 * 2, 250);
    // Colour deltas wrap within a byte: 250 + 10 is 260, whose low byte is 4. Vertex 2 is the
    // first changed one, so its delta is entry 0.
    wr8(c, COL + 4 * 2, 4);
    ASSERT_EQ(add(g, 0, 0), g);  // keep the slot's old blocks apart: remove first
    call(c, 0, RpDMorphGeometryRemoveDMorphTarget, g, 0);
    ASSERT_EQ(add(g, 0, rpDMORPHPRELIT), g);
    EXPECT_EQ(rd8(c, T::preLightColors.get(c, tgt(g, 0)) + 0), 10u);

    // Remove: the count stays, the record is empty.
    call(c, 0, RpDMorphGeometryRemoveDMorphTarget, g, 0);
    // Keeping the count means that removing one target does not renumber the others.
    EXPECT_EQ(call<s32>(c, 0, RpDMorphGeometryGetNumDMorphTargets, g), 2);
    EXPECT_EQ(bytes(tgt(g, 0), 64), Bytes(64, 0));
}

TEST_F(RpDMorphTargetTest, NamesTransformsAndFailures) {
    u32 g0 = geometry(3, 0, 0);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphGeometryGetNumDMorphTargets, g0), 0);
    u32 g = geo(3, {true, false, true});
    u32 t = tgt(g, 0);
    put_text(SCRATCH, "A");
    call(c, 0, RpDMorphTargetSetName, t, SCRATCH);
    EXPECT_EQ(text(call<u32>(c, 0, RpDMorphTargetGetName, t)), "A");
    EXPECT_EQ(alloc_log.back(), (std::pair<u32, u32>{2, 0x30002}));
    // No further allocation is granted. The name set above must be gone afterwards, not left in
    // place, because the old one is given up even when its replacement cannot be stored.
    grant = 0;
    call(c, 0, RpDMorphTargetSetName, t, SCRATCH);
    EXPECT_EQ(T::name.get(c, t), 0u);
    grant = -1;

    // A translation leaves the deltas alone; a scale scales positions and normals.
    ASSERT_EQ(add(g, 0, rpDMORPHPOSITIONS | rpDMORPHNORMALS), g);
    // A 4 by 4 matrix with rows of 16 bytes: the factor 2 goes on the diagonal at 0, 20 and 40,
    // and the translation of 100 along x at 48.
    u32 m = SCRATCH + 0x100;
    for (u32 i = 0; i < 16; i++) st<float>(c, m + 4 * i, 0.0f);
    st<float>(c, m, 2);
    st<float>(c, m + 20, 2);
    st<float>(c, m + 40, 2);
    st<float>(c, m + 48, 100);
    call(c, 0, RpDMorphGeometryTransformDMorphTargets, g, m);
    // Vertex 0 is the first changed one, and its y delta of 2 doubles to 4. Its normal's x delta
    // goes from -0.25 to -0.5, with no trace of the 100 along x.
    EXPECT_EQ(ld<float>(c, T::vertices.get(c, t) + 4), 4.0f);
    EXPECT_EQ(ld<float>(c, T::normals.get(c, t)), -0.5f);

    // Each allocation of target building refused in turn.
    for (int n = 0; n < 3; n++) {
        // Emptying the target first gives each round the same start, so n is the number of
        // allocations that succeed before one is refused.
        call(c, 0, RpDMorphGeometryRemoveDMorphTarget, g, 1);
        size_t before = leaks();
        grant = n;
        EXPECT_EQ(add(g, 1, rpDMORPHPOSITIONS), 0u) << n;
        grant = -1;
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u})) << n;
        EXPECT_LE(leaks(), before + 1) << n << ": at most the run list the target keeps";
    }
    // Creation refused: the slot stays 0.
    u32 g2 = geometry(2, 0, 0);
    // With n = 1 the first allocation succeeds and a later one fails; the slot must not be left
    // pointing at the half-made result.
    for (int n = 0; n < 2; n++) {
        grant = n;
        EXPECT_EQ(call<u32>(c, 0, RpDMorphGeometryCreateDMorphTargets, g2, 3), 0u);
        grant = -1;
        EXPECT_EQ(ld<u32>(c, rp_dmorph_ext_slot(c, g2)), 0u);
    }
}

}  // namespace
