// Tri-lists: the material order of the comparison, one mesh per run, the
// shared-vertex separation and the allocation failures.
#include <random>

#include "support/game/main/rw/geometry_fixture.h"

namespace {

using H = RpMeshHeader;
using ME = RpMesh;
using BT = RpBuildMeshTriangle;

// Collects triangles in a build mesh, turns that into a mesh header and reads the index lists back
// out of the header's memory. Triangles are sorted by material and ordinals, a run with one
// material becomes one mesh, and within a mesh triangles that share vertices with earlier ones are
// moved back. The tests cover the moving and the sorting separately, then random input, then
// refused allocations.
class RpTriListTest : public GeometryFixture {
protected:
    struct Tri {
        u16 v[3];
        u32 mat;
        // The ordinals default to 0, so tests that do not depend on the sort order can leave them
        // out.
        u16 mi = 0, ti = 0, ri = 0, pi = 0;
    };
    // Adds the triangles in the given order; the caller owns the build mesh until generate()
    // destroys it.
    u32 build(const std::vector<Tri>& tris) {
        u32 b = call<u32>(c, 0, _rpBuildMeshCreate, (u32)tris.size());
        for (auto& t : tris)
            call(c, 0, _rpBuildMeshAddTriangle, b, t.mat, t.v[0], t.v[1], t.v[2], t.mi, t.ti, t.ri, t.pi);
        return b;
    }
    // The header made of a build mesh, which is then destroyed.
    u32 generate(u32 b) {
        u32 h = call<u32>(c, 0, _rpTriListMeshGenerate, b, 0u);
        call(c, 0, _rpBuildMeshDestroy, b);
        return h;
    }
    std::vector<u16> indices(u32 h, u32 mesh) {
        // A 16-byte header is followed by 12-byte mesh records, so mesh 1 starts at h + 28.
        u32 m = h + 16 + 12 * mesh;
        std::vector<u16> v;
        for (u32 i = 0; i < ME::numIndices.get(c, m); i++) v.push_back(ld<u16>(c, ME::indices.get(c, m) + 2 * i));
        return v;
    }
};

TEST_F(RpTriListTest, SeparationPasses) {
    u32 m = material();
    struct Row {
        std::vector<std::array<u16, 3>> in;
        std::vector<u16> out;
    } rows[] = {
        {{{0, 1, 2}, {3, 4, 5}}, {0, 1, 2, 3, 4, 5}},
        {{{0, 1, 2}, {2, 3, 4}, {5, 6, 7}}, {0, 1, 2, 5, 6, 7, 2, 3, 4}},
        {{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {{{5, 6, 7}, {5, 5, 6}, {1, 2, 3}}, {5, 6, 7, 1, 2, 3, 5, 5, 6}},
        {{{0xFFFF, 0xFFFF, 0xFFFF}, {1, 2, 3}}, {1, 2, 3, 0xFFFF, 0xFFFF, 0xFFFF}},
    };
    // In the second row {2, 3, 4} shares vertex 2 with the first triangle and goes behind {5, 6,
    // 7}. In the third all triangles share vertex 0, so nothing can be separated and the order
    // stays. In the last the 0xFFFF triangle moves back although it came first.
    for (auto& r : rows) {
        std::vector<Tri> tris;
        for (auto& t : r.in) tris.push_back({{t[0], t[1], t[2]}, m});
        u32 h = generate(build(tris));
        ASSERT_NE(h, 0u);
        EXPECT_EQ(H::numMeshes.get(c, h), 1);
        EXPECT_EQ(H::totalIndicesInMesh.get(c, h), 3u * r.in.size());
        EXPECT_EQ(indices(h, 0), r.out);
    }
    // The headers are not destroyed in this test, so one per row remains.
    EXPECT_EQ(leaks(), 5u) << "only the five headers";
}

TEST_F(RpTriListTest, MaterialOrder) {
    u32 opaque = material(), clear = material(), textured = material(), r0 = material();
    // Component 3 of the colour is alpha; a value below 255 makes the material translucent.
    RpMaterial::color.set(c, clear, 3, 128);
    u32 ras = SCRATCH + 0x400, tex = texture(ras);
    wr8(c, ras + 35, 0x05);
    call(c, 0, RpMaterialSetTexture, textured, tex);
    // Translucent ones last; among opaque ones the raster index decides first.
    u32 h = generate(build({{{0, 1, 2}, clear, 0, 0, 0, 0},
                            {{3, 4, 5}, textured, 1, 1, 0, 0},
                            {{6, 7, 8}, opaque, 5, 5, 1, 0},
                            {{9, 10, 11}, r0, 9, 9, 0, 9},
                            {{12, 13, 14}, opaque, 5, 5, 1, 0}}));
    ASSERT_NE(h, 0u);
    // Five triangles give four meshes: the two of the opaque material are apart in the input and
    // meet through the sort.
    ASSERT_EQ(H::numMeshes.get(c, h), 4);
    EXPECT_EQ(ME::material.get(c, h + 16), r0);
    EXPECT_EQ(ME::material.get(c, h + 28), opaque);
    EXPECT_EQ(indices(h, 1).size(), 6u);
    EXPECT_EQ(ME::material.get(c, h + 40), clear) << "texture index 0 before 1";
    EXPECT_EQ(ME::material.get(c, h + 52), textured);
    EXPECT_EQ(H::flags.get(c, h), 0u);
    // The indices start right behind the four records: 16 + 4 * 12.
    EXPECT_EQ(ME::indices.get(c, h + 16), h + 16 + 48);
    // Same material: 0 whatever the ordinals.
    u32 b = build({{{0, 1, 2}, opaque, 1, 2, 3, 4}, {{0, 1, 2}, opaque, 4, 3, 2, 1}});
    u32 tris = RpBuildMesh::meshTriangles.get(c, b);
    // The comparison takes pointers to pointers, so the two 20-byte triangle addresses are first
    // stored in scratch memory.
    put_words(SCRATCH, {tris, tris + 20});
    EXPECT_EQ(call<s32>(c, 0, _rpBuildMeshTriangleCompare, SCRATCH, SCRATCH + 4), 0);
}

TEST_F(RpTriListTest, RandomMeshesKeepEveryTriangle) {
    // A fixed seed repeats the same meshes in every run.
    std::mt19937 rng(7);
    u32 mats[3] = {material(), material(), material()};
    for (int round = 0; round < 20; round++) {
        std::vector<Tri> tris;
        // A multiset, because random triangles can repeat and each copy has to survive.
        std::multiset<std::array<u32, 4>> want;
        int n = 1 + (int)(rng() % 40);
        for (int i = 0; i < n; i++) {
            u32 m = mats[rng() % 3];
            // Twelve possible vertices among up to 40 triangles force many shared and repeated
            // corners. The corner order is part of the comparison, so the winding must survive
            // too.
            Tri t{{(u16)(rng() % 12), (u16)(rng() % 12), (u16)(rng() % 12)}, m, (u16)(m & 7)};
            tris.push_back(t);
            want.insert({t.v[0], t.v[1], t.v[2], m});
        }
        u32 h = generate(build(tris));
        ASSERT_NE(h, 0u);
        std::multiset<std::array<u32, 4>> got;
        for (u32 k = 0; k < H::numMeshes.get(c, h); k++) {
            auto v = indices(h, k);
            for (size_t i = 0; i + 2 < v.size(); i += 3) got.insert({v[i], v[i + 1], v[i + 2], ME::material.get(c, h + 16 + 12 * k)});
        }
        EXPECT_EQ(got, want) << round;
        call(c, 0, _rpMeshDestroy, h);
    }
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpTriListTest, AllocationFailures) {
    u32 m = material();
    // Refused sort array, refused header: 0 with nothing left; refused
    // separation buffers: the header in sorted order.
    for (int n = 0; n < 4; n++) {
        size_t before = leaks();
        u32 b = build({{{0, 1, 2}, m}, {{2, 3, 4}, m}});
        // Set after the build mesh exists, so the limit applies to the generator alone: 0 refuses
        // the sort array, 1 the header, 2 and 3 the separation buffers.
        grant = n;
        u32 h = generate(b);
        grant = -1;
        if (n < 2) {
            EXPECT_EQ(h, 0u) << n;
            EXPECT_EQ(error().code, (s32)0x80000013u);
            EXPECT_EQ(leaks(), before) << n;
        } else {
            ASSERT_NE(h, 0u) << n;
            EXPECT_EQ(indices(h, 0), (std::vector<u16>{0, 1, 2, 2, 3, 4})) << n;
            // The header is the one block added; a separation buffer that was granted must be
            // freed when the other is refused.
            EXPECT_EQ(leaks(), before + 1) << n;
        }
    }
}

}  // namespace
