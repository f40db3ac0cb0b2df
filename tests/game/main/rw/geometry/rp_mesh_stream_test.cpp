// The bin-mesh data: the bytes of a header with and without indices, the
// 256-index blocks, 16-bit truncation, serial numbers and hostile input.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using H = RpMeshHeader;
using ME = RpMesh;
using Bytes = std::vector<u8>;

// OWNER is just enough of an owner for these calls: a type byte at 0 and a flags word at 8, at
// first a geometry that is not native. Meshes name their material in the stream by its index in
// LIST, where a is 0 and b is 1.
class RpMeshStreamTest : public GeometryFixture {
protected:
    static constexpr u32 OWNER = SCRATCH + 0x100, LIST = SCRATCH + 0x200;
    u32 a = 0, b = 0;
    void SetUp() override {
        GeometryFixture::SetUp();
        wr8(c, OWNER, rpGEOMETRY);
        wr32(c, OWNER + 8, 0);
        call(c, 0, _rpMaterialListInitialize, LIST);
        a = material();
        b = material();
        call(c, 0, _rpMaterialListAppendMaterial, LIST, a);
        call(c, 0, _rpMaterialListAppendMaterial, LIST, b);
    }
    // A header of meshes {count, material}, indices 0, 1, 2, ... per mesh.
    u32 header(std::vector<std::pair<u32, u32>> meshes, u32 flags = 1) {
        u32 total = 0;
        for (auto& m : meshes) total += m.first;
        u32 h = call<u32>(c, 0, _rpMeshHeaderCreate, 16 + 12 * (u32)meshes.size() + 2 * total);
        put_words(h, {flags, (u32)meshes.size(), total, 0});
        u32 slot = h + 16 + 12 * (u32)meshes.size();
        for (u32 i = 0; i < meshes.size(); i++) {
            put_words(h + 16 + 12 * i, {slot, meshes[i].first, meshes[i].second});
            for (u32 k = 0; k < meshes[i].first; k++, slot += 2) st<u16>(c, slot, (u16)(10 * i + k));
        }
        return h;
    }
    Bytes write(u32 h) {
        u32 s = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, _rpMeshWrite, h, OWNER, s, LIST), s);
        return written(s);
    }
    u32 read(const Bytes& d) { return call<u32>(c, 0, _rpMeshRead, open_memory_read(d), OWNER, LIST); }
    static Bytes words(std::initializer_list<u32> w) {
        Bytes out;
        for (u32 v : w) word(out, v);
        return out;
    }
};

TEST_F(RpMeshStreamTest, TheSixtyByteExample) {
    u32 h = header({{3, b}, {5, 0x9999}});
    // 12 bytes of head, 8 per mesh and 4 per index: 12 + 16 + 32 = 60. Indices are 16 bits in
    // memory and 32 in the stream.
    EXPECT_EQ(call<u32>(c, 0, _rpMeshSize, h, OWNER), 60u);
    Bytes want = words({1, 2, 8, 3, 1, 0, 1, 2, 5, 0, 10, 11, 12, 13, 14});
    EXPECT_EQ(write(h), want) << "a material not in the list is written as 0";
    u32 r = read(want);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(H::numMeshes.get(c, r), 2);
    EXPECT_EQ(H::totalIndicesInMesh.get(c, r), 8u);
    EXPECT_EQ(ME::material.get(c, r + 16), b);
    EXPECT_EQ(ME::material.get(c, r + 28), a);
    // Indices start after the two 12-byte records, and the second mesh's 3 * 2 = 6 bytes later.
    // Offset 8 there is its fifth index, 14.
    EXPECT_EQ(ME::indices.get(c, r + 16), r + 16 + 24);
    EXPECT_EQ(ME::indices.get(c, r + 28), r + 16 + 24 + 6);
    EXPECT_EQ(ld<u16>(c, r + 16 + 24 + 6 + 8), 14);
    u32 r2 = read(want);
    EXPECT_EQ(H::serialNum.get(c, r2), (u16)(H::serialNum.get(c, r) + 1));

    // A native owner: 28 bytes, no indices; every index pointer past the records.
    wr32(c, OWNER + 8, rpGEOMETRYNATIVE);
    // Head and mesh records alone: 12 + 16 = 28. The index counts are still written.
    EXPECT_EQ(call<u32>(c, 0, _rpMeshSize, h, OWNER), 28u);
    Bytes nat = write(h);
    EXPECT_EQ(nat, words({1, 2, 8, 3, 1, 5, 0}));
    u32 rn = read(nat);
    ASSERT_NE(rn, 0u);
    EXPECT_EQ(live[rn], 16u + 32);
    EXPECT_EQ(ME::indices.get(c, rn + 16), rn + 40);
    EXPECT_EQ(ME::indices.get(c, rn + 28), rn + 40);
    // Another kind of owner (a sector's world that is native or not: type 7).
    wr8(c, OWNER, 7);
    // The word at 8 is 0 for both types below, so the type byte alone makes the difference between
    // 60 and 28.
    wr32(c, OWNER + 8, 0);
    EXPECT_EQ(call<u32>(c, 0, _rpMeshSize, h, OWNER), 60u);
    wr8(c, OWNER, 3);
    EXPECT_EQ(call<u32>(c, 0, _rpMeshSize, h, OWNER), 28u);
}

TEST_F(RpMeshStreamTest, BlocksAndTruncation) {
    u32 h = header({{600, a}}, 0);
    u32 s = open_memory_write();
    calls.clear();
    call(c, 0, _rpMeshWrite, h, OWNER, s, LIST);
    Bytes d = written(s);
    // 600 indices are two full blocks of 256 and one of 88. The first index begins at byte 12 + 8
    // = 20 and is stored low byte first.
    ASSERT_EQ(d.size(), 12u + 8 + 2400);
    // 0x12345 reads back as 0x2345.
    d[20] = 0x45;
    d[21] = 0x23;
    d[22] = 0x01;
    u32 r = read(d);
    ASSERT_NE(r, 0u);
    u32 idx = ME::indices.get(c, r + 16);
    EXPECT_EQ(ld<u16>(c, idx), 0x2345);
    for (u32 k = 1; k < 600; k++) ASSERT_EQ(ld<u16>(c, idx + 2 * k), (u16)k) << k;
    // A mesh count of 0: a header with no meshes.
    u32 e = read(words({0, 0, 0}));
    ASSERT_NE(e, 0u);
    EXPECT_EQ(H::numMeshes.get(c, e), 0);
}

TEST_F(RpMeshStreamTest, Refusals) {
    struct Row {
        const char* what;
        Bytes data;
        int grant;
    } rows[] = {
        {"material index beyond the list", words({0, 1, 3, 3, 2, 0, 1, 2}), -1},
        {"negative material index", words({0, 1, 3, 3, 0xFFFFFFFF, 0, 1, 2}), -1},
        {"counts above the total", words({0, 2, 3, 3, 0, 0, 1, 2, 3, 0, 0, 1, 2}), -1},
        {"more than 65535 meshes", words({0, 65536, 0}), -1},
        {"indices missing", words({0, 1, 3, 3, 0}), -1},
        {"mesh record cut short", words({0, 2, 3, 3, 0, 0, 1, 2}), -1},
        {"head cut short", Bytes{0, 0, 0, 0, 1, 0}, -1},
        {"block refused", words({0, 1, 3, 3, 0, 0, 1, 2}), 0},
    };
    // Whichever step a row stops at, the read answers 0 and gives back what it had allocated. In
    // the third row the counts 3 + 3 = 6 exceed the total of 3 announced in the head.
    for (auto& r : rows) {
        u32 s = open_memory_read(r.data);
        // Taken once the stream is open, and the grant is set after it too, so that only what the
        // read itself allocates is measured.
        size_t before = leaks();
        grant = r.grant;
        EXPECT_EQ(call<u32>(c, 0, _rpMeshRead, s, OWNER, LIST), 0u) << r.what;
        grant = -1;
        EXPECT_EQ(leaks(), before) << r.what;
        error();
    }
}

}  // namespace
