// Model and animation handles, the Vrek eye light, the movement-script
// switch and binding, the camera settings and the player's speed.
#include <gtest/gtest.h>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_area_fixture.h"

using M = FMAP_ModelRec;
using T = FMAP_TaskWork;

// Checks small model and animation routines against model records, a task work area and global
// bytes placed in emulated memory. Lookups are judged by their return value, setters by the memory
// they change, and routines that hand work on by the arguments their faked callees receive. The
// speed is read from float register f[0] instead of the return value.
class ModelHandlesTest : public NpcAreaFixture {};

TEST_F(ModelHandlesTest, HandlesOfModelsShadowsAndAnimations) {
    model({.modelId = 5, .handle = 12, .shadow = 0xFFFF});
    model({.modelId = 6, .handle = -1, .shadow = 0x8007});  // the shadow switched off
    model({.modelId = 7, .shadow = 9});
    EXPECT_EQ(run(N.FMAP_getModelHandle, {5}), 12);
    EXPECT_EQ(run(N.FMAP_getModelHandle, {6}), -1);
    EXPECT_EQ(run(N.FMAP_getModelHandle, {8}), -1);
    // Only the low 15 bits come back: 0xFFFF gives 0x7FFF and 0x8007 gives 7. A model without a
    // record gives -1, so the two failures stay distinct.
    EXPECT_EQ(run(N.FMAP_getModelHandle2, {5}), 0x7FFF);
    EXPECT_EQ(run(N.FMAP_getModelHandle2, {6}), 7);
    EXPECT_EQ(run(N.FMAP_getModelHandle2, {7}), 9);
    EXPECT_EQ(run(N.FMAP_getModelHandle2, {8}), -1);
    s32 handle = -1;
    fake(fn(R.FMAP_AnHandleSerch), [&](EeCtx* c) { ret(c, handle); });
    // The animation handle is cut the same way, so a failed search (-1) reads as 0x7FFF, not -1.
    EXPECT_EQ(run(N.FMAP_getAnimeHandle, {5010}), 0x7FFF);
    handle = (s16)0x8005;
    EXPECT_EQ(run(N.FMAP_getAnimeHandle, {5010}), 5);
    EXPECT_EQ(calls_to(fn(R.FMAP_AnHandleSerch)).at(0).a[0], 5010u);
}

// The light is switched in the model's render group; the state byte of a
// Vrek model record follows it, any other record has none.
TEST_F(ModelHandlesTest, TheEyeLightOfAVrekModelAndItsStateByte) {
    constexpr u32 MODEL = 0x1E40000;
    fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODEL + 0x80 * arg<u32>(c, 0)); });
    fake(fn(R.FMAP_LDVREK_LightModelDisp));
    // Handle 3 makes the faked model address MODEL + 0x180; its signed byte at +8 must arrive as
    // the third call argument, -2.
    st<s8>(c, MODEL + 0x80 * 3 + 8, -2);
    u32 vreks = global(R.FMAP_vrekModelRecTbl_hi), lights = global(R.FMAP_vrekEyeLightTbl_hi);
    model({.modelId = 1094, .handle = 3}, vreks + 2 * M::SIZE);
    model({.modelId = 900, .handle = 3});
    model({.modelId = 901, .handle = -1});
    // 5 is a value the routine does not write in these cases, so a touched neighbour would show.
    put(lights, {5, 5, 5, 5, 5, 5, 5});
    struct Case {
        s16 id, on;
        s32 mode;
        u8 state2;
    };
    // The order matters: the second case leaves byte 2 at 0, and the third turns on the light of a
    // plain record, which must not set it back to 1. Any nonzero switch, here -1, asks for mode 2,
    // and zero for mode 1.
    for (Case k : {Case{1094, -1, 2, 1}, Case{1094, 0, 1, 0}, Case{900, 1, 2, 0}}) {
        calls.clear();
        run(N.FMAP_setEyeLightModel, {(u32)(s32)k.id, (u32)(s32)k.on});
        auto v = calls_to(fn(R.FMAP_LDVREK_LightModelDisp));
        ASSERT_EQ(v.size(), 1u) << k.id;
        EXPECT_EQ((s32)v[0].a[0], 3);
        EXPECT_EQ((s32)v[0].a[1], k.id);
        EXPECT_EQ((s32)v[0].a[2], -2);
        EXPECT_EQ((s32)v[0].a[3], k.mode) << k.id << " " << k.on;
        EXPECT_EQ(ld<u8>(c, lights + 2), k.state2) << k.id << " " << k.on;
    }
    for (u32 i : {0u, 1u, 3u, 4u, 5u, 6u}) EXPECT_EQ(ld<u8>(c, lights + i), 5) << i;
    calls.clear();
    // 901 has a record but no handle, 902 has no record; neither may reach the light call.
    run(N.FMAP_setEyeLightModel, {901, 1});
    run(N.FMAP_setEyeLightModel, {902, 1});
    EXPECT_TRUE(calls_to(fn(R.FMAP_LDVREK_LightModelDisp)).empty());
}

// Off sets bit 0x40 and on clears it, leaving the other bits of 0x81 alone. Calling off twice
// proves that the bit is set, not toggled.
TEST_F(ModelHandlesTest, MovementScriptsSwitchOffAndOnAndBindToAnNpc) {
    T::mode.set(c, work(), 0x81);
    run(N.FMAP_MoveAutoOFF);
    run(N.FMAP_MoveAutoOFF);
    EXPECT_EQ(T::mode.get(c, work()), 0xC1);
    run(N.FMAP_MoveAutoON);
    EXPECT_EQ(T::mode.get(c, work()), 0x81);
    fake(fn(N.FMAP_setIdoScriptOff));
    fake(fn(N.FMAP_setIdoScript), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 3 ? 1 : 0); });
    // Script -1 releases the NPC through the off routine and binds nothing. Any other number goes
    // to the binding routine, with script first and NPC second, and its result is handed back.
    run(N.FMAP_setIdoScriptModel, {5, (u32)-1});
    EXPECT_EQ(run(N.FMAP_setIdoScriptModel, {5, 3}), 1);
    EXPECT_EQ(run(N.FMAP_setIdoScriptModel, {5, 4}), 0);
    auto off = calls_to(fn(N.FMAP_setIdoScriptOff));
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ((s32)off[0].a[0], -1);
    EXPECT_EQ(off[0].a[1], 5u);
    auto on = calls_to(fn(N.FMAP_setIdoScript));
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].a[0], 3u);
    EXPECT_EQ(on[0].a[1], 5u);
}

// Values are cut, not clamped: 0x100 becomes 0x00 rather than 0xFF.
TEST_F(ModelHandlesTest, CameraSettingsKeepTheirLowBits) {
    run(N.FMAP_CameraClearColor, {0x1FF, 0x100, 0x80});
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_bgColorR_hi)), 0xFF);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_bgColorG_hi)), 0x00);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_bgColorB_hi)), 0x80);
    run(N.FMAP_setNomalCameraTarget, {0x12345});
    EXPECT_EQ(ld<u16>(c, at(N.FMAP_normalCameraTarget)), 0x2345);
}

TEST_F(ModelHandlesTest, TheSpeedIsZeroWithoutATaskOrWork) {
    T::moveDist.set(c, work(), 2.5f);
    run(N.FMAP_getSpeed);
    EXPECT_EQ(c->f[0], 2.5f);
    st<u32>(c, TASK_REC + 4, 0);
    run(N.FMAP_getSpeed);
    EXPECT_EQ(c->f[0], 0.0f);
    // The run before left 0 here, so without this a routine that never wrote the register would
    // pass.
    c->f[0] = 1;
    st<u32>(c, global(R.FMAP_taskRecPtr_hi), 0);
    run(N.FMAP_getSpeed);
    EXPECT_EQ(c->f[0], 0.0f);
}

// The caller's buffer goes in as the first list and the second is 0, the reverse of how the walk
// animation loader asks for its ids.
TEST_F(ModelHandlesTest, TheCharacterListIsTheAreasCharactersBelowSixty) {
    fake(fn(N.FMAP_getCharaIdList));
    run(N.FMAP_getCharaALL, {0x1E00000});
    auto v = calls_to(fn(N.FMAP_getCharaIdList));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].a[0], 0x1E00000u);
    EXPECT_EQ(v[0].a[1], 0u);
}
