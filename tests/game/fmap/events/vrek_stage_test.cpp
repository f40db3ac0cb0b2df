/*
 * Builds the viewer's stage with initVrekModel and takes it down with endVrekModel, against fakes
 * that keep the live cameras, scenes and lights in sets. Each view gets one camera, one scene and
 * four lights filled from a table, and the caller's aspect ratio arrives in f12. The tests read
 * the resulting camera and light memory, then check that the teardown leaves the sets empty. A
 * last test runs the teardown with no views, with and without a viewer task.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_records.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {
using L4 = VrekViewLight;

class VrekStageTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        b3d_fakes();
        // The argument is a double passed as raw bits in an integer register, hence the bit_cast.
        fake(dll_main_calls.tan.addr, [](EeCtx* c) { ret(c, std::tan(std::bit_cast<double>(c->r[R_A0].d[0]))); });
        // The matrix calls go on to working implementations, so the light matrices below hold real
        // results.
        fake(dll_main_calls.sceVu0UnitMatrix.addr, [](EeCtx* c) { ::sceVu0UnitMatrix(c); });
        fake(dll_main_calls.sceVu0RotMatrixX.addr, [](EeCtx* c) { ::sceVu0RotMatrixX(c); });
        fake(dll_main_calls.sceVu0RotMatrixY.addr, [](EeCtx* c) { ::sceVu0RotMatrixY(c); });
        fake(dll_main_calls.sceVu0RotMatrixZ.addr, [](EeCtx* c) { ::sceVu0RotMatrixZ(c); });
        // Light 0 ambient, 1 directional by angles, 2 directional by a
        // quaternion, 3 a point light.
        u32 t = at(E.VrekViewLightTbl);
        const u8 kinds[4] = {0, 1, 0x81, 2};
        // Colour, flags and radius grow with j, so a light filled from the wrong entry shows.
        for (u32 j = 0; j < 4; j++) {
            u32 e = t + L4::SIZE * j;
            wr8(c, e + 1, kinds[j]);
            put(e + L4::colour, {(u8)(10 + j), 20, 30, 40});
            L4::flags.set(c, e, (u16)(0x100 + j));
            L4::radius.set(c, e, 5.0f + (float)j);
            L4::cone.set(c, e, 0.25f);
        }
        // Entry 1 holds three angles, here 0.5 about y; entry 2 holds the four quaternion
        // components in the same place.
        put_f(t + L4::SIZE + 16, {0.0f, 0.5f, 0.0f});
        put_f(t + 2 * L4::SIZE + 16, {0.1f, 0.2f, 0.3f, 0.9f});
    }
};

TEST_F(VrekStageTest, OneViewToTheDisplayAndItsTeardown) {
    c->f[12] = 0.75f;
    // 0xFFFF in place of a texture slot means the display; the camera keeps it as -1 at offset 18.
    run(E.initVrekModel, {1, 0xFFFF});
    EXPECT_EQ(live.cameras, (std::set<s32>{17}));
    EXPECT_EQ(live.scenes, (std::set<s32>{2}));
    EXPECT_EQ(live.lights, (std::set<s32>{2, 3, 4, 5}));
    u32 cam = camera(17);
    EXPECT_EQ((s8)rd8(c, cam + 17), 2);
    EXPECT_EQ((s16)rd16(c, cam + 18), -1);
    EXPECT_EQ(rd16(c, cam + 32) & 3, 3u);
    EXPECT_EQ((s16)rd16(c, cam + 34), -1);
    EXPECT_EQ(rd32(c, cam + 76), 0u);
    EXPECT_EQ(f32(cam + 52), 1.0f);
    EXPECT_EQ(f32(cam + 56), 100.0f);
    // The same tangent gives both extents: the value at 64 is the one at 60 times the aspect of
    // 0.75 from f12.
    const float w = (float)std::tan(0.3455577492713928);
    EXPECT_EQ(f32(cam + 60), w);
    EXPECT_EQ(f32(cam + 64), w * 0.75f);
    auto scene = calls_to(dll_main_calls.B3D_MakeSceneSpace.addr);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ((u32)scene[0].a[0], at(E.VrekViewSceneMin));
    EXPECT_EQ((u32)scene[0].a[1], at(E.VrekViewSceneMax));
    // The ambient and directional lights take the table's values; the point
    // light only its scene.
    for (s32 j = 0; j < 4; j++) {
        // Light handles start at 2, so table entry j became light 2 + j.
        u32 g = light(2 + j);
        EXPECT_EQ((s8)rd8(c, g + 8), 2) << j;
        EXPECT_EQ(rd8(c, g + 24), j < 3 ? 10 + j : 0xFF) << j;
        EXPECT_EQ(rd16(c, g + 10), j < 3 ? 0x100u + (u32)j : 0u) << j;
    }
    // Light 3 comes from entry 1, so its radius is 5 + 1.
    EXPECT_EQ(f32(light(3) + 12), 6.0f);
    EXPECT_EQ(f32(light(3) + 16), 0.25f);
    u32 m = light_matrix(3);
    EXPECT_NEAR(f32(m + 0), std::cos(0.5f), 1e-6f);
    EXPECT_NEAR(f32(m + 32), std::sin(0.5f), 1e-6f);
    // Just entry 2, of kind 0x81, goes through the quaternion conversion, and it became light 4.
    auto quat = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(quat.size(), 1u);
    EXPECT_EQ((u32)quat[0].a[0], light_matrix(4));
    EXPECT_EQ(quat[0].f[3], 0.9f);

    run(E.endVrekModel);
    EXPECT_TRUE(live.cameras.empty());
    EXPECT_TRUE(live.scenes.empty());
    EXPECT_TRUE(live.lights.empty());
}

TEST_F(VrekStageTest, TwoViewsIntoTextureSlotsAndTheCallersAspect) {
    c->f[12] = 0.5f;  // passed on unchanged
    run(E.CALL_Test, {2, 5});
    // The slot given is the first view's, and the next view takes the one after it: 5, then 6.
    EXPECT_EQ(rd16(c, camera(17) + 18), 5u);
    EXPECT_EQ(rd16(c, camera(18) + 18), 6u);
    EXPECT_EQ((s8)rd8(c, camera(18) + 17), 3);
    // Four lights for each view: 2 to 5 belong to scene 2, 6 to 9 to scene 3.
    EXPECT_EQ(live.lights, (std::set<s32>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ((s8)rd8(c, light(9) + 8), 3);
    EXPECT_EQ(f32(camera(18) + 64), fpu_mul(f32(camera(18) + 60), 0.5f));
    // The camera number is read as a signed halfword, so 0xFFFF comes back as -1.
    EXPECT_EQ(run(E.cameraVrekModel, {0xFFFF}), -1);
    EXPECT_EQ(run(E.cameraVrekModel, {17}), 17);
}

// With no view the teardown still releases viewer slots 0, 1 and 2, but
// never slot 3.
TEST_F(VrekStageTest, TeardownReleasesThreeViewerSlots) {
    const u32 rec = TEST_DATA, work = TEST_DATA + 0x100;
    // A hand-made task record whose second word points to the slots' memory, enough for the
    // teardown to find them.
    put_words(rec, {0, work, 0, 0});
    // Faked, because the slot memory is not set up for a real release; the slot addresses passed
    // are what counts.
    fake(at(E.releaseVrekModel));
    run(E.initVrekModel, {0, 0xFFFF});
    EXPECT_EQ(rd8(c, at(E.VrekViewCount)), 0);
    EXPECT_TRUE(live.cameras.empty());
    run(E.endVrekModel);  // no viewer: nothing to release
    EXPECT_TRUE(calls_to(at(E.releaseVrekModel)).empty());
    wr32(c, at(E.VrekViewTaskRec), rec);
    run(E.endVrekModel);
    auto released = calls_to(at(E.releaseVrekModel));
    ASSERT_EQ(released.size(), 3u);
    // Slots lie 48 bytes apart, so the three releases go to work, work + 48 and work + 96.
    for (u32 s = 0; s < 3; s++) EXPECT_EQ((u32)released[s].a[0], work + 48 * s);
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_DelCamera.addr).empty());
}

}  // namespace
