// The strip-mesh tri-strip method: building the strip mesh, following
// strips, strip starts, the writer's joins and winding, and a decoding
// check on random meshes under every finder.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using P = RpTriStripPolygon;
using E = RpTriStripEdge;
using SM = RpTriStripMesh;
using H = RpMeshHeader;
using ME = RpMesh;

constexpr u32 NO_FINDER = 0x000F3200;  // leaves every polygon a strip of its own

class RpTriStripMeshTest : public StripMeshFixture {
protected:
    u32 settings = SCRATCH + 0x200, tunnel = SCRATCH + 0x220;
    std::vector<u32> finder_meshes;
    void SetUp() override {
        StripMeshFixture::SetUp();
        fake(NO_FINDER, [this](EeCtx* c) {
            finder_meshes.push_back(arg(c, 0));
            ret(c, arg(c, 0));
        }, "finder");
        use(NO_FINDER, 0, true);
    }
    void use(u32 finder, u32 data, bool winding) { put_words(settings, {winding ? 0u : 1u, finder, data}); }
    void tunnel_params(float quality, u32 max_len) {
        st<float>(c, tunnel, quality);
        put_words(tunnel + 4, {max_len, addr_of::RpTriStripDefaultCost, 0});
    }
    u32 generate(u32 bm) { return call<u32>(c, 0, RpBuildMeshGenerateTriStrip, bm, settings); }
    // Writes a strip mesh with the given flags set as one mesh.
    std::vector<u16> write(u32 m, bool winding) {
        u32 mesh = SCRATCH + 0x300, buf = SCRATCH + 0x1000;
        put_words(mesh, {buf, 0xDEAD, 0});
        put_words(settings, {winding ? 0u : 1u, NO_FINDER, 0});
        call(c, 0, _rpTriStripMeshWriteIndices, m, mesh, settings);
        std::vector<u16> v;
        for (u32 i = 0; i < rd32(c, mesh + 4); i++) v.push_back(ld<u16>(c, buf + 2 * i));
        return v;
    }
};

TEST_F(RpTriStripMeshTest, CreateSharesEdgesOfTwoCommonVertices) {
    u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}, {0, 2, 1}, {1, 2, 4}});
    ASSERT_NE(m, 0u);
    EXPECT_EQ(SM::numPolygons.get(c, m), 4u);
    // Working tables for the largest index 4, the mesh block for 4 polygons.
    ASSERT_GE(alloc_log.size(), 3u);
    EXPECT_EQ(alloc_log[0], (std::pair<u32, u32>{12 * 4, 0x10502}));
    EXPECT_EQ(alloc_log[1], (std::pair<u32, u32>{36 * 4, 0x10502}));
    EXPECT_EQ(alloc_log[2], (std::pair<u32, u32>{44 + 148 * 4, 0x30502}));
    EXPECT_EQ(leaks(), 1u) << "the working tables are freed";
    // The edge 1-2: the first two triangles share it; the back face (0 2 1)
    // shares all three vertices with the first and gets edges of its own;
    // the fourth meets a free 1-2 edge of the back face, which shares two.
    u32 e = edge(m, 0, 1);
    EXPECT_EQ(E::vert1.get(c, e), 1);
    EXPECT_EQ(E::vert2.get(c, e), 2);
    EXPECT_EQ(E::poly1.get(c, e), poly(m, 0));
    EXPECT_EQ(E::poly2.get(c, e), poly(m, 1));
    EXPECT_EQ(edge(m, 1, 0), e);
    for (u32 s = 0; s < 3; s++)
        for (u32 t = 0; t < 3; t++) EXPECT_NE(edge(m, 2, s), edge(m, 0, t));
    EXPECT_EQ(edge(m, 3, 0), edge(m, 2, 1));
    EXPECT_EQ(E::poly2.get(c, edge(m, 2, 1)), poly(m, 3));
    // Lists: reverse input order; strip-end list holds every polygon.
    std::vector<u32> rev{poly(m, 3), poly(m, 2), poly(m, 1), poly(m, 0)};
    EXPECT_EQ(listed(m + SM::loneList, 0), rev);
    EXPECT_EQ(listed(m + SM::polygonList, 8), rev);
    EXPECT_EQ(listed(m + SM::edgeList, 0).size(), 10u);
    EXPECT_TRUE(listed(m + SM::unusedList1, 0).empty());
    EXPECT_EQ(P::testFrame.get(c, poly(m, 0)), 0u);
    EXPECT_EQ(P::numSides.get(c, poly(m, 0)), 3u);
    call(c, 0, rwFreeFn.get(c), m);
    // A refused allocation at any step makes nothing.
    for (int n = 0; n < 3; n++) {
        grant = n;
        EXPECT_EQ(call<u32>(c, 0, _rpTriStripMeshCreate, triangles({{0, 1, 2}}), 1u), 0u);
        grant = -1;
        EXPECT_EQ(leaks(), 0u);
    }
}

TEST_F(RpTriStripMeshTest, FollowAndStripStart) {
    // A fan round vertex 0: (0 1 2) (0 2 3) (0 3 4), chained 0-1-2.
    u32 m = strip_mesh({{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
    u32 a = poly(m, 0), b = poly(m, 1), d = poly(m, 2);
    EXPECT_EQ(call<u32>(c, 0, RpTriStripPolygonFollowStrip, a, 0u), 0u) << "no strip edges yet";
    link(m, 0, 1);  // a-b over 0-2
    link(m, 1, 2);  // b-d over 0-3
    EXPECT_EQ(call<u32>(c, 0, RpTriStripPolygonFollowStrip, a, 0u), b);
    EXPECT_EQ(call<u32>(c, 0, RpTriStripPolygonFollowStrip, b, a), d);
    EXPECT_EQ(call<u32>(c, 0, RpTriStripPolygonFollowStrip, b, 0u), a) << "the first strip edge from inside";
    EXPECT_EQ(call<u32>(c, 0, RpTriStripPolygonFollowStrip, d, b), 0u);
    u32 out = SCRATCH + 0x400;
    auto start = [&](u32 s) {
        call(c, 0, _rpTriStripPolygonGetStripStart, s, out, out + 4, out + 8, out + 12, out + 14, out + 16);
        return std::vector<u32>{rd32(c, out), rd32(c, out + 4), rd32(c, out + 8), ld<u16>(c, out + 12),
                                ld<u16>(c, out + 14), ld<u16>(c, out + 16)};
    };
    // i2 is on both next polygons (0), i1 the other vertex shared with b.
    EXPECT_EQ(start(a), (std::vector<u32>{a, b, d, 1, 2, 0}));
    EXPECT_EQ(start(d), (std::vector<u32>{d, b, a, 4, 3, 0}));
    u32 lone = strip_mesh({{5, 6, 7}});
    EXPECT_EQ(start(poly(lone, 0)), (std::vector<u32>{poly(lone, 0), 0, 0, 5, 6, 7}));
    // The writer starts at the first listed end whose winding fits: d
    // (4 3 0) would be read reversed at position 0, a (1 2 0) is not.
    EXPECT_EQ(write(m, true), (std::vector<u16>{1, 2, 0, 3, 4}));
    EXPECT_TRUE(listed(m + SM::loneList, 0).empty()) << "the writer empties the strip-end list";
}

TEST_F(RpTriStripMeshTest, Examples) {
    u32 m = material();
    for (bool wind : {true, false}) {
        use(NO_FINDER, 0, wind);
        u32 h = generate(build({{4, 5, 6}}, {m}));
        ASSERT_NE(h, 0u);
        EXPECT_EQ(mesh_indices(h, 0), (std::vector<u16>{4, 5, 6}));
        EXPECT_EQ(H::flags.get(c, h), 1u);
        EXPECT_EQ(H::serialNum.get(c, h), 0);
        EXPECT_EQ(live[h], 16u + 12u + 6u) << "shrunk to the bytes used";
        // Two unconnected triangles: the later one in the list's order first.
        h = generate(build({{0, 1, 2}, {3, 4, 5}}, {m}));
        EXPECT_EQ(mesh_indices(h, 0), wind ? (std::vector<u16>{3, 4, 5, 5, 0, 0, 0, 1, 2})
                                           : (std::vector<u16>{3, 4, 5, 5, 0, 0, 1, 2}));
        EXPECT_EQ(H::totalIndicesInMesh.get(c, h), wind ? 9u : 8u);
    }
    // Degenerate triangles are dropped before sizing the header.
    use(NO_FINDER, 0, true);
    alloc_log.clear();
    u32 h = generate(build({{0, 1, 2}, {1, 1, 2}, {3, 4, 5}, {6, 7, 6}, {8, 9, 10}}, {m}));
    ASSERT_NE(h, 0u);
    bool sized = false;
    for (auto& a : alloc_log) sized |= a == std::pair<u32, u32>{16 + 12 + 12 * 3, 0x30502};
    EXPECT_TRUE(sized);
    EXPECT_EQ(finder_meshes.size(), 4u + 1u) << "one finder call per run";
    // Only degenerate triangles: the shared empty header.
    size_t before = leaks();
    EXPECT_EQ(generate(build({{1, 1, 2}, {3, 4, 3}}, {m})), rpMeshEmptyHeader);
    EXPECT_EQ(leaks(), before + 1) << "only the build mesh stays";
    // Two materials: the comparison's order, the total the sum of both.
    u32 a = material(), b = material();
    RpMaterial::color.set(c, a, 3, 100);  // translucent: last
    h = generate(build({{0, 1, 2}, {3, 4, 5}, {0, 2, 6}}, {a, b}));
    ASSERT_EQ(H::numMeshes.get(c, h), 2);
    EXPECT_EQ(ME::material.get(c, h + 16), b);
    EXPECT_EQ(ME::material.get(c, h + 28), a);
    EXPECT_EQ(ME::indices.get(c, h + 16), h + 40);
    EXPECT_EQ(ME::indices.get(c, h + 28), h + 40 + 2 * ME::numIndices.get(c, h + 16));
    EXPECT_EQ(H::totalIndicesInMesh.get(c, h), ME::numIndices.get(c, h + 16) + ME::numIndices.get(c, h + 28));
}

TEST_F(RpTriStripMeshTest, StripsDecodeToTheInput) {
    std::mt19937 rng(36);
    u32 mats[2] = {material(), material()};
    tunnel_params(2.0f, 6);
    for (int round = 0; round < 10; round++) {
        auto tris = grid(rng, 1 + rng() % 6, 1 + rng() % 4, round % 3 ? 5 : 0);
        if (round == 9) tris.push_back({3, 3, 4});
        if (tris.empty()) continue;
        std::vector<u32> tm;
        for (size_t i = 0; i < tris.size(); i++) tm.push_back(mats[rng() % 5 == 0]);
        u32 lone[2] = {0, 0};
        for (u32 finder : {NO_FINDER, addr_of::RpTriStripMeshQuick, addr_of::RpTriStripMeshTunnel})
            for (bool wind : {true, false}) {
                use(finder, finder == addr_of::RpTriStripMeshTunnel ? tunnel : 0, wind);
                u32 bm = build(tris, tm);
                size_t before = leaks();
                u32 h = generate(bm);
                ASSERT_NE(h, 0u);
                EXPECT_EQ(leaks(), before + 1) << "only the header stays";
                EXPECT_EQ(decode_faults(h, tris, tm, wind), "")
                    << "round " << round << " finder " << std::hex << finder << " winding " << wind;
                // Each kept triangle has room for six indices.
                EXPECT_LE(H::totalIndicesInMesh.get(c, h), 6 * tris.size());
                // A finder's strips are never longer than lone triangles.
                if (finder == NO_FINDER) lone[wind] = H::totalIndicesInMesh.get(c, h);
                else EXPECT_LE(H::totalIndicesInMesh.get(c, h), lone[wind]);
                call(c, 0, _rpMeshDestroy, h);
                call(c, 0, _rpBuildMeshDestroy, bm);
            }
    }
}

TEST_F(RpTriStripMeshTest, FailureAtCallN) {
    u32 m = material(), m2 = material();
    tunnel_params(1.0f, 4);
    use(addr_of::RpTriStripMeshTunnel, tunnel, true);
    for (int n = 0; n < 16; n++) {
        u32 bm = build({{0, 1, 2}, {2, 1, 3}, {4, 5, 6}}, {m, m2});
        size_t before = leaks();
        grant = n;
        u32 h = generate(bm);
        grant = -1;
        if (h == 0) EXPECT_EQ(leaks(), before) << "refusal " << n << ": nothing leaked";
        else {
            EXPECT_EQ(leaks(), before + 1);
            EXPECT_EQ(decode_faults(h, {{0, 1, 2}, {2, 1, 3}, {4, 5, 6}}, {m, m2}, true), "") << "refusal " << n;
            call(c, 0, _rpMeshDestroy, h);
        }
        call(c, 0, _rpBuildMeshDestroy, bm);
    }
}

}  // namespace

namespace {

// A finder that closes a chain and leaves its polygons listed as ends: the
// writer stops once every polygon's room is used instead of walking round
// the chain for ever past the header block.
TEST_F(RpTriStripMeshTest, AClosedChainStaysInsideItsRoom) {
    u32 m = strip_mesh({{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
    for (u32 i = 0; i < 4; i++) E::strip.set(c, edge(m, i, 2), 1);
    auto v = write(m, true);
    EXPECT_GE(v.size(), 3u);
    EXPECT_LE(v.size(), 6u * 4);
}

}  // namespace
