// The default, preprocess and exhaustive tri-strip methods: the examples,
// and a decoding check on random meshes that every method's strips give back
// the input triangles, each once, with their winding where it is kept.
#include <map>
#include <random>
#include <set>

#include "support/game/main/rw/geometry_fixture.h"

namespace {

using H = RpMeshHeader;
using ME = RpMesh;

// Runs the tri-strip generators on small build meshes and compares the strips with fixed index
// lists or, for random grids, with the input triangles after decoding. Each test fills a build
// mesh, hands it to a generator chosen by address, and reads the returned header and its mesh
// records. The allocation records and the grant limit belong to the fixture and are shared by all
// steps, so a leak count is taken once the build mesh exists and before the generator runs.
class RpTriStripDefaultTest : public GeometryFixture {
protected:
    // Deals the materials out in rotation: with {a, b}, triangle 0 gets a, 1 gets b and 2 gets a
    // again. mats must not be empty, since its size is the divisor.
    u32 build(const std::vector<std::array<u16, 3>>& tris, const std::vector<u32>& mats) {
        u32 b = call<u32>(c, 0, _rpBuildMeshCreate, (u32)tris.size());
        for (u32 i = 0; i < tris.size(); i++)
            call(c, 0, _rpBuildMeshAddTriangle, b, mats[i % mats.size()], tris[i][0], tris[i][1], tris[i][2],
                 (u32)(mats[i % mats.size()] & 0xF), 0, 0, 0);
        return b;
    }
    // Mesh records of 12 bytes follow a 16-byte header, so record 1 sits at h + 28. Indices are 16
    // bits wide, hence the step of 2.
    std::vector<u16> indices(u32 h, u32 k) {
        u32 m = h + 16 + 12 * k;
        std::vector<u16> v;
        for (u32 i = 0; i < ME::numIndices.get(c, m); i++) v.push_back(ld<u16>(c, ME::indices.get(c, m) + 2 * i));
        return v;
    }
    u32 run(u32 method, u32 b) {
        u32 h = call<u32>(c, 0, method, b, 0u);
        return h;
    }
};

TEST_F(RpTriStripDefaultTest, Examples) {
    u32 m = material();
    for (u32 method : {addr_of::RpBuildMeshGenerateDefaultTriStrip, addr_of::RpBuildMeshGeneratePreprocessTriStrip,
                       addr_of::RpBuildMeshGenerateDefaultIgnoreWindingTriStrip,
                       addr_of::RpBuildMeshGeneratePreprocessIgnoreWindingTriStrip}) {
        u32 one = build({{0, 1, 2}}, {m});
        u32 h = run(method, one);
        ASSERT_NE(h, 0u);
        // 16 bytes of header, 12 for one mesh record and three 2-byte indices: 34 with no slack.
        EXPECT_EQ(live[h], 34u);
        EXPECT_EQ(H::flags.get(c, h), 1u);
        EXPECT_EQ(indices(h, 0), (std::vector<u16>{0, 1, 2}));
        // A quad: the second triangle starts, from edge 2.
        u32 quad = build({{0, 1, 2}, {2, 1, 3}}, {m});
        h = run(method, quad);
        ASSERT_NE(h, 0u);
        // Reads as (3 2 1), a rotation of (2 1 3), then (2 1 0) at an odd position, which reversed
        // is (0 1 2).
        EXPECT_EQ(indices(h, 0), (std::vector<u16>{3, 2, 1, 0})) << std::hex << method;
        // Two separate triangles: the second is made first.
        u32 two = build({{0, 1, 2}, {3, 4, 5}}, {m});
        h = run(method, two);
        bool wound = method == addr_of::RpBuildMeshGenerateDefaultTriStrip ||
                     method == addr_of::RpBuildMeshGeneratePreprocessTriStrip;
        // Keeping the winding costs one more 3: it moves (3 4 5) from position 5, where it would
        // be read reversed, to position 6.
        EXPECT_EQ(indices(h, 0), wound ? (std::vector<u16>{0, 1, 2, 2, 3, 3, 3, 4, 5})
                                       : (std::vector<u16>{0, 1, 2, 2, 3, 3, 4, 5}))
            << std::hex << method;
    }
    // Every run above has to leave the shared free list slot empty.
    EXPECT_EQ(rpMeshGlobals::triStripListEntryFreeList.get(c, RW_ENGINE + OFF_MESH), 0u);
    // Two materials: two meshes in the comparison's order.
    u32 a = material(), b = material();
    RpMaterial::color.set(c, a, 3, 100);  // translucent: last
    // The triangle of a goes in first, so input order alone would put a's mesh first.
    u32 h = run(addr_of::RpBuildMeshGenerateDefaultTriStrip, build({{0, 1, 2}, {3, 4, 5}}, {a, b}));
    ASSERT_EQ(H::numMeshes.get(c, h), 2);
    EXPECT_EQ(ME::material.get(c, h + 16), b);
    EXPECT_EQ(ME::material.get(c, h + 28), a);
}

TEST_F(RpTriStripDefaultTest, StripsDecodeToTheInput) {
    // The fixed seed repeats the same grids on every run, so a reported round can be reproduced.
    std::mt19937 rng(11);
    u32 mats[2] = {material(), material()};
    for (int round = 0; round < 12; round++) {
        // A grid of quads with some triangles dropped, two materials.
        std::vector<std::array<u16, 3>> tris;
        std::vector<u32> tm;
        u32 w = 2 + rng() % 5;
        for (u32 y = 0; y < 3; y++)
            for (u32 x = 0; x < w; x++) {
                // Vertices are numbered row by row, w + 1 to a row. With w = 2, the quad at x = 1,
                // y = 1 has p = 4, q = 5, r = 7, s = 8.
                u16 p = (u16)(y * (w + 1) + x), q = (u16)(p + 1), r = (u16)(p + w + 1), s = (u16)(r + 1);
                // The two halves run along their common edge q-r in opposite directions, so both
                // face the same way.
                for (auto t : {std::array<u16, 3>{p, r, q}, std::array<u16, 3>{q, r, s}})
                    if (rng() % 5) {
                        tris.push_back(t);
                        // Materials alternate like a chessboard, so quads that share a side never
                        // share a mesh.
                        tm.push_back(mats[(x + y) % 2]);
                    }
            }
        if (tris.empty()) continue;
        for (u32 method : {addr_of::RpBuildMeshGenerateDefaultTriStrip, addr_of::RpBuildMeshGeneratePreprocessTriStrip,
                           addr_of::RpBuildMeshGenerateDefaultIgnoreWindingTriStrip,
                           addr_of::RpBuildMeshGeneratePreprocessIgnoreWindingTriStrip,
                           addr_of::RpBuildMeshGenerateExhaustiveTriStrip,
                           addr_of::RpBuildMeshGenerateExhaustiveIgnoreWindingTriStrip}) {
            // Filled by hand because build() would rotate the materials by triangle number and
            // lose the pairing with tm.
            u32 bm = call<u32>(c, 0, _rpBuildMeshCreate, (u32)tris.size());
            for (u32 i = 0; i < tris.size(); i++)
                call(c, 0, _rpBuildMeshAddTriangle, bm, tm[i], tris[i][0], tris[i][1], tris[i][2], 0, 0, 0, 0);
            // Taken after the build mesh is filled, so the one extra block allowed below is the
            // header.
            size_t before = leaks();
            u32 h = run(method, bm);
            ASSERT_NE(h, 0u);
            EXPECT_EQ(leaks(), before + 1) << "only the header stays";
            bool keep = method == addr_of::RpBuildMeshGenerateDefaultTriStrip ||
                        method == addr_of::RpBuildMeshGeneratePreprocessTriStrip ||
                        method == addr_of::RpBuildMeshGenerateExhaustiveTriStrip;
            // Decode: triangle j of a strip is (s[j], s[j+1], s[j+2]), odd ones
            // reversed; degenerate ones drop out.
            std::multiset<std::array<u32, 4>> got, want;
            // Gives equal triangles one spelling. With winding, (2 1 3) is rotated to (1 3 2),
            // which keeps its direction; without, it is sorted to (1 2 3). The material is part of
            // the key, so a triangle in the wrong mesh counts as a mismatch.
            auto canon = [&](std::array<u16, 3> t, u32 m, bool wind) {
                if (!wind) std::sort(t.begin(), t.end());
                else {
                    while (t[0] != std::min({t[0], t[1], t[2]})) std::rotate(t.begin(), t.begin() + 1, t.end());
                }
                return std::array<u32, 4>{t[0], t[1], t[2], m};
            };
            for (u32 i = 0; i < tris.size(); i++) want.insert(canon(tris[i], tm[i], keep));
            for (u32 k = 0; k < H::numMeshes.get(c, h); k++) {
                auto s = indices(h, k);
                u32 m = ME::material.get(c, h + 16 + 12 * k);
                // Adding 2 to j, not subtracting it from the unsigned size, keeps strips shorter
                // than 3 from wrapping round.
                for (size_t j = 0; j + 2 < s.size(); j++) {
                    std::array<u16, 3> t{s[j], s[j + 1], s[j + 2]};
                    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
                    if (j & 1) std::swap(t[1], t[2]);
                    got.insert(canon(t, m, keep));
                }
            }
            EXPECT_EQ(got, want) << "round " << round << " method " << std::hex << method;
            call(c, 0, _rpMeshDestroy, h);
            call(c, 0, _rpBuildMeshDestroy, bm);
        }
    }
}

TEST_F(RpTriStripDefaultTest, ExhaustiveExamples) {
    u32 m = material();
    struct Row {
        std::vector<std::array<u16, 3>> tris;
        // Expected strips with winding kept and ignored. They differ just in the last row, where
        // two separate triangles must be joined.
        std::vector<u16> wound, free;
    } rows[] = {
        {{{0, 1, 2}}, {0, 1, 2}, {0, 1, 2}},
        {{{0, 1, 2}, {2, 1, 3}}, {3, 2, 1, 0}, {3, 2, 1, 0}},
        {{{2, 1, 3}, {0, 1, 2}}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, {1, 2, 0, 3, 4}, {1, 2, 0, 3, 4}},
        {{{0, 1, 2}, {3, 4, 5}}, {0, 1, 2, 2, 3, 3, 3, 4, 5}, {0, 1, 2, 2, 3, 3, 4, 5}},
    };
    for (auto& r : rows)
        for (u32 method : {addr_of::RpBuildMeshGenerateExhaustiveTriStrip,
                           addr_of::RpBuildMeshGenerateExhaustiveIgnoreWindingTriStrip}) {
            // Called directly because run() passes 0 as the second argument; here the same strips
            // are expected with 0xDEAD there.
            u32 h = call<u32>(c, 0, method, build(r.tris, {m}), 0xDEADu);
            ASSERT_NE(h, 0u);
            ASSERT_EQ(H::numMeshes.get(c, h), 1);
            EXPECT_EQ(indices(h, 0), method == addr_of::RpBuildMeshGenerateExhaustiveTriStrip ? r.wound : r.free)
                << r.tris.size() << " " << std::hex << method;
        }
}

TEST_F(RpTriStripDefaultTest, FailureAtCallN) {
    u32 m = material();
    // The refusal point moves one allocation later each round, with even n on the preprocess
    // method and odd n on the exhaustive one.
    for (int n = 0; n < 12; n++) {
        u32 bm = build({{0, 1, 2}, {2, 1, 3}, {4, 5, 6}}, {m});
        size_t before = leaks();
        grant = n;
        u32 h =
            run(n & 1 ? addr_of::RpBuildMeshGenerateExhaustiveTriStrip : addr_of::RpBuildMeshGeneratePreprocessTriStrip,
                bm);
        // Lifted before the next round, whose build mesh needs allocations of its own.
        grant = -1;
        if (h == 0) EXPECT_EQ(leaks(), before) << "refusal " << n << ": nothing leaked";
        else call(c, 0, _rpMeshDestroy, h);
        call(c, 0, _rpBuildMeshDestroy, bm);
        // Holds after a refused run as well as a completed one.
        EXPECT_EQ(rpMeshGlobals::triStripListEntryFreeList.get(c, RW_ENGINE + OFF_MESH), 0u);
    }
}

}  // namespace
