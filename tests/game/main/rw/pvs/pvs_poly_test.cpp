// Polygon records and vertex chains: areas, keys and run ordering,
// tidying, splitting and clipping, merging and the ingestion of sectors.
#include <algorithm>
#include <cmath>
#include <random>

#include "support/game/main/rw/collision_fixture.h"

namespace {

using P = _rpPVSPoly;
using R = _rpPVSPolyRecord;
using X = RpPVSSectorExt;

// Checks the guest's polygon code on shapes small enough to work out by hand, or against a simple
// model computed on the host. A polygon is a linked chain of vertices, and a record of 88 bytes
// points to its chain and carries plane, centre, radius, flag and sector. chain() and record()
// build both through the guest's own append functions, and points() reads a chain back for
// comparison. The helpers share fixed scratch addresses: each chain() call overwrites HEAD and
// TAIL, and record() also overwrites TMPL, so a test that needs those words must use them before
// building the next shape.
class PvsPolyTest : public CollisionFixture {
protected:
    // Fixed guest addresses used as scratch memory. The template and the two output records lie
    // 0x100 apart, enough for 88 bytes each; HEAD and TAIL are single words, and WORDS has room
    // for the five words the clip test uses.
    static constexpr u32 HEAD = 0x00B00000, TAIL = 0x00B00004, TMPL = 0x00B00100, OUT_A = 0x00B00200,
                         OUT_B = 0x00B00300, PT = 0x00B00400, WORDS = 0x00B00500;
    u32 chain(const std::vector<V3>& pts) {
        st<u32>(c, HEAD, 0), st<u32>(c, TAIL, 0);
        for (const V3& p : pts) {
            put_v3(PT, p);
            call(c, 0, _rpPVSaddendIIp, TAIL, PT);
            // The append moves TAIL to the new node, so the head is picked up once, after the
            // first point. With no points HEAD stays 0, which is the empty chain.
            if (!ld<u32>(c, HEAD)) st<u32>(c, HEAD, ld<u32>(c, TAIL));
        }
        return ld<u32>(c, HEAD);
    }
    std::vector<V3> points(u32 first) {
        std::vector<V3> o;
        for (u32 v = first; v; v = P::next.get(c, v)) o.push_back(v3(v));
        return o;
    }
    float area(const std::vector<V3>& pts) { return call<float>(c, 0, _rpPVSPolyArea, chain(pts)); }
    // A record of a chain in the plane of its first three vertices, as the
    // ingestion makes it (the real callback does the geometry; here a
    // template filled by hand).
    u32 record(const std::vector<V3>& pts, s32 flag = 0, u32 sector = 0) {
        // Clears the previous record's values, link and source among them, since the append copies
        // the template.
        for (u32 i = 0; i < 88; i += 4) st<u32>(c, TMPL + i, 0);
        u32 ch = chain(pts);
        R::owner.set(c, TMPL, 1);
        R::chain.set(c, TMPL, ch);
        V3 a = pts[0], b = pts[1], d = pts[2];
        V3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2{d[0] - b[0], d[1] - b[1], d[2] - b[2]};
        // The cross product of the first two edges, not scaled to length 1. A counterclockwise
        // triangle in the xy plane gets a normal along +z. The first three vertices must not lie
        // on one line, or the length is 0 and the division below gives infinity.
        V3 n{e1[1] * e2[2] - e2[1] * e1[2], e2[0] * e1[2] - e2[2] * e1[0], e1[0] * e2[1] - e1[1] * e2[0]};
        put_v3(R::normal.at(TMPL), n);
        R::d.set(c, TMPL, -(n[0] * a[0] + n[1] * a[1] + n[2] * a[2]));
        // The normal is left unscaled, so a true distance is (n * p + d) * recip.
        R::recip.set(c, TMPL, 1.0f / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
        V3 ctr{0, 0, 0};
        for (auto& p : pts)
            for (int i = 0; i < 3; i++) ctr[i] += p[i] / (float)pts.size();
        put_v3(R::centre.at(TMPL), ctr);
        float rad = 0;
        for (auto& p : pts) rad = std::max(rad, std::hypot(p[0] - ctr[0], p[1] - ctr[1], p[2] - ctr[2]));
        R::radius.set(c, TMPL, rad);
        R::nonOccluding.set(c, TMPL, flag);
        R::sector.set(c, TMPL, sector);
        // TAIL still points at the last vertex of the chain just built; without this reset the new
        // record would be appended to a vertex node.
        st<u32>(c, TAIL, 0);
        call(c, 0, _rpPVSaddendII, TAIL, TMPL);
        u32 r = ld<u32>(c, TAIL);
        // An uncut record names itself as its source. That can only be filled in here, once the
        // append has given the record an address.
        R::source.set(c, r, r);
        return r;
    }
    // Area from x and y only, so it fits polygons of constant z. The absolute value makes the
    // winding irrelevant, and an empty list gives 0.
    static double shoelace(const std::vector<V3>& p) {
        double s = 0;
        for (size_t i = 0; i < p.size(); i++) {
            const V3 &a = p[i], &b = p[(i + 1) % p.size()];
            s += (double)a[0] * b[1] - (double)b[0] * a[1];
        }
        return std::fabs(s) / 2;
    }
    // Points on a circle of radius 2 taken in order of angle form a convex polygon, wound
    // counterclockwise.
    static std::vector<V3> convex(std::mt19937& g, int n, float z = 0) {
        std::uniform_real_distribution<float> u(0.0f, 6.2831853f);
        std::vector<float> ang(n);
        for (auto& a : ang) a = u(g);
        std::sort(ang.begin(), ang.end());
        std::vector<V3> p;
        for (float a : ang) p.push_back({std::cos(a) * 2, std::sin(a) * 2, z});
        return p;
    }
};

TEST_F(PvsPolyTest, Areas) {
    EXPECT_NEAR(area({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 0.5f, 1e-6);
    EXPECT_NEAR(area({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1.0f, 1e-6);
    EXPECT_EQ(area({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 0.0f);
    // Two vertices enclose nothing: the result is 0, not an error.
    EXPECT_EQ(area({{0, 0, 0}, {1, 0, 0}}), 0.0f);
    std::mt19937 g(3);
    for (int k = 0; k < 30; k++) {
        // Sizes run from 3 to 10 vertices. The height of 1.5 checks that distance from the origin
        // does not leak into the area.
        auto p = convex(g, 3 + k % 8, 1.5f);
        double want = shoelace(p);
        EXPECT_NEAR(area(p), want, 1e-4 * (1 + want)) << k;
    }
}

TEST_F(PvsPolyTest, RecordsAndLists) {
    u32 r = record({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(bytes(r, 8), bytes(TMPL, 8));
    // The word at offset 8 is left out of the comparison: it is source, which record() has pointed
    // at the record itself while the template still holds 0.
    EXPECT_EQ(bytes(r + 12, 76), bytes(TMPL + 12, 76));
    EXPECT_EQ(R::link.get(c, r), 0u);
    // A second append links and advances.
    st<u32>(c, TAIL, r);
    call(c, 0, _rpPVSaddendII, TAIL, TMPL);
    u32 r2 = ld<u32>(c, TAIL);
    EXPECT_EQ(R::link.get(c, r), r2);
    // Destroying the list leaves the chains.
    u32 ch = R::chain.get(c, r);
    st<u32>(c, HEAD, r);
    // Both records were copied from one template and share a single chain, so freeing chains along
    // with the list would release it twice.
    call(c, 0, _rpPVSDestroyPolyList, HEAD);
    EXPECT_EQ(ld<u32>(c, HEAD), 0u);
    EXPECT_FALSE(live.count(r) || live.count(r2));
    EXPECT_TRUE(live.count(ch));
    st<u32>(c, HEAD, ch);
    call(c, 0, _rpPVSDestroyPoly, HEAD);
    EXPECT_FALSE(live.count(ch));
    call(c, 0, _rpPVSDestroyPoly, HEAD);  // empty: nothing
    EXPECT_EQ(call<s32>(c, 0, _rpPVSLinkCardinality, 0u), 0);
}

// Keys by sector distance, then the run ordering against a stable sort.
TEST_F(PvsPolyTest, KeysAndRunOrdering) {
    u32 sa = sector_box({1, 1, 1}, {0, 0, 0}), sb = sector_box({3, 1, 1}, {2, 0, 0});
    for (u32 s : {sa, sb}) {
        call(c, 0, _rpPVSSectorExtConstructor, s, SECTOR_PVS, 104);
        // No world is built here to hand out boxes, so the sector's own 24-byte box is copied into
        // its extension for the key calculation to read.
        for (u32 i = 0; i < 24; i += 4) st<u32>(c, s + SECTOR_PVS + 52 + i, ld<u32>(c, s + 72 + i));
    }
    X::index.set(c, sa + SECTOR_PVS, 0), X::index.set(c, sb + SECTOR_PVS, 1);
    PG::viewSector.set(c, sa + SECTOR_PVS);
    std::mt19937 g(9);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<u32> recs;
    for (int i = 0; i < 12; i++) {
        // Records 0 to 4 belong to sa and 5 to 11 to sb. Each sector's records must be neighbours
        // in the list, because the sort works on runs.
        u32 s = i < 5 ? sa : sb;
        float x = (s == sa ? 0.0f : 2.0f) + u(g);
        recs.push_back(record({{x, 0, 0}, {x, 1, 0}, {x, 0, 1}}, 0, s));
        R::sectorIndex.set(c, recs.back(), s == sa ? 0 : 1);
        R::centre.set(c, recs.back(), 0, i % 3 == 0 ? 0.5f : x);  // some equal keys
    }
    for (size_t i = 0; i + 1 < recs.size(); i++) R::link.set(c, recs[i], recs[i + 1]);
    st<u32>(c, HEAD, recs[0]);
    V3 p{1.5f, 0.5f, 0.5f};
    put_v3(PT, p);
    call(c, 0, _rpPVSPolyListSetKeys, HEAD, PT);
    // Record 0 is in the view sector and gets -1, ahead of the others. Its distance alone would
    // not do that, since sa's nearest corner is 0.75 away too.
    EXPECT_NEAR(R::key.get(c, recs[0]), -1.0f, 1e-6);
    // The key is a squared distance: 0.5 * 0.5 on each of the three axes adds up to 0.75.
    EXPECT_NEAR(R::key.get(c, recs[7]), 0.75f, 1e-6);  // the nearest corner of sb, (2, 0 or 1, 0 or 1)
    // A run has no stored length; the sort finds its end through the sector's runLast, so this
    // must name the last record before the call.
    X::runLast.set(c, sa + SECTOR_PVS, recs[4]), X::runLast.set(c, sb + SECTOR_PVS, recs[11]);
    std::vector<std::pair<float, u32>> want;
    for (u32 r : recs) want.push_back({R::key.get(c, r), r});
    // The model sorts the two runs separately and never moves a record across the border at 5.
    // Stability matters because equal keys must keep their list order.
    std::stable_sort(want.begin(), want.begin() + 5, [](auto& a, auto& b) { return a.first < b.first; });
    std::stable_sort(want.begin() + 5, want.end(), [](auto& a, auto& b) { return a.first < b.first; });
    call(c, 0, _rpPVSPolyListSortSectorRuns, HEAD);
    std::vector<u32> got;
    for (u32 r = ld<u32>(c, HEAD); r; r = R::link.get(c, r)) got.push_back(r);
    std::vector<u32> w2;
    for (auto& k : want) w2.push_back(k.second);
    EXPECT_EQ(got, w2);
}

TEST_F(PvsPolyTest, Tidying) {
    struct Case { const char* what; std::vector<V3> in; std::vector<V3> out; };
    const Case cases[] = {
        {"triangle unchanged", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"second repeats first", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {}},
        {"third repeats first", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {}},
        {"straight-on vertex", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}},
        {"straight-on first node", {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 0}}, {{2, 0, 0}, {2, 1, 0}, {0, 0, 0}}},
        {"three collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}},
        {"single vertex", {{0, 0, 0}}, {}},
        {"empty", {}, {}},
    };
    for (const Case& k : cases) {
        size_t before = live.size();
        u32 first = chain(k.in);
        // Remembered before the call, since the first node may be freed by it.
        u32 second = first ? P::next.get(c, first) : 0;
        call(c, 0, _rpPVSPolySimplify, HEAD);
        EXPECT_EQ(points(ld<u32>(c, HEAD)), k.out) << k.what;
        // When fewer than three useful corners remain, the whole chain is freed and not just
        // unlinked from HEAD.
        if (k.out.empty()) EXPECT_EQ(live.size(), before) << k.what;
        if (std::string(k.what) == "triangle unchanged") EXPECT_EQ(ld<u32>(c, HEAD), first);
        // Dropping the first node moves the head to its successor, so a caller has to read HEAD
        // again after tidying.
        if (std::string(k.what) == "straight-on first node") EXPECT_EQ(ld<u32>(c, HEAD), second);
        // Frees the survivors through a copy of the head, which keeps them out of the next case's
        // live count.
        st<u32>(c, WORDS, ld<u32>(c, HEAD));
        call(c, 0, _rpPVSDestroyPoly, WORDS);
    }
    // The area threshold: below is destroyed, equal stays.
    float a = area({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    for (float thr : {a, std::nextafter(a, 1.0f)}) {
        // The guest's area threshold lives at this address. The second value is the next float
        // above the area, the smallest step that makes the polygon too small.
        st<float>(c, 0x3C8B04, thr);
        chain({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        call(c, 0, _rpPVSPolySimplify, HEAD);
        EXPECT_EQ(ld<u32>(c, HEAD) != 0, thr == a);
    }
}

// Splits against a double Sutherland-Hodgman model: the pieces cover the
// polygon and lie on their sides.
TEST_F(PvsPolyTest, SplitsAgainstAModel) {
    std::mt19937 g(17);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int k = 0; k < 40; k++) {
        auto poly = convex(g, 3 + k % 6);
        u32 r = record(poly);
        float nx = u(g), ny = u(g), d = u(g) * 0.5f;
        for (u32 v = R::chain.get(c, r); v; v = P::next.get(c, v)) {
            float dist = nx * P::pos.get(c, v, 0) + ny * P::pos.get(c, v, 1) + d;
            // The split does not work out distances itself; it reads dist and side from each
            // vertex, so both must be set beforehand.
            P::dist.set(c, v, dist);
            // A vertex within 1e-4 of the line counts as lying on it and goes to both pieces.
            P::side.set(c, v, dist < -1e-4f ? -1 : dist > 1e-4f ? 1 : 0);
        }
        // A side with fewer than three vertices leaves its output record untouched, so without
        // clearing, the chain of an earlier round would be read as a piece.
        for (u32 i = 0; i < 88; i += 4) st<u32>(c, OUT_A + i, 0), st<u32>(c, OUT_B + i, 0);
        EXPECT_EQ(call<s32>(c, 0, _rpPVSPolySplit, r, 0u, OUT_A, OUT_B), 3);
        double total = 0;
        for (u32 out : {OUT_A, OUT_B}) {
            u32 ch = R::chain.get(c, out);
            // The random line can miss the polygon. One output then stays empty and the other
            // holds the whole shape; the return value is 3 even so.
            if (!ch) continue;
            auto pts = points(ch);
            total += shoelace(pts);
            for (auto& p : pts) {
                float dist = nx * p[0] + ny * p[1] + d;
                // OUT_A takes the negative side and OUT_B the positive one. The tolerance is wider
                // than the 1e-4 band because vertices inside that band are shared.
                if (out == OUT_A) EXPECT_LE(dist, 1e-3f) << k;
                else EXPECT_GE(dist, -1e-3f) << k;
            }
            EXPECT_EQ(R::owner.get(c, out), 0);
            // A piece keeps a pointer to the record it was cut from.
            EXPECT_EQ(R::source.get(c, out), r);
        }
        EXPECT_NEAR(total, shoelace(poly), 1e-3) << k;
    }
    // A square cut through two opposite corners: two triangles holding both
    // corners; through two opposite edges: two quadrilaterals.
    auto cut = [&](std::vector<V3> sq, std::vector<s32> sides) {
        u32 r = record(sq);
        u32 v = R::chain.get(c, r);
        // Needs one side value per vertex. Using the side as the distance puts each crossing at
        // the middle of its edge, as -1 and 1 are equally far from 0.
        for (s32 s : sides) P::side.set(c, v, s), P::dist.set(c, v, (float)s), v = P::next.get(c, v);
        for (u32 i = 0; i < 88; i += 4) st<u32>(c, OUT_A + i, 0), st<u32>(c, OUT_B + i, 0);
        call(c, 0, _rpPVSPolySplit, r, 0u, OUT_A, OUT_B);
        return std::make_pair(points(R::chain.get(c, OUT_A)), points(R::chain.get(c, OUT_B)));
    };
    std::vector<V3> sq{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The corners with side 0 land in both pieces, so each piece has three vertices and no new
    // point is computed.
    auto [b1, f1] = cut(sq, {0, 1, 0, -1});
    EXPECT_EQ(b1, (std::vector<V3>{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(f1, (std::vector<V3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    // The edges from vertex 0 to 1 and from 2 to 3 are cut at (0.5, 0) and (0.5, 1). Each piece
    // has two old corners and these two points.
    auto [b2, f2] = cut(sq, {-1, 1, 1, -1});
    EXPECT_EQ(b2.size(), 4u);
    EXPECT_EQ(f2.size(), 4u);
    // A side of fewer than three vertices leaves its record and frees the
    // chain it began.
    size_t before = live.size();
    // Only vertex 0 would fall on the negative side, and a single point is no polygon.
    auto [b3, f3] = cut({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 1});
    EXPECT_TRUE(b3.empty());
    EXPECT_EQ(f3.size(), 3u);
    EXPECT_EQ(live.size(), before + 3 + 1 + 3);  // the record and its chain, the front piece's chain
}

// The clip against an occluder's edge planes: the square occluder [0,1]^2
// seen along -z with planes facing outwards.
TEST_F(PvsPolyTest, ClipSortsPiecesIntoHiddenAndVisible) {
    // The occluder's planes hang on its vertices, one for each edge starting there, so the table
    // below has to follow the order of these corners.
    u32 O = record({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Edge planes: x >= 0 side inward... planes with normals out of the square.
    const float planes[4][4] = {{0, -1, 0, 0}, {1, 0, 0, -1}, {0, 1, 0, -1}, {-1, 0, 0, 0}};
    u32 v = R::chain.get(c, O);
    for (auto& pl : planes) {
        put_v3(P::edgeNormal.at(v), {pl[0], pl[1], pl[2]});
        P::edgeConst.set(c, v, pl[3]);
        // The normals have length 1, so no scaling is needed. A point inside the square is
        // negative for all four planes: (0.5, 0.5) gives -0.5 each time.
        P::edgeRecip.set(c, v, 1.0f);
        v = P::next.get(c, v);
    }
    auto clip = [&](std::vector<V3> poly) {
        u32 C = record(poly);
        R::owner.set(c, C, 1);
        st<u32>(c, WORDS, C);
        // The words at +4 and +12 are read back as list heads, so they must start at 0 for an
        // empty result to show as an empty list.
        for (u32 i = 4; i < 20; i += 4) st<u32>(c, WORDS + i, 0);
        call(c, 0, _rpPVSOccluderClip, WORDS, O, WORDS + 4, WORDS + 8, WORDS + 12, WORDS + 16, 0);
        std::vector<std::vector<V3>> hidden, visible;
        for (u32 r = ld<u32>(c, WORDS + 4); r; r = R::link.get(c, r)) hidden.push_back(points(R::chain.get(c, r)));
        for (u32 r = ld<u32>(c, WORDS + 12); r; r = R::link.get(c, r)) visible.push_back(points(R::chain.get(c, r)));
        // The first word still names C if the polygon went to one list uncut; a cut replaces it.
        return std::make_tuple(ld<u32>(c, WORDS) == C, hidden, visible);
    };
    {
        // Lies wholly beyond the first plane, y = 0, so it is visible in one piece.
        auto [kept, h, vis] = clip({{0.2f, -2, 0}, {0.8f, -2, 0}, {0.5f, -1, 0}});
        EXPECT_TRUE(kept);
        EXPECT_TRUE(h.empty());
        EXPECT_EQ(vis.size(), 1u);
    }
    {
        // Inside all four planes, so it is hidden whole.
        auto [kept, h, vis] = clip({{0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.5f, 0.8f, 0}});
        EXPECT_TRUE(kept);
        EXPECT_EQ(h.size(), 1u);
        EXPECT_TRUE(vis.empty());
    }
    {
        // Crossing the second plane (x = 1) only.
        auto [kept, h, vis] = clip({{0.5f, 0.2f, 0}, {1.5f, 0.2f, 0}, {0.5f, 0.8f, 0}});
        EXPECT_FALSE(kept);
        ASSERT_EQ(vis.size(), 1u);
        ASSERT_EQ(h.size(), 1u);
        for (auto& p : vis[0]) EXPECT_GE(p[0], 1.0f - 1e-5f);
        for (auto& p : h[0]) EXPECT_LE(p[0], 1.0f + 1e-5f);
        // The triangle's area is 0.5 * 1 * 0.6 = 0.3. The cut at x = 1 meets the sloping edge at y
        // = 0.5, which leaves 0.075 visible and 0.225 hidden.
        EXPECT_NEAR(shoelace(vis[0]) + shoelace(h[0]), 0.3, 1e-5);
    }
}

TEST_F(PvsPolyTest, Merging) {
    // Returns the merge result with A's corners, since a successful merge leaves the union in A. A
    // refusal must change neither record's chain head and leave the number of live allocations as
    // it was.
    auto try_merge = [&](std::vector<V3> a, std::vector<V3> b, s32 fa = 0, s32 fb = 0) {
        u32 A = record(a, fa), B = record(b, fb);
        u32 ca = R::chain.get(c, A), cb = R::chain.get(c, B);
        size_t before = live.size();
        s32 r = call<s32>(c, 0, _rpPVSPolyMerge, A, B);
        if (!r) {
            EXPECT_EQ(R::chain.get(c, A), ca);
            EXPECT_EQ(R::chain.get(c, B), cb);
            EXPECT_EQ(live.size(), before);
        }
        return std::make_pair(r, points(R::chain.get(c, A)));
    };
    // The shared diagonal runs from (1, 1) to (0, 0) in A and from (0, 0) to (1, 1) in B. Opposite
    // directions are what two neighbours of equal winding have.
    auto [ok, sq] = try_merge({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(sq, (std::vector<V3>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    struct Case { const char* what; std::vector<V3> a, b; s32 fa, fb; };
    // Each pair breaks one condition of a merge. In the concave case the union turns the wrong way
    // at (1, 1): edges (-1, 1) and (-0.1, 2) have the cross product -1.9, where a convex corner of
    // this winding gives a positive one.
    const Case refused[] = {
        {"B wound the other way", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 0, 0},
        {"one corner only", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, 0, 0},
        {"overlapping", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {{0.5f, 0.2f, 0}, {1.5f, 0.2f, 0}, {1.5f, 1.2f, 0}}, 0, 0},
        {"concave union", {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0.9f, 3, 0}}, 0, 0},
        {"different flags", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 1},
        {"not coplanar", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}}, 0, 0},
    };
    for (const Case& k : refused) EXPECT_EQ(try_merge(k.a, k.b, k.fa, k.fb).first, 0) << k.what;
}

// A test point strictly between the convexity constant and 0 from B's
// plane gives no usable side: the merge is refused (and ends).
TEST_F(PvsPolyTest, MergeWithoutAUsableSideIsRefused) {
    u32 A = record({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), B = record({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // recip multiplies the plane distances, so this value turns one of about 1 into a number just
    // below 0, neither clearly in front nor clearly behind.
    for (u32 r : {A, B}) R::recip.set(c, r, -1e-9f);
    size_t before = live.size();
    EXPECT_EQ(call<s32>(c, 0, _rpPVSPolyMerge, A, B), 0);
    EXPECT_EQ(live.size(), before);
}

// Ingestion of a sector's triangles into the world polygon list.
TEST_F(PvsPolyTest, Ingestion) {
    // The first four points are the corners of a unit square; the last three lie on one line and
    // give a triangle without area.
    std::vector<V3> quad{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
    auto run = [&](std::vector<Tri> tris, std::vector<u32> mats, s32 culling) {
        u32 s = sector(quad, tris);
        call(c, 0, _rpPVSSectorExtConstructor, s, SECTOR_PVS, 104);
        // A recognisable index, so the test can see that it is copied into the records.
        X::index.set(c, s + SECTOR_PVS, 3);
        u32 w = world(s);
        set_materials(w, mats);
        call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
        // Must come after the world constructor, which sets backFaceCulling back to 1 and would
        // undo a 0.
        PG::backFaceCulling.set(c, culling);
        PG::world.set(c, w);
        EXPECT_EQ(call<u32>(c, 0, _rpPVSSectorCreatePolygonsCallBack, s, 0u), s);
        std::vector<u32> recs;
        for (u32 r = RpPVSWorldExt::polyList.get(c, w + WORLD_PVS); r; r = R::link.get(c, r)) recs.push_back(r);
        return std::make_tuple(w, s, recs);
    };
    // Alpha 254 is one step below full and already counts as see-through.
    u32 opaque = material(255), see = material(254), masked = material(255, texture("mask")),
        bare = material(255, texture(""));
    {
        // A coplanar pair becomes one quad; its record names itself.
        auto [w, s, recs] = run({{0, 1, 2, 0}, {0, 2, 3, 0}}, {opaque}, 1);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(points(R::chain.get(c, recs[0])).size(), 4u);
        EXPECT_EQ(R::source.get(c, recs[0]), recs[0]);
        EXPECT_EQ(R::owner.get(c, recs[0]), 1);
        EXPECT_EQ(R::sectorIndex.get(c, recs[0]), 3);
        EXPECT_EQ(R::sector.get(c, recs[0]), s);
        EXPECT_EQ(X::numPolys.get(c, s + SECTOR_PVS), 1);
        EXPECT_NEAR(R::centre.get(c, recs[0], 0), 0.5f, 1e-6);
        RpPVSWorldExt::polyListFlag.set(c, w + WORLD_PVS, 1);
        call(c, 0, RpPVSDestroy, w);
    }
    {
        // One of them see-through: two records, flags 0 and 1.
        auto [w, s, recs] = run({{0, 1, 2, 0}, {0, 2, 3, 1}}, {opaque, see}, 1);
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(R::nonOccluding.get(c, recs[0]), 0);
        EXPECT_EQ(R::nonOccluding.get(c, recs[1]), 1);
    }
    {
        // Masked textures are not opaque; a texture with an empty mask is.
        auto [w, s, recs] = run({{0, 1, 2, 0}, {4, 5, 3, 1}}, {masked, bare}, 1);
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(R::nonOccluding.get(c, recs[0]), 1);
        EXPECT_EQ(R::nonOccluding.get(c, recs[1]), 0);
    }
    {
        // Culling off: two records per triangle, opposite normals.
        auto [w, s, recs] = run({{0, 1, 2, 0}}, {opaque}, 0);
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(R::normal.get(c, recs[0], 2), -R::normal.get(c, recs[1], 2));
    }
    {
        // Degenerates add nothing: repeated corner, collinear corners.
        auto [w, s, recs] = run({{0, 0, 1, 0}, {4, 5, 6, 0}}, {opaque}, 0);
        // Culling is off, so the reversed copies of both triangles have to be rejected as well.
        EXPECT_TRUE(recs.empty());
        EXPECT_EQ(X::runLast.get(c, s + SECTOR_PVS), 0u);
    }
    {
        // A vertex index past the sector's vertices adds no record; a
        // material index past the world's list gives flag 1 unread.
        size_t reads = calls_to(addr_of::_rpMaterialListGetMaterial).size();
        // The sector has 7 vertices and the world one material, so vertex index 40 and material
        // index 9 are both out of range. The bad material still yields a record, but one that
        // hides nothing.
        auto [w, s, recs] = run({{0, 1, 40, 0}, {0, 1, 2, 9}}, {opaque}, 1);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(R::nonOccluding.get(c, recs[0]), 1);
        // An unchanged call count shows that the list was not consulted for index 9.
        EXPECT_EQ(calls_to(addr_of::_rpMaterialListGetMaterial).size(), reads);
    }
}

}  // namespace

namespace {

// The run surgery of the occluder step: hidden runs go whole (also at the
// head of the list), kept runs stay, and a record owning its chain frees it.
TEST_F(PvsPolyTest, OccluderCullDropsHiddenRuns) {
    u32 sa = sector_box({1, 1, 1}, {0, 0, 0}), sb = sector_box({2, 1, 1}, {1, 0, 0}), sc = sector_box({3, 1, 1}, {2, 0, 0});
    for (u32 s : {sa, sb, sc}) call(c, 0, _rpPVSSectorExtConstructor, s, SECTOR_PVS, 104);
    u32 w = world(plane(0, 1, sa, plane(0, 2, sb, sc)));
    PG::world.set(c, w);
    // Class 2 marks a sector as hidden and class 1 as kept. Hidden runs at both ends of the list
    // cover removal at the head and at the tail.
    std::map<u32, s32> cls{{sa, 2}, {sb, 1}, {sc, 2}};
    // Replaces the real classification with the table, so the outcome depends on the list handling
    // alone and not on geometry.
    fake(addr_of::_rpPVSClassifySectorCallBack, [&](EeCtx* c) {
        X::occClass.set(c, arg(c, 0) + SECTOR_PVS, cls[arg(c, 0)]);
        ret(c, arg(c, 0));
    });
    std::vector<V3> tri{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    u32 a1 = record(tri, 0, sa), a2 = record(tri, 0, sa), b1 = record(tri, 0, sb), c1 = record(tri, 0, sc);
    // With owner 0 the chain is freed together with its record; with owner 1, which record() sets,
    // it stays. The two records of sa differ in this on purpose.
    R::owner.set(c, a2, 0);
    u32 a1chain = R::chain.get(c, a1), a2chain = R::chain.get(c, a2);
    R::link.set(c, a1, a2), R::link.set(c, a2, b1), R::link.set(c, b1, c1);
    // Each run is cut out up to its sector's runLast, so these must match the links made above.
    X::runLast.set(c, sa + SECTOR_PVS, a2), X::runLast.set(c, sb + SECTOR_PVS, b1), X::runLast.set(c, sc + SECTOR_PVS, c1);
    u32 O = record(tri, 0, sb);
    st<u32>(c, WORDS, a1);
    call(c, 0, _rpPVSOccluderCull, O, WORDS);
    EXPECT_EQ(R::occluderDone.get(c, O), 1);
    // The head word itself has to move to b1, because the first run was dropped.
    EXPECT_EQ(ld<u32>(c, WORDS), b1);
    EXPECT_EQ(R::link.get(c, b1), 0u);
    EXPECT_FALSE(live.count(a1) || live.count(a2) || live.count(c1));
    // a1 is gone but its chain stays, as a record with owner 1 leaves it for others to free.
    EXPECT_TRUE(live.count(a1chain));
    EXPECT_FALSE(live.count(a2chain));
    EXPECT_TRUE(live.count(b1));
}

}  // namespace
