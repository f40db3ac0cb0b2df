// The delta-morph geometry extension: sizes, the bytes written, round
// trips (a removed target included), and hostile data.
#include "support/game/main/rw/geometry_fixture.h"
#include "game/main/rw/dmorph/rpdmorph.h"

namespace {

using T = RpDMorphTarget;
using X = RpDMorphGeometryExt;
using Bytes = std::vector<u8>;

// Writes delta-morph targets to an in-memory stream, reads them into another geometry and compares
// the two, then feeds the reader broken streams. A test creates the targets on a geometry, and
// fill then sets their records by hand, so the expected bytes are known without running the code
// that builds targets from arrays. write and read wrap the extension's stream callbacks, and the
// same bytes pass from one to the other. The targets hang off a slot inside the geometry, which is
// why SetUp registers the extension before a test makes its first geometry.
class RpDMorphStreamTest : public GeometryFixture {
protected:
    void SetUp() override {
        GeometryFixture::SetUp();
        // The three callbacks tie the targets to the geometry's own life: RpGeometryDestroy alone
        // has to release them in these tests. A negative offset means the registration failed, so
        // it is checked before it is stored.
        s32 off = call<s32>(c, 0, RpGeometryRegisterPlugin, 4, rpDMORPHPLUGIN, addr_of::_rpDMorphGeometryExtConstruct,
                            addr_of::_rpDMorphGeometryExtDestruct, addr_of::_rpDMorphGeometryExtCopy);
        ASSERT_GE(off, 0);
        rpDMorphGeometryExtOffset.set(c, off);
    }
    u32 slot(u32 g) { return ld<u32>(c, rp_dmorph_ext_slot(c, g)); }
    // Goes through the slot to an array of 64-byte records, so the targets must have been created
    // before this is called.
    u32 tgt(u32 g, u32 i) { return X::dmorphTargets.get(c, slot(g)) + 64 * i; }
    // Target i filled by hand: runs, deltas d, flags, name.
    void fill(u32 g, u32 i, Bytes runs, s32 d, u32 flags, const char* name) {
        u32 t = tgt(g, i);
        if (name) {
            put_text(SCRATCH + 0x800, name);
            call(c, 0, RpDMorphTargetSetName, t, SCRATCH + 0x800);
        }
        u32 rle = call<u32>(c, 0, rwAllocFn.get(c), (u32)runs.size(), 0u);
        for (u32 k = 0; k < runs.size(); k++) wr8(c, rle + k, runs[k]);
        T::rleArray.set(c, t, rle);
        T::rleSize.set(c, t, (s32)runs.size());
        T::numDeltas.set(c, t, d);
        T::flags.set(c, t, flags);
        T::lockFlags.set(c, t, 0x0A);
        // The extra byte keeps the request above zero when d is 0, so even a target without deltas
        // gets a block here.
        u32 db = call<u32>(c, 0, rwAllocFn.get(c), (u32)d * rp_dmorph_point_size(flags) + 1, 0u);
        T::deltaBlock.set(c, t, db);
        u32 cur = db;
        // Each byte differs from its neighbours, so a copy that is shifted or cut short does not
        // compare equal.
        for (u32 k = 0; k < (u32)d * rp_dmorph_point_size(flags); k++) wr8(c, db + k, 0x30 + k);
        // The arrays lie one after another in a single block. With d = 3 the positions take 36
        // bytes, and the colours start at db + 36.
        if (flags & rpDMORPHPOSITIONS) T::vertices.set(c, t, cur), cur += 12 * (u32)d;
        if (flags & rpDMORPHPRELIT) T::preLightColors.set(c, t, cur);
        for (u32 k = 0; k < 4; k++) T::boundingSphere.set(c, t, k, 1.5f + (float)k);
    }
    Bytes write(u32 g) {
        u32 s = open_memory_write();
        // The callback hands back the stream on success, and written(s) then yields the bytes.
        EXPECT_EQ(call<u32>(c, 0, _rpDMorphGeometryExtWrite, s, 0, g, 0u, 4u), s);
        return written(s);
    }
    u32 read(u32 g, const Bytes& b) {
        return call<u32>(c, 0, _rpDMorphGeometryExtRead, open_memory_read(b), (s32)b.size(), g, 0u, 4u);
    }
    static Bytes words(std::initializer_list<u32> w) {
        Bytes out;
        for (u32 v : w) word(out, v);
        return out;
    }
};

TEST_F(RpDMorphStreamTest, SizesAndBytes) {
    u32 g = geometry(4, 0, 0);
    EXPECT_EQ(call<s32>(c, 0, _rpDMorphGeometryExtSize, g, 0u, 4u), 0);
    ASSERT_EQ(call<u32>(c, 0, RpDMorphGeometryCreateDMorphTargets, g, 1), g);
    fill(g, 0, {0x01, 0x82, 0x01}, 2, rpDMORPHPOSITIONS, "A");
    // 4 for the target count, 4 for the name length, 2 for "A" with its terminator, 16 for four
    // integers, 3 run bytes, 2 * 12 delta bytes and 16 for the sphere: 69.
    EXPECT_EQ(call<s32>(c, 0, _rpDMorphGeometryExtSize, g, 0u, 4u), 69);
    Bytes b = write(g);
    ASSERT_EQ(b.size(), 69u);
    Bytes head = words({1, 2});
    head.insert(head.end(), {0x41, 0});
    // The order is flags, lock flags, run-list size, delta count. fill stores lock flags 0x0A
    // beside flags 2, so mixing up the two fields would show.
    Bytes more = words({2, 0x0A, 3, 2});
    head.insert(head.end(), more.begin(), more.end());
    head.insert(head.end(), {0x01, 0x82, 0x01});
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 29), head);

    u32 r = geometry(4, 0, 0);
    EXPECT_NE(read(r, b), 0u);
    EXPECT_EQ(text(T::name.get(c, tgt(r, 0))), "A");
    EXPECT_EQ(bytes(T::vertices.get(c, tgt(r, 0)), 24), bytes(T::vertices.get(c, tgt(g, 0)), 24));
}

TEST_F(RpDMorphStreamTest, RoundTrips) {
    u32 g = geometry(6, 0, 0);
    ASSERT_EQ(call<u32>(c, 0, RpDMorphGeometryCreateDMorphTargets, g, 3), g);
    fill(g, 0, {0x81, 0x01, 0x82}, 3, rpDMORPHPOSITIONS | rpDMORPHPRELIT, "A");
    EXPECT_EQ(live[T::deltaBlock.get(c, tgt(g, 0))], 48u + 1);
    // One run of 6 unchanged vertices and no deltas. fill still allocates a one-byte block for it,
    // while the target read back must have none.
    fill(g, 1, {0x06}, 0, rpDMORPHPOSITIONS | rpDMORPHNORMALS, nullptr);
    // Target 2 stays removed: all zero.
    Bytes b = write(g);
    u32 r = geometry(6, 0, 0);
    u32 s = open_memory_read(b);
    ASSERT_EQ(call<u32>(c, 0, _rpDMorphGeometryExtRead, s, (s32)b.size(), r, 0u, 4u), s);
    // The reader must consume exactly what the writer produced; a byte more or less would put
    // whatever follows in a stream out of step.
    EXPECT_EQ(RwStream::position.get(c, s), (u32)b.size());
    ASSERT_EQ(call<s32>(c, 0, RpDMorphGeometryGetNumDMorphTargets, r), 3);
    u32 t0 = tgt(r, 0), t1 = tgt(r, 1), t2 = tgt(r, 2);
    EXPECT_EQ(text(T::name.get(c, t0)), "A");
    // The owning geometry is not part of the stream, so the reader has to fill in the one it is
    // reading into.
    EXPECT_EQ(T::geometry.get(c, t0), r);
    EXPECT_EQ(bytes(T::vertices.get(c, t0), 36), bytes(T::vertices.get(c, tgt(g, 0)), 36));
    EXPECT_EQ(bytes(T::preLightColors.get(c, t0), 12), bytes(T::preLightColors.get(c, tgt(g, 0)), 12));
    // The pointers are not streamed either. They are rebuilt inside one new block, with the
    // colours behind 3 * 12 bytes of positions.
    EXPECT_EQ(T::preLightColors.get(c, t0), T::deltaBlock.get(c, t0) + 36);
    EXPECT_EQ(T::boundingSphere.get(c, t0, 3), 4.5f);
    EXPECT_EQ(T::deltaBlock.get(c, t1), 0u) << "no deltas, no block";
    EXPECT_EQ(T::name.get(c, t1), 0u);
    EXPECT_EQ(T::rleSize.get(c, t2), 0);
    EXPECT_EQ(T::rleArray.get(c, t2), 0u) << "a removed target reads back";
    // No targets: the single integer 0.
    u32 e = geometry(1, 0, 0);
    call(c, 0, RpDMorphGeometryCreateDMorphTargets, e, 0);
    EXPECT_EQ(write(e), words({0}));
    u32 e2 = geometry(1, 0, 0);
    EXPECT_NE(read(e2, words({0})), 0u);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphGeometryGetNumDMorphTargets, e2), 0);

    // Destroying the geometries frees everything (a record of 0 targets stays).
    size_t before = leaks();
    for (u32 x : {g, r}) call(c, 0, RpGeometryDestroy, x);
    EXPECT_LT(leaks(), before);
    // A copy carries none.
    call(c, 0, _rpDMorphGeometryExtCopy, e, g, 0u, 4u);
}

TEST_F(RpDMorphStreamTest, HostileData) {
    // Builds one target record. The length and count fields are passed apart from the bytes they
    // describe, so a row can make them disagree; the lock flags are 0 and the sphere is 16 zero
    // bytes.
    auto target = [](u32 len, Bytes name, u32 flags, u32 runs, u32 d, Bytes rle, Bytes deltas) {
        Bytes b;
        word(b, len);
        b.insert(b.end(), name.begin(), name.end());
        for (u32 v : {flags, 0u, runs, d}) word(b, v);
        b.insert(b.end(), rle.begin(), rle.end());
        b.insert(b.end(), deltas.begin(), deltas.end());
        for (int i = 0; i < 16; i++) b.push_back(0);
        return b;
    };
    auto data = [](u32 n, Bytes t) {
        Bytes b;
        word(b, n);
        b.insert(b.end(), t.begin(), t.end());
        return b;
    };
    // Apart from the fault it is named for, a row stays plausible. The run byte 0x05 covers 5
    // vertices of a geometry that has 4. 0x81 is one changed vertex against a delta count of 2,
    // with the full 24 delta bytes present, so only the sum is wrong. Three position deltas need
    // 36 bytes where 12 and the 16 of the sphere are left.
    struct Row {
        const char* what;
        Bytes b;
    } rows[] = {
        {"negative count", data(0xFFFFFFFF, {})},
        {"more targets than bytes", data(1000, {})},
        {"negative name length", data(1, target(0xFFFFFFFF, {}, 0, 0, 0, {}, {}))},
        {"name beyond the data", data(1, target(500, {0x41, 0}, 0, 0, 0, {}, {}))},
        {"negative run-list size", data(1, target(0, {}, 2, 0xFFFFFFFF, 0, {}, {}))},
        {"negative delta count", data(1, target(0, {}, 2, 1, 0xFFFFFFFF, {0x81}, {}))},
        {"runs beyond the vertices", data(1, target(0, {}, 0, 1, 0, {0x05}, {}))},
        {"runs not summing to the deltas", data(1, target(0, {}, 2, 1, 2, {0x81}, Bytes(24, 0)))},
        {"deltas beyond the data", data(1, target(0, {}, 2, 1, 3, {0x83}, Bytes(12, 0)))},
        {"deltas without runs", data(1, target(0, {}, 2, 0, 1, {}, Bytes(12, 0)))},
        {"sphere cut short", [&] {
             // Dropping the last 4 bytes leaves 12 of the sphere's 16, so the record fails only at
             // its very end.
             Bytes b = data(1, target(0, {}, 0, 1, 0, {0x02}, {}));
             b.resize(b.size() - 4);
             return b;
         }()},
    };
    for (auto& r : rows) {
        u32 g = geometry(4, 0, 0);
        EXPECT_EQ(read(g, r.b), 0u) << r.what;
        // The geometry must still be destroyable after a refused read, whatever the reader had
        // stored by then.
        call(c, 0, RpGeometryDestroy, g);
        error();
    }
}

}  // namespace
