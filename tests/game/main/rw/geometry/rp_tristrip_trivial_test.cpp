// The trivial tri-strip method and the tri-strip method slot.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

// Checks the generator that copies each triangle out as its own three-index strip, down to the
// header bytes, and then the global slot that holds the current method and its data.
class RpTriStripTrivialTest : public GeometryFixture {};

TEST_F(RpTriStripTrivialTest, OneStripPerTriangle) {
    u32 m1 = material(), m2 = material();
    // Room for three triangles but two are added; the sizes below follow the two.
    u32 b = call<u32>(c, 0, _rpBuildMeshCreate, 3u);
    call(c, 0, _rpBuildMeshAddTriangle, b, m1, 0, 1, 2, 0, 0, 0, 0);
    call(c, 0, _rpBuildMeshAddTriangle, b, m2, 2, 1, 3, 1, 0, 0, 0);
    u32 serial = rpMeshGlobals::nextSerialNum.get(c, RW_ENGINE + OFF_MESH);
    u32 h = call<u32>(c, 0, RpBuildMeshGenerateTrivialTriStrip, b, 0x55u);
    ASSERT_NE(h, 0u);
    // 16 for the header, 2 * 12 for the mesh records and 6 * 2 for the indices.
    EXPECT_EQ(live[h], 52u);
    EXPECT_EQ(bytes(h, 16), (std::vector<u8>{1, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RpMesh::material.get(c, h + 16), m1);
    EXPECT_EQ(RpMesh::material.get(c, h + 28), m2);
    // The index runs lie back to back: three 2-byte indices are 6 bytes.
    EXPECT_EQ(RpMesh::indices.get(c, h + 28), RpMesh::indices.get(c, h + 16) + 6);
    EXPECT_EQ(bytes(RpMesh::indices.get(c, h + 16), 12), (std::vector<u8>{0, 0, 1, 0, 2, 0, 2, 0, 1, 0, 3, 0}));
    EXPECT_EQ(rpMeshGlobals::nextSerialNum.get(c, RW_ENGINE + OFF_MESH), serial) << "the counter is untouched";
    EXPECT_EQ(RpBuildMesh::numTriangles.get(c, b), 2u) << "the build mesh is not changed";
    // With the allocation refused, the method returns 0.
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, RpBuildMeshGenerateTrivialTriStrip, b, 0u), 0u);
    grant = -1;
    u32 e = call<u32>(c, 0, _rpBuildMeshCreate, 0u);
    u32 eh = call<u32>(c, 0, RpBuildMeshGenerateTrivialTriStrip, e, 0u);
    // No triangles still gives a real header, with no records or indices behind it and the strip
    // flag set.
    EXPECT_EQ(live[eh], 16u);
    EXPECT_EQ(rd32(c, eh), 1u);
}

TEST_F(RpTriStripTrivialTest, MethodSlot) {
    put_words(SCRATCH, {9, 9});
    // A null method selects the default and also drops the data passed with it, so 0x1234 reads
    // back as 0.
    EXPECT_EQ(call<u32>(c, 0, RpMeshSetTriStripMethod, 0u, 0x1234u), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpMeshGetTriStripMethod, SCRATCH, SCRATCH + 4), 1u);
    EXPECT_EQ(rd32(c, SCRATCH), addr_of::RpBuildMeshGenerateDefaultTriStrip);
    EXPECT_EQ(rd32(c, SCRATCH + 4), 0u);
    call(c, 0, RpMeshSetTriStripMethod, addr_of::RpBuildMeshGenerateTrivialTriStrip, 0x42u);
    EXPECT_EQ(rpMeshTriStripMethod.get(c), addr_of::RpBuildMeshGenerateTrivialTriStrip);
    EXPECT_EQ(rpMeshTriStripData.get(c), 0x42u);
    EXPECT_EQ(call<u32>(c, 0, RpMeshGetTriStripMethod, 0u, 0u), 1u);
    // The slot now holds the trivial method, so the old default address here shows that null
    // outputs were skipped.
    EXPECT_EQ(rd32(c, SCRATCH), addr_of::RpBuildMeshGenerateDefaultTriStrip) << "nothing written";
}

}  // namespace
