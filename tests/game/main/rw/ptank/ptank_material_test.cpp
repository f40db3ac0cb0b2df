// The tank's material replacement: the list entry, every triangle, or the
// one mesh of a geometry without triangles.
#include "support/game/main/rw/ptank/ptank_sky_fixture.h"


// Runs the material setter on a tank whose geometry holds one list entry, with the lock and
// triangle calls faked. What the setter does shows up in the ordered log and in the fields of the
// two materials, so each test compares both.
class PTankMaterialTest : public PTankSkyFixture {
protected:
    u32 a = 0, g = 0, list = 0, old_mat = 0, new_mat = 0;
    void SetUp() override {
        PTankSkyFixture::SetUp();
        u32 d;
        a = tank(4, 0x10000003, 0, &d);
        g = call<u32>(c, 0, libc::calloc, 1u, 0x60u);
        list = call<u32>(c, 0, libc::calloc, 1u, 8u);
        old_mat = call<u32>(c, 0, libc::calloc, 1u, 0x20u);
        new_mat = call<u32>(c, 0, libc::calloc, 1u, 0x20u);
        // A marker value: the triangle test expects to find it on the new material afterwards, so
        // the pipeline must be carried over from the old one.
        RpMaterial::pipeline.set(c, old_mat, 0x919E);
        RpMaterial::refCount.set(c, new_mat, 1);
        st<u32>(c, list, old_mat);
        RpGeometry::materials.set(c, g, list);
        RpGeometry::numMaterials.set(c, g, 1);
        RpAtomic::geometry.set(c, a, g);
        fake(addr_of::RpGeometryLock, [this](EeCtx* c) {
            log.push_back("lock " + hx(arg(c, 1)));
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpGeometryTriangleSetMaterial, [this](EeCtx* c) {
            // Logged as the offset from 0x7000, where the test places its triangle array.
            log.push_back("triangle +" + hx(arg(c, 1) - 0x7000) + " " + (arg(c, 2) == new_mat ? "new" : hx(arg(c, 2))));
            ret(c, arg(c, 0));
        });
    }
    u32 set(u32 m) { return call<u32>(c, 0, addr_of::RpPTankAtomicSetMaterial, a, m); }
};

TEST_F(PTankMaterialTest, TrianglesAllTakeTheNewMaterial) {
    // Three triangles of 8 bytes each give the offsets 0, 8 and 10 (hex) in the log.
    RpGeometry::numTriangles.set(c, g, 3);
    RpGeometry::triangles.set(c, g, 0x7000);
    EXPECT_EQ(set(new_mat), a);
    EXPECT_EQ(log, (std::vector<std::string>{"lock 1", "triangle +0 new", "triangle +8 new", "triangle +10 new",
                                             "geometry unlock"}));
    EXPECT_EQ(ld<u32>(c, list), new_mat);
    EXPECT_EQ(RpMaterial::pipeline.get(c, new_mat), 0x919Eu);
    EXPECT_EQ(RpMaterial::refCount.get(c, new_mat), 1);  // the list entry takes no reference
}

TEST_F(PTankMaterialTest, WithoutTrianglesTheMeshIsReplacedAndZeroReturned) {
    u32 mh = call<u32>(c, 0, libc::calloc, 1u, 28u);
    // One mesh: the count is the 16-bit field at +4, and the mesh's material pointer is the last
    // word of the 28 bytes, at +24.
    st<u16>(c, mh + 4, 1);
    st<u32>(c, mh + 24, old_mat);
    RpGeometry::mesh.set(c, g, mh);
    EXPECT_EQ(set(new_mat), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"material destroy " + hx(old_mat)}));
    EXPECT_EQ(ld<u32>(c, mh + 24), new_mat);
    // The 1 from SetUp plus one reference held by the mesh.
    EXPECT_EQ(RpMaterial::refCount.get(c, new_mat), 2);
    // A 0 material clears the list entry and the mesh.
    log.clear();
    EXPECT_EQ(set(0), 0u);
    EXPECT_EQ(ld<u32>(c, list), 0u);
    EXPECT_EQ(ld<u32>(c, mh + 24), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"material destroy " + hx(new_mat)}));
}

TEST_F(PTankMaterialTest, NoMeshHeaderNothingButTheList) {
    // The geometry came zeroed from calloc, so it has neither triangles nor a mesh header.
    EXPECT_EQ(set(new_mat), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ld<u32>(c, list), new_mat);
}
