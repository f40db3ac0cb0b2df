// The strip builder's machinery: shared edges, taking triangles, walks and
// the joining of strips.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using ST = rpStripTriangle;
using SE = rpStripEdge;
using SR = rpStripRecord;

// Tests the strip builder from the bottom up: triangles linked through shared edges, one triangle
// taken, a walk that extends a strip, and strips joined into one. The adjacency call turns plain
// triangles into records with edges and neighbour counts, buckets list the records by count, and a
// strip is a four-word entry with its own index buffer. The tests build these structures by hand
// in scratch memory, so they must match the layout the library uses.
class RpTriStripCoreTest : public GeometryFixture {
protected:
    // BUCKETS needs four words, one list head per neighbour count from 0 to 3, which is exactly
    // the room before LIST.
    static constexpr u32 SLOTS = SCRATCH + 0x100, HEAD = SCRATCH + 0x108, BUCKETS = SCRATCH + 0x110, LIST = SCRATCH + 0x120;
    u32 strip_fl = 0;
    void SetUp() override {
        GeometryFixture::SetUp();
        strip_fl = call<u32>(c, 0, RwFreeListCreate, 16u, 16u, 4u, 0x30502u);
        // The library takes and returns strip entries through this list, so strip() has to
        // allocate from the same one.
        rpMeshGlobals::triStripListEntryFreeList.set(c, RW_ENGINE + OFF_MESH, strip_fl);
    }
    // Lays out 20-byte build triangles with the three corners at the start and returns an array of
    // record addresses, which tri() indexes.
    u32 adjacency(std::vector<std::array<u16, 3>> tris) {
        u32 b = SCRATCH + 0x4000;
        for (u32 i = 0; i < tris.size(); i++)
            for (u32 k = 0; k < 3; k++) st<u16>(c, b + 20 * i + 2 * k, tris[i][k]);
        put_words(HEAD, {0});
        return call<u32>(c, 0, _rpTriStripAdjacencyCreate, (u32)tris.size(), SLOTS, HEAD, b);
    }
    u32 tri(u32 arr, u32 i) { return rd32(c, arr + 4 * i); }
    // The buffer has room for 8 more indices than given, so a walk can append to it; buffer and
    // entry come from the library's own allocators because a join releases them.
    u32 strip(std::vector<u16> idx, u32 next = 0) {
        u32 s = call<u32>(c, 0, rwFreeListAllocFn.get(c), strip_fl, 0u);
        u32 buf = call<u32>(c, 0, rwAllocFn.get(c), 4 * ((u32)idx.size() + 8), 0u);
        for (u32 i = 0; i < idx.size(); i++) st<u16>(c, buf + 2 * i, idx[i]);
        put_words(s, {buf, (u32)idx.size(), (u32)idx.size() + 8, next});
        return s;
    }
    std::vector<u16> indices(u32 s) {
        std::vector<u16> v;
        for (u32 i = 0; i < SR::count.get(c, s); i++) v.push_back(ld<u16>(c, SR::buffer.get(c, s) + 2 * i));
        return v;
    }
};

TEST_F(RpTriStripCoreTest, SharedEdges) {
    u32 a = adjacency({{0, 1, 2}, {2, 1, 3}});
    ASSERT_NE(a, 0u);
    // Edge k starts at corner k: edge 1 of triangle 0 runs from 1 to 2, and edge 0 of triangle 1
    // runs from 2 to 1. Opposite directions make them one shared record.
    u32 e = ST::edge.get(c, tri(a, 0), 1);
    EXPECT_EQ(SE::a.get(c, e), 1);
    EXPECT_EQ(SE::b.get(c, e), 2);
    EXPECT_EQ(SE::first.get(c, e), tri(a, 0));
    EXPECT_EQ(SE::second.get(c, e), tri(a, 1));
    EXPECT_EQ(ST::edge.get(c, tri(a, 1), 0), e);
    EXPECT_EQ(ST::count.get(c, tri(a, 0)), 1);
    EXPECT_EQ(ST::count.get(c, tri(a, 1)), 1);
    // The same direction shares nothing; a third triangle gets its own record.
    u32 b = adjacency({{0, 1, 2}, {1, 2, 3}});
    EXPECT_EQ(ST::count.get(c, tri(b, 0)), 0);
    EXPECT_EQ(ST::count.get(c, tri(b, 1)), 0);
    // The record of edge 1-2 already holds two triangles, so the third one counts no neighbour.
    u32 t3 = adjacency({{0, 1, 2}, {2, 1, 3}, {2, 1, 4}});
    EXPECT_NE(ST::edge.get(c, tri(t3, 2), 0), ST::edge.get(c, tri(t3, 0), 1));
    EXPECT_EQ(ST::count.get(c, tri(t3, 2)), 0);
}

TEST_F(RpTriStripCoreTest, TakeAndWalk) {
    u32 a = adjacency({{0, 1, 2}, {2, 1, 3}, {2, 3, 4}});
    put_words(BUCKETS, {0, 0, 0, 0});
    // Pushes each triangle on the front of the list for its count: bucket 1 ends up as triangle 2,
    // then 0, and bucket 2 holds triangle 1. The old head needs its back link, or a later unlink
    // would break the list.
    for (u32 i = 0; i < 3; i++) {
        ST::trial.set(c, tri(a, i), 0);
        u32 t = tri(a, i), h = BUCKETS + 4 * ST::count.get(c, t), old = rd32(c, h);
        ST::next.set(c, t, old);
        if (old) ST::prev.set(c, old, t);
        ST::prev.set(c, t, 0);
        wr32(c, h, t);
    }
    // Trial take: only the trial flag.
    call(c, 0, _rpTriStripTriangleTake, tri(a, 0), BUCKETS, 2);
    EXPECT_EQ(ST::trial.get(c, tri(a, 0)), 1u);
    EXPECT_EQ(ST::taken.get(c, tri(a, 0)), 0u);
    // Triangle 1 still counts both neighbours, so a trial take changes nothing that would have to
    // be undone in the buckets.
    EXPECT_EQ(ST::count.get(c, tri(a, 1)), 2);
    // Without this reset the walk below would find its first triangle already marked.
    ST::trial.set(c, tri(a, 0), 0);
    // A final walk from triangle 0's entry edge 0-1 (strip 0, 1).
    u32 s = strip({0, 1});
    u32 entry = ST::edge.get(c, tri(a, 0), 0);
    // Starting with 0, 1, the walk adds one vertex per triangle: 2, then 3, then 4.
    u32 added = call<u32>(c, 0, _rpTriStripWalk, s, entry, BUCKETS, 0u, 4);
    EXPECT_EQ(added, 3u);
    EXPECT_EQ(indices(s), (std::vector<u16>{0, 1, 2, 3, 4}));
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(ST::taken.get(c, tri(a, i)), 1u) << i;
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd32(c, BUCKETS + 4 * i), 0u) << "every bucket empty";
    // Nothing unmarked at the entry: 0 and the strip unchanged.
    EXPECT_EQ(call<u32>(c, 0, _rpTriStripWalk, s, entry, BUCKETS, 0u, 4), 0u);
    EXPECT_EQ(SR::count.get(c, s), 5u);
}

TEST_F(RpTriStripCoreTest, Joins) {
    struct Row {
        std::vector<u16> a, b;
        std::vector<u16> wound, free;
    } rows[] = {
        {{0, 1, 2}, {2, 3, 4}, {0, 1, 2, 2, 2, 3, 4}, {0, 1, 2, 2, 3, 4}},
        {{0, 1, 2}, {5, 6, 7}, {0, 1, 2, 2, 5, 5, 5, 6, 7}, {0, 1, 2, 2, 5, 5, 6, 7}},
        {{0, 1, 2}, {1, 5, 6}, {0, 1, 2, 1, 1, 5, 6}, {0, 1, 2, 1, 1, 5, 6}},
    };
    // Repeated indices form empty triangles between the strips. With winding kept, the second
    // strip must start at an even position: in the first row it would start at 3, so one more 2
    // moves it to 4. In the third row it is already at 4 and both results agree.
    for (auto& r : rows)
        for (u32 w : {1u, 0u}) {
            put_words(LIST, {strip(r.a, strip(r.b))});
            size_t before = leaks();
            EXPECT_EQ(call<u32>(c, 0, _rpTriStripListJoin, LIST, w), 1u);
            u32 j = rd32(c, LIST);
            EXPECT_EQ(indices(j), w ? r.wound : r.free) << r.b[0] << " winding " << w;
            EXPECT_EQ(SR::next.get(c, j), 0u);
            EXPECT_EQ(leaks(), before - 1) << "two buffers released, one made";
        }
    put_words(LIST, {strip({3, 4, 5})});
    EXPECT_EQ(call<u32>(c, 0, _rpTriStripListJoin, LIST, 1u), 1u);
    EXPECT_EQ(indices(rd32(c, LIST)), (std::vector<u16>{3, 4, 5}));
    // strip() gave a capacity of 3 + 8 = 11, so 9 shows that a lone strip is also reworked and not
    // handed back as it was.
    EXPECT_EQ(SR::capacity.get(c, rd32(c, LIST)), 9u);
    put_words(LIST, {0});
    EXPECT_EQ(call<u32>(c, 0, _rpTriStripListJoin, LIST, 1u), 0u);
}

}  // namespace
