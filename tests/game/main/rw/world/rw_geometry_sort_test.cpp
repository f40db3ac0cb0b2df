// The geometry sort by material and the sortedness test, over geometries
// of the fixture's own making.
#include "support/game/main/rw/world/world_fixture.h"

namespace {

using G = RpGeometry;

// Replaces the geometry functions the sort calls with small fakes, so that the results come from
// the sort itself. Lock, unlock and the material list copy just hand back their first argument.
class GeometrySortTest : public WorldFixture {
protected:
    std::vector<u16> remap_seen;
    u32 remap_count = 0;
    void SetUp() override {
        WorldFixture::SetUp();
        fake(addr_of::RpGeometryCreate, [this](EeCtx* c) {
            u32 nv = arg(c, 0), nt = arg(c, 1), flags = arg(c, 2);
            // A count that does not fit 16 bits gets a zero result, which the last test relies on.
            if (nv > 65535) return ret(c, 0u);
            u32 g = make_geometry(nv, 1);
            G::numTriangles.set(c, g, (s32)nt);
            G::flags.set(c, g, flags & 0xFFFF);
            // A triangle takes 8 bytes; the extra 8 keep the request above zero when nt is 0.
            G::triangles.set(c, g, call<u32>(c, 0, libc::malloc, 8 * nt + 8));
            u32 mt = G::morphTarget.get(c, g);
            // Offset 20 of the morph target holds the pointer to the vertex positions, 12 bytes
            // apiece.
            wr32(c, mt + 20, call<u32>(c, 0, libc::malloc, 12 * nv + 12));
            ret(c, g);
        });
        fake(addr_of::RpGeometryLock, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::RpGeometryUnlock, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::RpMorphTargetCalcBoundingSphere, [](EeCtx*) {});
        fake(addr_of::_rpMaterialListCopy, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::_rpGeometryGetTKListFirstRegEntry, [](EeCtx* c) { ret(c, 0u); });
        // Plays the caller's remap callback: argument 2 points to the old u16 indices in new
        // vertex order, argument 3 is their count. Indices add up over several calls, while the
        // count is that of the last one.
        fake(0x000F5900, [this](EeCtx* c) {
            remap_count = arg(c, 3);
            for (u32 i = 0; i < remap_count; i++) remap_seen.push_back(ld<u16>(c, arg(c, 2) + 2 * i));
        });
    }
    u32 source(u32 verts, std::vector<std::vector<u16>> tris) {
        u32 g = make_geometry(verts, 1);
        G::numTriangles.set(c, g, (s32)tris.size());
        u32 t = call<u32>(c, 0, libc::malloc, 8 * (u32)tris.size() + 8);
        // Four u16 per triangle: three vertex indices, then the material at byte 6.
        for (size_t i = 0; i < tris.size(); i++)
            for (u32 k = 0; k < 4; k++) st<u16>(c, t + 8 * (u32)i + 2 * k, tris[i][k]);
        G::triangles.set(c, g, t);
        u32 pos = call<u32>(c, 0, libc::malloc, 12 * verts);
        // x is the vertex's own old index, so a moved vertex can be recognised by its position; y
        // and z are not written.
        for (u32 v = 0; v < verts; v++) st<float>(c, pos + 12 * v, (float)v);
        wr32(c, G::morphTarget.get(c, g) + 20, pos);
        return g;
    }
    std::vector<u16> tri(u32 g, u32 i) {
        u32 t = G::triangles.get(c, g) + 8 * i;
        return {ld<u16>(c, t), ld<u16>(c, t + 2), ld<u16>(c, t + 4), ld<u16>(c, t + 6)};
    }
};

TEST_F(GeometrySortTest, OneTriangle) {
    u32 g = source(10, {{5, 2, 9, 0}});
    u32 n = call<u32>(c, 0, RpGeometrySortByMaterial, g, 0x000F5900u);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(G::numVertices.get(c, n), 3);
    // The old indices 2, 5, 9 become 0, 1, 2, so the corners 5, 2, 9 turn into 1, 0, 2 and keep
    // their winding.
    EXPECT_EQ(tri(n, 0), (std::vector<u16>{1, 0, 2, 0}));
    EXPECT_EQ(remap_seen, (std::vector<u16>{2, 5, 9}));
    EXPECT_EQ(remap_count, 3u);
    u32 pos = rd32(c, G::morphTarget.get(c, n) + 20);
    EXPECT_EQ(ld<float>(c, pos + 12 * 1), 5.0f);
}

TEST_F(GeometrySortTest, TwoMaterialsAndSignedOrder) {
    u32 g = source(4, {{0, 1, 2, 1}, {2, 3, 0, 0}});
    u32 n = call<u32>(c, 0, RpGeometrySortByMaterial, g, 0u);
    ASSERT_NE(n, 0u);
    // Vertices shared by two materials are doubled. Material 0 maps 0, 2, 3 to 0, 1, 2 and
    // material 1 maps 0, 1, 2 to 3, 4, 5, while the triangles stay in their places.
    EXPECT_EQ(G::numVertices.get(c, n), 6);
    EXPECT_EQ(tri(n, 0), (std::vector<u16>{3, 4, 5, 1}));
    EXPECT_EQ(tri(n, 1), (std::vector<u16>{1, 2, 0, 0}));
    u32 answer = SCRATCH;
    // The faked material list copy fills nothing in, so this word is set by hand before the
    // sortedness test.
    wr32(c, n + 36, 2);
    EXPECT_EQ(call<u32>(c, 0, RpGeometryIsCorrectlySorted, n, answer), n);
    EXPECT_EQ(rd32(c, answer), 1u);
    // A material with bit 15 set comes first.
    u32 h = source(3, {{0, 1, 2, 0}, {0, 1, 2, 0x8000}});
    // As a signed 16-bit value 0x8000 is -32768, below 0, so the second triangle gets the first
    // three new vertices.
    u32 m = call<u32>(c, 0, RpGeometrySortByMaterial, h, 0u);
    EXPECT_EQ(tri(m, 1), (std::vector<u16>{0, 1, 2, 0x8000}));
    EXPECT_EQ(tri(m, 0), (std::vector<u16>{3, 4, 5, 0}));
    // Spans 3 + 3 over 5 vertices are not sorted; a native geometry is.
    u32 k = source(5, {{0, 1, 2, 0}, {2, 3, 4, 1}});
    wr32(c, k + 36, 3);
    call(c, 0, RpGeometryIsCorrectlySorted, k, answer);
    EXPECT_EQ(rd32(c, answer), 0u);
    // Triangles and vertices are unchanged, so the flag alone turns the answer to 1.
    G::flags.set(c, k, 0x01000000);
    call(c, 0, RpGeometryIsCorrectlySorted, k, answer);
    EXPECT_EQ(rd32(c, answer), 1u);
}

// More than 65535 new vertices: the geometry creation refuses, nothing is kept.
TEST_F(GeometrySortTest, TooManyVerticesGiveZero) {
    std::vector<std::vector<u16>> tris;
    // 21846 triangles have 65538 corners; the cast wraps the last two, 65536 and 65537, to 0 and
    // 1.
    for (u32 i = 0; i < 21846; i++) tris.push_back({(u16)(3 * i), (u16)(3 * i + 1), (u16)(3 * i + 2), 0});
    u32 g = source(65535, tris);
    // 65535 keys of material 0 and three of material 1.
    st<u16>(c, G::triangles.get(c, g) + 8 * 21845 + 6, 1);
    EXPECT_EQ(call<u32>(c, 0, RpGeometrySortByMaterial, g, 0u), 0u);
    EXPECT_TRUE(live_blocks.empty());
}

}  // namespace
