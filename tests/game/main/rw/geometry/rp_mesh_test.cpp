// Mesh headers and build meshes: growth, the zero-head rule of destroy, the
// mesh walk, the serial counter and the module's open count.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using B = RpBuildMesh;

class RpMeshTest : public GeometryFixture {
protected:
    // The triangle uses the vertices v, v + 1 and v + 2. The last argument is wider than its
    // 16-bit field, and 0x10005 is stored as 5.
    u32 add(u32 b, u16 v) {
        return call<u32>(c, 0, _rpBuildMeshAddTriangle, b, 0x5000u, v, v + 1, v + 2, 7, 8, 9, 0x10005);
    }
};

TEST_F(RpMeshTest, BuildMeshGrowth) {
    u32 b = call<u32>(c, 0, _rpBuildMeshCreate, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(B::triangleBufferSize.get(c, b), 0u);
    EXPECT_EQ(B::meshTriangles.get(c, b), 0u);
    EXPECT_EQ(add(b, 1), b);
    // Created empty, the array grows by one 20-byte triangle when it is full: 20, then 40.
    EXPECT_EQ(alloc_log.back(), (std::pair<u32, u32>{20, 0x1030502}));
    add(b, 4);
    EXPECT_EQ(alloc_log.back().first, 40u);
    u32 t = B::meshTriangles.get(c, b) + 20;
    EXPECT_EQ(bytes(t, 6), (std::vector<u8>{4, 0, 5, 0, 6, 0}));
    EXPECT_EQ(rd32(c, t + 8), 0x5000u);
    EXPECT_EQ(bytes(t + 12, 8), (std::vector<u8>{7, 0, 8, 0, 9, 0, 5, 0}));
    EXPECT_EQ(call<u32>(c, 0, _rpBuildMeshDestroy, b), 1u);

    // Room for three is taken in one request of 60 bytes, so three adds ask for no memory and the
    // fourth grows it to 80.
    b = call<u32>(c, 0, _rpBuildMeshCreate, 3u);
    EXPECT_EQ(alloc_log.back().first, 60u);
    size_t before = alloc_log.size();
    for (u16 i = 0; i < 3; i++) add(b, i);
    EXPECT_EQ(alloc_log.size(), before);
    add(b, 3);
    EXPECT_EQ(alloc_log.back().first, 80u);
    grant = 0;
    EXPECT_EQ(add(b, 4), 0u);
    // The refused fifth triangle leaves the count at 4.
    EXPECT_EQ(B::numTriangles.get(c, b), 4u);
    EXPECT_EQ(error().code, (s32)0x80000013u);
    grant = -1;
    call(c, 0, _rpBuildMeshDestroy, b);
    // A refused array gives the entry back.
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpBuildMeshCreate, 2u), 0u);
    grant = -1;
    EXPECT_EQ(leaks(), 0u);
    u32 b2 = call<u32>(c, 0, _rpBuildMeshCreate, 0u);
    EXPECT_EQ(b2, b) << "the free-list entry came back";
}

TEST_F(RpMeshTest, DestroyAndWalk) {
    u32 h = call<u32>(c, 0, _rpMeshHeaderCreate, 16u + 36u);
    EXPECT_EQ(alloc_log.back(), (std::pair<u32, u32>{52, 0x30502}));
    put_words(h, {0, 0, 0, 0});
    EXPECT_EQ(call<u32>(c, 0, _rpMeshDestroy, h), 1u);
    EXPECT_TRUE(live.count(h)) << "an all-zero head is left alone";
    // The low half of the second word is the number of meshes, 3, and the last word is the
    // distance from the end of the 16-byte head to the first one: 16 + 12 = 28, the next at 40.
    // The stop comes on the second call.
    put_words(h, {0, 0x00010003u, 0, 12});
    callback_stop_at = 1;
    EXPECT_EQ(call<u32>(c, 0, _rpMeshHeaderForAllMeshes, h, CALLBACK, 9u), h);
    EXPECT_EQ(callback_args, (std::vector<u32>{h + 28, h + 40}));
    EXPECT_EQ(calls_to(CALLBACK)[0].a[1], h);
    EXPECT_EQ(calls_to(CALLBACK)[0].a[2], 9u);
    callback_args.clear();
    // No meshes, but the upper half of the second word is not zero, so the head is not all zero
    // and the destroy frees the block.
    put_words(h, {0, 0x00010000u, 0, 0});
    call(c, 0, _rpMeshHeaderForAllMeshes, h, CALLBACK, 9u);
    EXPECT_TRUE(callback_args.empty());
    EXPECT_EQ(call<u32>(c, 0, _rpMeshDestroy, h), 1u);
    EXPECT_FALSE(live.count(h));
    u32 h2 = call<u32>(c, 0, _rpMeshHeaderCreate, 16u);
    call(c, 0, _rpMeshHeaderDestroy, h2);
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpMeshTest, SerialsTablesAndOpens) {
    u32 g = RW_ENGINE + OFF_MESH;
    EXPECT_EQ(bytes(g + 8, 17), (std::vector<u8>{3, 4, 5, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6}));
    EXPECT_EQ(bytes(g + 40, 6), (std::vector<u8>{4, 8, 0, 1, 2, 16}));
    EXPECT_EQ(call<s32>(c, 0, _rpMeshGetNextSerialNumber), 1);
    EXPECT_EQ(call<s32>(c, 0, _rpMeshGetNextSerialNumber), 2);
    // The counter is handed out first and then moved on, as a signed 16-bit value: 0x8000 comes
    // back as -32768, and after 0xFFFF it wraps to 0.
    rpMeshGlobals::nextSerialNum.set(c, g, 0x8000);
    EXPECT_EQ(call<s32>(c, 0, _rpMeshGetNextSerialNumber), -32768);
    rpMeshGlobals::nextSerialNum.set(c, g, 0xFFFF);
    call(c, 0, _rpMeshGetNextSerialNumber);
    EXPECT_EQ(rpMeshGlobals::nextSerialNum.get(c, g), 0);

    u32 fl = rpBuildMeshFreeList.get(c);
    ASSERT_NE(fl, 0u);
    // A second open shares the free list and only raises the count to 2. Opens and closes have to
    // pair up: the list goes away with the close that brings the count to 0.
    EXPECT_EQ(call<u32>(c, 0, _rpMeshOpen, RW_ENGINE, (u32)OFF_MESH, 48u), RW_ENGINE);
    EXPECT_EQ(rpBuildMeshFreeList.get(c), fl);
    EXPECT_EQ(rpMeshModuleCount.get(c), 2);
    call(c, 0, _rpMeshClose, RW_ENGINE, (u32)OFF_MESH, 48u);
    EXPECT_EQ(rpBuildMeshFreeList.get(c), fl);
    call(c, 0, _rpMeshClose, RW_ENGINE, (u32)OFF_MESH, 48u);
    EXPECT_EQ(rpBuildMeshFreeList.get(c), 0u);
    EXPECT_EQ(rpMeshModuleCount.get(c), 0);
}

}  // namespace
