// The strip finders and the default cost: the cost of strips with and
// without four-polygon fans, the tunnel test's end, loop and cost rules,
// applying a path, the passes of the tunnel finder, the greedy finder's
// trials, and what every finder leaves on random meshes.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using P = RpTriStripPolygon;
using E = RpTriStripEdge;
using SM = RpTriStripMesh;
using TR = RpTriStripTunnelPath;

constexpr u32 COST = 0x000F3300;  // stamps as the default cost does, answers from `costs`

class RpTriStripTunnelTest : public StripMeshFixture {
protected:
    u32 params = SCRATCH + 0x200, path = SCRATCH + 0x300;
    std::vector<u32> costs;
    std::vector<std::pair<u32, u32>> cost_calls;  // {end polygon, stamp}
    void SetUp() override {
        StripMeshFixture::SetUp();
        fake(COST, [this](EeCtx* c) {
            cost_calls.push_back({arg(c, 0), arg(c, 1)});
            call(c, 0, RpTriStripDefaultCost, arg(c, 0), arg(c, 1), arg(c, 2));
            size_t k = cost_calls.size() - 1;
            ret(c, k < costs.size() ? costs[k] : 0u);
        }, "cost");
    }
    void set_params(float quality, u32 max_len, u32 cost = addr_of::RpTriStripDefaultCost) {
        st<float>(c, params, quality);
        put_words(params + 4, {max_len, cost, 0});
    }
    // A path record for L edges holding the given polygons and the edges
    // between consecutive ones.
    void set_path(u32 m, const std::vector<u32>& polys, u32 L = 8) {
        u32 d = (u32)polys.size() - 1;
        put_words(path, {d, L, path + 16, path + 16 + 4 * L});
        for (u32 k = 0; k <= d; k++) wr32(c, path + 16 + 4 * L + 4 * k, poly(m, polys[k]));
        for (u32 k = 0; k < d; k++) wr32(c, path + 16 + 4 * k, shared(m, polys[k], polys[k + 1]));
    }
    u32 shared(u32 m, u32 i, u32 j) {
        for (u32 s = 0; s < 3; s++) {
            u32 e = edge(m, i, s);
            if (E::poly1.get(c, e) == poly(m, j) || E::poly2.get(c, e) == poly(m, j)) return e;
        }
        ADD_FAILURE() << "polygons " << i << " and " << j << " share no edge";
        return 0;
    }
    std::vector<u32> flags(u32 m) {
        std::vector<u32> v;
        for (u32 e : listed(m + SM::edgeList, 0)) v.push_back(E::strip.get(c, e));
        return v;
    }
    std::set<u32> ends(u32 m) {
        auto v = listed(m + SM::loneList, 0);
        return {v.begin(), v.end()};
    }
};

TEST_F(RpTriStripTunnelTest, DefaultCost) {
    // A zigzag start, a fan round vertex 0, then a zigzag again.
    const std::vector<std::array<u16, 3>> chain{{7, 8, 1}, {1, 8, 0}, {0, 1, 2}, {0, 2, 3},
                                                {0, 3, 4}, {4, 3, 9}, {4, 9, 10}};
    struct Row {
        u32 length, cost;
    } rows[] = {{1, 40000}, {2, 40000}, {3, 40000}, {4, 40000}, {5, 50001}, {6, 50002}, {7, 50002}};
    for (auto& r : rows) {
        std::vector<std::array<u16, 3>> tris(chain.begin(), chain.begin() + r.length);
        tris.push_back({20, 21, 22});  // not in the strip
        u32 m = strip_mesh(tris);
        for (u32 i = 0; i + 1 < r.length; i++) link(m, i, i + 1);
        EXPECT_EQ(call<u32>(c, 0, RpTriStripDefaultCost, poly(m, 0), 77u, 0u), r.cost) << r.length;
        for (u32 i = 0; i < r.length; i++) EXPECT_EQ(P::testFrame.get(c, poly(m, i)), 77u);
        EXPECT_EQ(P::testFrame.get(c, poly(m, r.length)), 0u);
        // From the other end: the first window ends the count the other way.
        EXPECT_EQ(call<u32>(c, 0, RpTriStripDefaultCost, poly(m, r.length - 1), 78u, 0u), r.cost) << r.length;
    }
    // A fan of five round one vertex: two windows.
    u32 m = strip_mesh({{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 6}});
    for (u32 i = 0; i < 4; i++) link(m, i, i + 1);
    EXPECT_EQ(call<u32>(c, 0, RpTriStripDefaultCost, poly(m, 0), 5u, 0u), 60001u);
}

TEST_F(RpTriStripTunnelTest, TestJoinsEndsUnlessALoopCloses) {
    set_params(1.0f, 8, COST);
    // Two lone polygons: a one-edge path is accepted without costs.
    u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}});
    set_path(m, {0, 1});
    EXPECT_EQ(call<u32>(c, 0, _rpTriStripTunnelTest, path, params), 1u);
    EXPECT_EQ(flags(m), (std::vector<u32>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(cost_calls.empty());
    // A closed fan of four, chained 0-1-2-3: joining 3 to 0 closes a loop.
    m = strip_mesh({{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
    for (u32 i = 0; i < 3; i++) link(m, i, i + 1);
    auto before = flags(m);
    set_path(m, {0, 3});
    EXPECT_EQ(call<u32>(c, 0, _rpTriStripTunnelTest, path, params), 0u);
    EXPECT_EQ(flags(m), before);
    // An odd path ending at a polygon with two strip edges: 0 at once.
    m = strip_mesh({{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}, {1, 6, 3}});
    link(m, 1, 2);
    link(m, 2, 3);
    link(m, 1, 4);  // 1 now has two strip edges
    before = flags(m);
    set_path(m, {0, 1});
    EXPECT_EQ(call<u32>(c, 0, _rpTriStripTunnelTest, path, params), 0u);
    EXPECT_EQ(flags(m), before);
    EXPECT_TRUE(cost_calls.empty());
}

TEST_F(RpTriStripTunnelTest, TestComparesSummedCosts) {
    // A row a b c with b-c a strip; the path a-b-c moves b over to a.
    set_params(1.0f, 8, COST);
    struct Row {
        std::vector<u32> costs;
        u32 accepted;
    } rows[] = {{{1, 1, 1, 2}, 1}, {{2, 1, 1, 2}, 0}, {{5, 5, 1, 1}, 0}};
    for (auto& r : rows) {
        u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}, {2, 3, 4}});
        link(m, 1, 2);
        auto before = flags(m);
        set_path(m, {0, 1, 2});
        costs = r.costs;
        cost_calls.clear();
        u32 stamp = rpTriStripTunnelCostStamp.get(c);
        EXPECT_EQ(call<u32>(c, 0, _rpTriStripTunnelTest, path, params), r.accepted);
        EXPECT_EQ(flags(m), before);
        // After: the strip a-b from its far end, then c; before: a, then b-c.
        ASSERT_EQ(cost_calls.size(), 4u);
        EXPECT_EQ(cost_calls[0], (std::pair<u32, u32>{poly(m, 1), stamp}));
        EXPECT_EQ(cost_calls[1], (std::pair<u32, u32>{poly(m, 2), stamp}));
        EXPECT_EQ(cost_calls[2], (std::pair<u32, u32>{poly(m, 0), stamp + 1}));
        EXPECT_EQ(cost_calls[3], (std::pair<u32, u32>{poly(m, 2), stamp + 1}));
        EXPECT_EQ(rpTriStripTunnelCostStamp.get(c), stamp + 2);
    }
}

TEST_F(RpTriStripTunnelTest, ApplyFlipsAndKeepsTheEndList) {
    u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}, {2, 3, 4}});
    set_path(m, {0, 1});
    call(c, 0, _rpTriStripTunnelApply, m, path);
    EXPECT_EQ(E::strip.get(c, shared(m, 0, 1)), 1u);
    EXPECT_EQ(ends(m), (std::set<u32>{poly(m, 0), poly(m, 1), poly(m, 2)}));
    set_path(m, {2, 1});
    call(c, 0, _rpTriStripTunnelApply, m, path);
    EXPECT_EQ(ends(m), (std::set<u32>{poly(m, 0), poly(m, 2)}));
    // Moving b back to c: a is alone again and b an end.
    set_path(m, {2, 1, 0});
    put_words(path + 16, {shared(m, 2, 1), shared(m, 1, 0)});
    E::strip.set(c, shared(m, 2, 1), 0);  // as the path wants: non-strip, then strip
    rp_tristrip_list_insert(c, m + SM::loneList, poly(m, 1));
    call(c, 0, _rpTriStripTunnelApply, m, path);
    EXPECT_EQ(E::strip.get(c, shared(m, 1, 2)), 1u);
    EXPECT_EQ(E::strip.get(c, shared(m, 0, 1)), 0u);
    EXPECT_EQ(ends(m), (std::set<u32>{poly(m, 0), poly(m, 1), poly(m, 2)}));
    EXPECT_EQ(strip_faults(m), "");
}

TEST_F(RpTriStripTunnelTest, PassesUseLengthsBelowTheLimit) {
    // Every find fails; a negative threshold keeps the passes going.
    std::vector<u32> maxima;
    fake(
        addr_of::_rpTriStripTunnelFind,
        [&](EeCtx* c) {
            u32 mx = TR::maxLength.get(c, arg(c, 0));
            if (maxima.empty() || maxima.back() != mx) maxima.push_back(mx);
            ret(c, 0u);
        },
        "find");
    rpTriStripTunnelThresholdBase.set(c, -0.5f);
    struct Row {
        u32 L;
        std::vector<u32> passes;
    } rows[] = {{0, {}}, {1, {1}}, {2, {1}}, {5, {1, 2, 3, 4}}};
    for (auto& r : rows) {
        u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}});
        set_params(1.0f, r.L);
        maxima.clear();
        size_t before = leaks();
        EXPECT_EQ(call<u32>(c, 0, RpTriStripMeshTunnel, m, params), m);
        EXPECT_EQ(maxima, r.passes) << r.L;
        EXPECT_EQ(leaks(), before);
    }
    // A positive threshold stops after a pass that accepts too little.
    rpTriStripTunnelThresholdBase.set(c, 0.5f);
    u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}});
    set_params(1.0f, 5);
    maxima.clear();
    call(c, 0, RpTriStripMeshTunnel, m, params);
    EXPECT_EQ(maxima, (std::vector<u32>{1}));
}

TEST_F(RpTriStripTunnelTest, TunnelJoinsARow) {
    // A row of six triangles: one-edge paths join it into one strip.
    u32 m = strip_mesh({{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}, {4, 5, 6}, {6, 5, 7}});
    set_params(1.0f, 2);
    call(c, 0, RpTriStripMeshTunnel, m, params);
    EXPECT_EQ(strip_faults(m), "");
    EXPECT_EQ(ends(m).size(), 2u);
    // A fresh mesh with the limit 0 stays as it is.
    u32 m2 = strip_mesh({{0, 1, 2}, {2, 1, 3}});
    set_params(1.0f, 0);
    call(c, 0, RpTriStripMeshTunnel, m2, params);
    EXPECT_EQ(flags(m2), (std::vector<u32>{0, 0, 0, 0, 0}));
}

TEST_F(RpTriStripTunnelTest, QuickTrials) {
    // No shared edges: every polygon stays a strip of its own.
    u32 m = strip_mesh({{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
    auto list = listed(m + SM::loneList, 0);
    EXPECT_EQ(call<u32>(c, 0, RpTriStripMeshQuick, m, 0u), m);
    EXPECT_EQ(listed(m + SM::loneList, 0), list);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(P::testFrame.get(c, poly(m, i)), 0u);
    // A row of five: one strip, with both ends listed.
    m = strip_mesh({{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}, {4, 5, 6}});
    call(c, 0, RpTriStripMeshQuick, m, 0u);
    EXPECT_EQ(strip_faults(m), "");
    EXPECT_EQ(ends(m), (std::set<u32>{poly(m, 0), poly(m, 4)}));
    // s (0 1 2) meets r over 0-1; r branches to a dead end A over 0-3 and
    // to B over 3-1, which goes on to C. Trial 0 turns away from vertex 0
    // and runs s r B C; trial 3 turns away from 1 and runs s r A only.
    m = strip_mesh({{0, 1, 2}, {1, 0, 3}, {3, 0, 5}, {1, 3, 6}, {6, 3, 7}});
    call(c, 0, RpTriStripMeshQuick, m, 0u);
    EXPECT_EQ(strip_faults(m), "");
    EXPECT_EQ(E::strip.get(c, shared(m, 0, 1)), 1u);
    EXPECT_EQ(E::strip.get(c, shared(m, 1, 3)), 1u);
    EXPECT_EQ(E::strip.get(c, shared(m, 3, 4)), 1u);
    EXPECT_EQ(E::strip.get(c, shared(m, 1, 2)), 0u);
    EXPECT_EQ(ends(m), (std::set<u32>{poly(m, 0), poly(m, 2), poly(m, 4)}));
}

TEST_F(RpTriStripTunnelTest, FindersLeaveValidStrips) {
    std::mt19937 rng(141);
    for (int round = 0; round < 12; round++) {
        auto tris = grid(rng, 1 + rng() % 6, 1 + rng() % 5, round % 2 ? 6 : 0);
        if (round == 11) tris.push_back(tris.front());  // a duplicate triangle
        struct Finder {
            u32 fn;
            float quality;
            u32 L;
        } finders[] = {{addr_of::RpTriStripMeshQuick, 0, 0},
                       {addr_of::RpTriStripMeshTunnel, 1.0f, 1},
                       {addr_of::RpTriStripMeshTunnel, 2.0f, 3},
                       {addr_of::RpTriStripMeshTunnel, 3.0f, 8}};
        for (auto& f : finders) {
            u32 m = strip_mesh(tris);
            set_params(f.quality, f.L);
            size_t before = leaks();
            EXPECT_EQ(call<u32>(c, 0, f.fn, m, params), m);
            EXPECT_EQ(leaks(), before);
            EXPECT_EQ(strip_faults(m), "") << "round " << round << " finder " << std::hex << f.fn << " L " << f.L;
            // Quick then tunnel: tunnelling keeps the strips valid too.
            if (f.fn == addr_of::RpTriStripMeshQuick) {
                set_params(2.0f, 6);
                call(c, 0, RpTriStripMeshTunnel, m, params);
                EXPECT_EQ(strip_faults(m), "") << "round " << round << " quick then tunnel";
            }
            call(c, 0, rwFreeFn.get(c), m);
        }
    }
}

}  // namespace
