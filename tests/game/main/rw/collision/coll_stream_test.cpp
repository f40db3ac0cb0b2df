// The collision sub-chunk: the current form written and read, the older
// form converted, and data that would break the queries refused.
#include "support/game/main/rw/collision_fixture.h"

namespace {

struct Split {
    u8 lt, lc;
    u16 li;
    float lv;
    u8 rt, rc;
    u16 ri;
    float rv;
};

class CollStreamTest : public CollisionFixture {
protected:
    static void f32(std::vector<u8>& o, float v) { word(o, float_bits(v)); }
    // The current form's sub-chunk data.
    static std::vector<u8> current(u32 flags, u32 np, const std::vector<Split>& splits, const std::vector<u16>& map,
                                   u32 version = 0x36003) {
        std::vector<u8> o;
        word(o, version);
        u32 m = 48 + 16 * (u32)splits.size() + ((flags & 1) ? 2 * np : 0);
        chunk(o, 0x2C, m);
        chunk(o, 0x01, m - 12);
        word(o, flags);
        for (float v : {-1.0f, -2.0f, -3.0f, 4.0f, 5.0f, 6.0f}) f32(o, v);  // minimum, then maximum
        word(o, np);
        word(o, (u32)splits.size());
        for (const Split& s : splits) {
            o.insert(o.end(), {s.lt, s.lc, (u8)s.li, (u8)(s.li >> 8)});
            f32(o, s.lv);
            o.insert(o.end(), {s.rt, s.rc, (u8)s.ri, (u8)(s.ri >> 8)});
            f32(o, s.rv);
        }
        if (flags & 1)
            for (u16 e : map) o.insert(o.end(), {(u8)e, (u8)(e >> 8)});
        return o;
    }
    // An object with n triangles (a sector).
    u32 object(u32 n) {
        std::vector<Tri> tris(n, Tri{0, 1, 2, 0});
        u32 s = sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, tris);
        put_v3(s + 96, {7, 8, 9});
        put_v3(s + 108, {-7, -8, -9});
        return s;
    }
    // Reads the sub-chunk into the object; gives the callback's result.
    u32 read(u32 obj, const std::vector<u8>& data, std::vector<u8> after = {}) {
        std::vector<u8> all = data;
        all.insert(all.end(), after.begin(), after.end());
        stream = open_memory_read(all);
        return call<u32>(c, 0, _rpCollisionDataStreamRead, stream, (u32)data.size(), obj, SECTOR_TREE, 4);
    }
    u32 tree_of(u32 obj) { return ld<u32>(c, obj + SECTOR_TREE); }
    u32 stream = 0;
};

TEST_F(CollStreamTest, RoundTripsOfBothSizesSwapTheCorners) {
    for (u32 np : {0u, 10u}) {
        u32 s = object(10);
        u32 tree = build_tree(s, np ? 3 : 10, true);
        if (!np) {
            RpCollTree::flags.set(c, tree, 0);
            RpCollTree::map.set(c, tree, 0);
            RpCollTree::numSplits.set(c, tree, 0);
            RpCollTree::splits.set(c, tree, 0);
        }
        for (u32 i = 0; i < 3; i++) {
            RpCollTree::bboxSup.set(c, tree, i, 10.0f + (float)i);
            RpCollTree::bboxInf.set(c, tree, i, -10.0f - (float)i);
        }
        u32 M = np ? 116u : 48u;
        EXPECT_EQ(call<s32>(c, 0, _rpCollisionDataStreamGetSize, s, SECTOR_TREE, 4), (s32)M + 16);
        u32 w = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, _rpCollisionDataStreamWrite, w, 0, s, SECTOR_TREE, 4), w);
        std::vector<u8> out = written(w);
        ASSERT_EQ(out.size(), M + 16);
        auto wd = [&](u32 off) { return (u32)out[off] | out[off + 1] << 8 | out[off + 2] << 16 | (u32)out[off + 3] << 24; };
        EXPECT_EQ(wd(0), 0x36003u);
        EXPECT_EQ(wd(4), 0x2Cu);
        EXPECT_EQ(wd(8), M);
        EXPECT_EQ(wd(16), 1u);
        EXPECT_EQ(wd(20), M - 12);
        EXPECT_EQ(bits_float(wd(32)), -10.0f);  // the minimum corner first
        EXPECT_EQ(bits_float(wd(44)), 10.0f);
        EXPECT_EQ(wd(56), 10u);
        u32 t = object(10);
        ASSERT_EQ(read(t, out), stream);
        u32 back = tree_of(t);
        ASSERT_NE(back, 0u);
        EXPECT_EQ(RpCollTree::numPolygons.get(c, back), 10);
        EXPECT_EQ(RpCollTree::numSplits.get(c, back), RpCollTree::numSplits.get(c, tree));
        EXPECT_EQ(bytes(back + 4, 24), bytes(tree + 4, 24));
        if (np) {
            EXPECT_EQ(bytes(RpCollTree::splits.get(c, back), 48), bytes(RpCollTree::splits.get(c, tree), 48));
            EXPECT_EQ(bytes(RpCollTree::map.get(c, back), 20), bytes(RpCollTree::map.get(c, tree), 20));
        } else {
            EXPECT_EQ(RpCollTree::splits.get(c, back), 0u);
            EXPECT_EQ(RpCollTree::map.get(c, back), 0u);
        }
    }
    // No tree: nothing written, size 0.
    u32 s = object(1);
    EXPECT_EQ(call<s32>(c, 0, _rpCollisionDataStreamGetSize, s, SECTOR_TREE, 4), 0);
    u32 w = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpCollisionDataStreamWrite, w, 0, s, SECTOR_TREE, 4), w);
    EXPECT_TRUE(written(w).empty());
}

// 0x36000 is the old form (a leaf count); 0x36001 the current one. With a
// leaf count of 1 the single leaf record is skipped and the map read.
TEST_F(CollStreamTest, VersionWordChoosesTheForm) {
    std::vector<u8> old;
    word(old, 1);       // L
    word(old, 3);       // P
    word(old, 0xFFFF);  // the leaf record, skipped
    for (u32 e : {2u, 0u, 1u}) word(old, e);
    u32 s = object(3);
    ASSERT_EQ(read(s, old), stream);
    u32 t = tree_of(s);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(RpCollTree::flags.get(c, t), 1u);
    EXPECT_EQ(RpCollTree::numSplits.get(c, t), 0);
    EXPECT_EQ(RpCollTree::numPolygons.get(c, t), 3);
    EXPECT_EQ(ld<u16>(c, RpCollTree::map.get(c, t)), 2);
    EXPECT_EQ(RpCollTree::bboxSup.get(c, t, 0), 7.0f);  // the sector's second box
    EXPECT_EQ(RpCollTree::bboxInf.get(c, t, 2), -9.0f);
    // 0x36000 as a leaf count reads as the old form: it asks for a huge
    // tree, whose split records the short stream does not hold.
    std::vector<u8> v36000 = current(0, 1, {}, {}, 0x36000);
    EXPECT_EQ(read(object(1), v36000), 0u);
    EXPECT_EQ(read(object(1), current(0, 1, {}, {}, 0x36001)), stream);
}

// Leaves of 239 polygons are accepted; 240 gives up with plugin error 1,
// leaves the object without collision data and skips to the end of the
// sub-chunk, so that what follows still reads.
TEST_F(CollStreamTest, OldFormLeafLimitAndWhatFollows) {
    for (u32 left : {239u, 240u}) {
        std::vector<u8> old;
        word(old, 2);    // L: one split
        word(old, 240);  // P
        word(old, 0x00040101u);  // kinds leaf/leaf, axis 4 in bits 16-23
        word(old, 0x00000000u);
        f32(old, 1.0f);
        f32(old, 0.5f);
        word(old, left << 16);         // left leaf: entries 0..left-1
        word(old, 1u << 16 | left);    // right leaf
        for (u32 i = 0; i < 240; i++) word(old, i % 3);
        std::vector<u8> after;
        word(after, 0xC0FFEE);
        u32 s = object(3);
        size_t before = live.size();
        EXPECT_EQ(read(s, old, after), stream) << left;
        GuestFrame f(c, 4);
        EXPECT_EQ(call<u32>(c, 0, addr_of::RwStreamReadInt32, stream, f.addr(0), 4), stream);
        EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xC0FFEEu) << left;
        u32 t = tree_of(s);
        if (left == 239) {
            ASSERT_NE(t, 0u);
            u32 sp = RpCollTree::splits.get(c, t);
            EXPECT_EQ(RpCollSplit::leftType.get(c, sp), 5);
            EXPECT_EQ(RpCollSplit::rightType.get(c, sp), 4);
            EXPECT_EQ(RpCollSplit::leftCount.get(c, sp), 239);
            EXPECT_EQ(RpCollSplit::rightIndex.get(c, sp), 239);
            EXPECT_EQ(RpCollSplit::leftValue.get(c, sp), 1.0f);
        } else {
            EXPECT_EQ(t, 0u);
            EXPECT_EQ(live.size(), before + 1);  // only the stream's block remains of this read
            EXPECT_EQ(error(), (RwError{0x11D, 1}));
        }
    }
}

TEST_F(CollStreamTest, ShortStreamsFailAndFreeTheTree) {
    std::vector<u8> full = current(1, 3, {{1, 1, 0, 1.0f, 0, 2, 1, 0.0f}}, {0, 1, 2});
    for (size_t cut : {(size_t)2, (size_t)20, (size_t)50, (size_t)70, full.size() - 6}) {
        std::vector<u8> part(full.begin(), full.begin() + (long)cut);
        u32 s = object(3);
        size_t before = live.size();
        EXPECT_EQ(read(s, part), 0u) << cut;
        EXPECT_EQ(tree_of(s), 0u) << cut;
        EXPECT_EQ(live.size(), before + 1) << cut;  // the stream's block only
    }
}

// Trees that would send the queries outside their data: freed, NULL
// stored, and the load goes on.
TEST_F(CollStreamTest, HostileCurrentTreesAreRefused) {
    const Split leafs{1, 1, 0, 1.0f, 0, 1, 1, 0.0f};
    struct Case {
        const char* what;
        u32 flags, np;
        std::vector<Split> splits;
        std::vector<u16> map;
    };
    std::vector<Split> chain;  // 33 splits along one path
    for (u16 i = 0; i < 33; i++) chain.push_back({1, 0xFF, (u16)(i + 1), 1.0f, 0, 1, 0, 0.0f});
    chain.back().lc = 1, chain.back().li = 0;
    const Case cases[] = {
        {"child index past numSplits", 0, 2, {{1, 0xFF, 1, 1.0f, 0, 1, 1, 0.0f}}, {}},
        {"split reached twice", 0, 2, {{1, 0xFF, 1, 1.0f, 0, 0xFF, 1, 0.0f}, leafs}, {}},
        {"split reached from itself", 0, 2, {{1, 0xFF, 0, 1.0f, 0, 1, 1, 0.0f}}, {}},
        {"over 32 splits on a path", 0, 2, chain, {}},
        {"leaf past numPolygons", 0, 2, {{1, 1, 0, 1.0f, 0, 2, 1, 0.0f}}, {}},
        {"map entry past the triangles", 1, 2, {leafs}, {0, 3}},
        {"no map, more polygons than triangles", 0, 4, {{1, 2, 0, 1.0f, 0, 2, 2, 0.0f}}, {}},
    };
    for (const Case& k : cases) {
        u32 s = object(3);
        size_t before = live.size();
        EXPECT_EQ(read(s, current(k.flags, k.np, k.splits, k.map)), stream) << k.what;
        EXPECT_EQ(tree_of(s), 0u) << k.what;
        EXPECT_EQ(live.size(), before + 1) << k.what;
    }
    // The same shapes within bounds are kept.
    u32 s = object(3);
    EXPECT_EQ(read(s, current(1, 2, {leafs}, {0, 2})), stream);
    EXPECT_NE(tree_of(s), 0u);
}

TEST_F(CollStreamTest, HostileOldTreesGiveUp) {
    auto old = [&](std::vector<std::array<u32, 2>> splits, u32 leaves) {
        std::vector<u8> o;
        word(o, (u32)splits.size() + 1);
        word(o, 1);
        for (auto& s : splits) word(o, s[0]), word(o, s[1]), f32(o, 1.0f), f32(o, 0.0f);
        for (u32 i = 0; i < leaves; i++) word(o, 1u << 16);
        word(o, 0);
        return o;
    };
    std::vector<std::array<u32, 2>> deep;  // left children chained 36 deep
    for (u32 i = 0; i < 36; i++) deep.push_back({0x0201u, (i + 1) << 16});
    deep.push_back({0x0101u, 0});
    // No splits (a skipped word) and a map of {0, 5000}: the map passes the
    // old reader but names triangles a 1-triangle sector does not have.
    std::vector<u8> far_map;
    for (u32 v : {1u, 2u, 0u, 0u, 5000u}) word(far_map, v);
    // One split whose left leaf holds 2 polygons of a tree of 1.
    std::vector<u8> long_leaf;
    for (u32 v : {2u, 1u, 0x0101u, 0u, float_bits(1.0f), 0u, 2u << 16, 0u, 0u}) word(long_leaf, v);
    struct Case { const char* what; std::vector<u8> data; u32 triangles = 3; };
    const Case cases[] = {
        {"child index of S or more", old({{0x0201u, 5u << 16}}, 2)},
        {"split met twice", old({{0x0202u, 1u << 16 | 1u}, {0x0101u, 0}}, 4)},
        {"over 35 pending references", old(deep, 40)},
        {"map entry past the triangles", far_map, 1},
        {"leaf past numPolygons", long_leaf, 3},
    };
    for (const Case& k : cases) {
        u32 s = object(k.triangles);
        std::vector<u8> after;
        word(after, 0xABCD);
        EXPECT_EQ(read(s, k.data, after), stream) << k.what;
        EXPECT_EQ(tree_of(s), 0u) << k.what;
        GuestFrame f(c, 4);
        call(c, 0, addr_of::RwStreamReadInt32, stream, f.addr(0), 4);
        EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xABCDu) << k.what;
    }
}

}  // namespace
