// The field map's scene set-up and release, and the slot wrappers of its
// models, particle systems, texture dictionaries and animations.
#include <gtest/gtest.h>

#include "game/fmap/field/scene_setup.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/libm.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

namespace X = field_scene;

// Runs the scene set-up and release against emulated memory with the 3-D layer faked. SetUp builds
// light, camera and area records plus the descriptor tables the code reads; each test picks a map
// with set_map, runs FMAP_setupScene and then reads back what was written. Calls are logged by the
// fixture and add up over a test, so counts after a second run include the first unless calls is
// cleared.
class FieldSceneTest : public FieldFixture {
protected:
    // Light records lie 64 bytes apart from LIGHTS, and so do their matrices from FRAMES. The
    // camera's matrix sits at FRAMES + 0x200, clear of the three light matrices, which end at
    // FRAMES + 0xC0.
    static constexpr u32 LIGHTS = 0x1A00000, CAMERA = 0x1A01000, FRAMES = 0x1A02000, AREA = 0x1A10000;
    // The tests read the results at fixed offsets from this base: camera handle at +84, scene word
    // at +88, three light handles at +92, +96 and +100, and the area handle at +104.
    u32 W = 0;
    // Result of the faked FMAP_calcCameraMatrix. At zero the fake leaves its output matrix alone;
    // otherwise it fills sixteen floats with 10 to 25, so each copied element can be told from its
    // neighbours.
    s32 calc_result = 0;

    void SetUp() override {
        FieldFixture::SetUp();
        W = make_task();
        st<s16>(c, W + 104, 5);
        // The area record is given for handle 5 alone, so the values checked at AREA + 116 and +
        // 120 also prove that the handle was taken from W + 104.
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 5 ? AREA : 0xFFFFFFFFu); });
        // The low byte and the whole word differ on purpose: 0x107 must be kept whole at W + 88,
        // while lights and camera receive just 7.
        fake(dll_main_calls.B3D_MakeSceneSpace.addr, [](EeCtx* c) { ret(c, 0x107); });
        fake(dll_main_calls.B3D_MakeLight.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
        // A slot outside 0 to 2 gives a null record, as a failed light handle of -1 would.
        fake(dll_main_calls.B3D_GetLight.addr, [](EeCtx* c) {
            s32 s = arg<s32>(c, 0);
            ret(c, s >= 0 && s < 3 ? LIGHTS + 64 * (u32)s : 0u);
        });
        for (u32 i = 0; i < 3; i++) {
            st<u32>(c, LIGHTS + 64 * i + 20, FRAMES + 64 * i);
            // Elements 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so each light starts
            // with the identity.
            for (u32 k = 0; k < 16; k++) st<float>(c, FRAMES + 64 * i + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
        }
        fake(dll_main_calls.B3D_CreateCamera.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 0)); });
        // Only handle 3 leads to the camera record, and the creation fake echoes the slot asked
        // for, so the camera checks hold only if slot 3 was requested.
        fake(addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == 3 ? CAMERA : 0u); });
        st<u32>(c, CAMERA + 20, FRAMES + 0x200);
        // A far clip that set-up must replace with the descriptor's 500. If fog were compared with
        // this old 255, the end row's fog of 400 would be pulled in too.
        st<float>(c, CAMERA + 56, 255.0f);
        fake(addr_of::B3D_MatrixUpdate);
        fake(fn(npc().FMAP_calcCameraMatrix), [this](EeCtx* c) {
            if (calc_result) for (u32 k = 0; k < 16; k++) st<float>(c, arg(c, 0) + 4 * k, 10.0f + (float)k);
            ret(c, calc_result);
        });
        // The real tangent is used because the camera test compares the view window bit for bit.
        dll_main_calls.tan = Callee(libc::tan);

        // Lights: 0 directional (direction), 1 ambient from the scene row, 2 ambient from its own table.
        u32 d = global(R.FMAP_lightDescTbl_hi);
        // Descriptors are 64 bytes long. Byte 1 holds the kind, +16 the direction, +48 the flags,
        // and +56 and +60 two floats that end up at +12 and +16 of the light record.
        put(d + 0, {0, 0x01});
        st<float>(c, d + 16, 0.0f), st<float>(c, d + 20, -1.0f), st<float>(c, d + 24, 0.0f);
        st<u16>(c, d + 48, 0x06), st<float>(c, d + 56, 7.0f), st<float>(c, d + 60, 0.5f);
        put(d + 64, {0, 0x00});
        st<u16>(c, d + 64 + 48, 0x04);
        put(d + 128, {0, 0x02});
        // Scene rows: map 10, then the -1 row.
        row(0, 10, {1, 2, 3, 4}, {5, 6, 7, 8}, 1, 50, 100, {9, 9, 9}, 1000, 30);
        // Fallback for maps that have no row of their own. Each value differs from row 0, so a
        // test can tell which row was used.
        row(1, -1, {11, 12, 13, 14}, {15, 16, 17, 18}, 2, -25, 400, {21, 22, 23}, 2000, 80);
        u32 amb = global(R.FMAP_mapAmbientTbl_hi);
        // The ambient table has its own key of -1 followed by four colour bytes; 31 to 34 read
        // back as the word 0x2221201F.
        st<s16>(c, amb, -1), put(amb + 2, {31, 32, 33, 34});
        // The camera descriptor: FOV 60, near 1, far 500.
        u32 cd = global(R.FMAP_cameraDescTbl_hi);
        st<s32>(c, cd, 0), st<s16>(c, cd + 4, -1);
        st<float>(c, cd + 32, 1.0f), st<float>(c, cd + 36, 2.0f), st<float>(c, cd + 40, 3.0f);
        st<u16>(c, cd + 48, 0x81), st<float>(c, cd + 56, 1.0f), st<float>(c, cd + 60, 500.0f);
        st<float>(c, cd + 64, 60.0f);
        st<u8>(c, global(R.FMAP_bgColorR_hi), 40), st<u8>(c, global(R.FMAP_bgColorG_hi), 41);
        st<u8>(c, global(R.FMAP_bgColorB_hi), 42);
    }

    // Writes one 22-byte row: map at 0, directional colour at 2, ambient colour at 6, fog mode at
    // 10, a signed percentage at 11, fog distance at 12, fog colour at 14 to 16, and two 16-bit
    // values at 18 and 20. Byte 17 is not written.
    void row(u32 i, s16 map, std::array<u8, 4> dir, std::array<u8, 4> amb, s8 mode, s8 v, u16 fog,
             std::array<u8, 3> fogc, s16 zoom, s16 pct) {
        u32 r = global(R.FMAP_mapSceneTbl_hi) + 22 * i;
        st<s16>(c, r, map);
        for (u32 k = 0; k < 4; k++) st<u8>(c, r + 2 + k, dir[k]), st<u8>(c, r + 6 + k, amb[k]);
        st<s8>(c, r + 10, mode), st<s8>(c, r + 11, v), st<u16>(c, r + 12, fog);
        for (u32 k = 0; k < 3; k++) st<u8>(c, r + 14 + k, fogc[k]);
        st<s16>(c, r + 18, zoom), st<s16>(c, r + 20, pct);
    }
    // Set-up and release both look at this map number, so a test must leave the same map in place
    // for the release or the number of lights will not match.
    void set_map(s16 m) { st<s16>(c, global(R.FMAP_PlayerWork_hi) + 4, m); }
    // Reads four colour bytes as one little-endian word, the first byte lowest: {1, 2, 3, 4} gives
    // 0x04030201.
    u32 colour(u32 a) { return ld<u32>(c, a); }
};

// Checks both edges of the range: 663 and 717 get two lights, 664 and 716 get three.
TEST_F(FieldSceneTest, MapsSixSixtyFourToSevenSixteenHaveAThirdLightMadeAndDeleted) {
    struct Case {
        s16 map;
        size_t lights;
    };
    for (Case k : {Case{663, 2}, Case{664, 3}, Case{700, 3}, Case{716, 3}, Case{717, 2}}) {
        calls.clear();
        // Zero is a valid light handle, since light 0 gets it from the fake. For a two-light map
        // this word must stay 0, and a release that ignored the map would delete a third light
        // through it.
        st<s32>(c, W + 100, 0);
        set_map(k.map);
        EXPECT_EQ(run(R.FMAP_setupScene), 1);
        EXPECT_EQ(calls_to(dll_main_calls.B3D_MakeLight.addr).size(), k.lights) << k.map;
        set_map(k.map);
        EXPECT_EQ(run(R.FMAP_releaseScene), 1);
        EXPECT_EQ(calls_to(dll_main_calls.B3D_DelLight.addr).size(), k.lights) << k.map;
        for (u32 i = 0; i < 3; i++) EXPECT_EQ(ld<s32>(c, W + 92 + 4 * i), i < k.lights ? -1 : 0) << k.map;
        EXPECT_EQ(ld<s32>(c, W + 84), -1);
        EXPECT_EQ(ld<s32>(c, W + 88), -1);
    }
}

TEST_F(FieldSceneTest, AMapWithoutARowTakesTheEndRowAndTheCameraIsConfigured) {
    set_map(700);
    // A leftover value that the row's fog mode 2 has to overwrite.
    st<u32>(c, CAMERA + 80, 0x55);
    u32 bits = global(R.FMAP_modelSlotBits_hi);
    for (u32 k = 0; k < 16; k++) st<u8>(c, bits + k, 0xFF);
    // Byte 7, bit 7 is the last of the 64 animation bits, so clearing must reach the very end of
    // that bitmap.
    st<u8>(c, global(R.FMAP_animSlotBits_hi) + 7, 0x80);
    st<u8>(c, global(R.FMAP_modelSlotCount_hi), 9);
    st<u8>(c, global(R.FMAP_sceneResetB_hi), 7);
    run(R.FMAP_setupScene);

    EXPECT_EQ(ld<s32>(c, W + 88), 0x107);
    // Every light carries the render group (the scene word's low byte, 7).
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(ld<s8>(c, LIGHTS + 64 * i + 8), 7);
    EXPECT_EQ(colour(LIGHTS + 24), 0x0E0D0C0Bu);       // directional: row +2
    EXPECT_EQ(colour(LIGHTS + 64 + 24), 0x1211100Fu);  // ambient: row +6
    EXPECT_EQ(colour(LIGHTS + 128 + 24), 0x2221201Fu); // the ambient table's -1 row
    // Flags and both floats come from the light's descriptor, whereas its colour comes from the
    // scene row.
    EXPECT_EQ(ld<u16>(c, LIGHTS + 10), 0x06);
    EXPECT_EQ(ld<float>(c, LIGHTS + 12), 7.0f);
    EXPECT_EQ(ld<float>(c, LIGHTS + 16), 0.5f);

    EXPECT_EQ(ld<s8>(c, CAMERA + 17), 7);
    // The matrix position begins at +48, so +52 is its second component, taken from the
    // descriptor's 2.0 at +36.
    EXPECT_EQ(ld<float>(c, FRAMES + 0x200 + 52), 2.0f);
    // The background bytes 40, 41 and 42 are 0x28, 0x29 and 0x2A, packed with the first one
    // lowest.
    EXPECT_EQ(colour(CAMERA + 76), 0x002A2928u);
    EXPECT_EQ(ld<s16>(c, CAMERA + 34), -1);
    EXPECT_EQ(ld<float>(c, CAMERA + 52), 1.0f);
    EXPECT_EQ(ld<float>(c, CAMERA + 56), 500.0f);
    // tan(0.5235988) = 0.57735026, shown to seven digits as 0.5773503.
    EXPECT_EQ(ld<u32>(c, CAMERA + 60), 0x3F13CD3Au);
    // The second window size is three quarters of the first: 0.5773503 * 0.75 = 0.4330127. Both
    // come from half the 60 degree field of view.
    EXPECT_EQ(ld<float>(c, CAMERA + 64), 0.4330127f);
    EXPECT_EQ(ld<s32>(c, CAMERA + 80), 2);
    EXPECT_EQ(ld<float>(c, CAMERA + 84), 400.0f);
    // The row's signed byte is a percentage: -25 becomes -0.25. Reading it as unsigned would give
    // 2.31.
    EXPECT_EQ(ld<float>(c, CAMERA + 88), -0.25f);
    // The row holds three fog colour bytes, 21, 22 and 23, so the top byte of the word is masked
    // out of the check.
    EXPECT_EQ(colour(CAMERA + 92) & 0xFFFFFF, 0x171615u);
    // Fog adds 0x40 to the descriptor's 0x81; with fog 0 the flags stay at 0x81.
    EXPECT_EQ(ld<u16>(c, CAMERA + 32), 0xC1);
    EXPECT_EQ(ld<float>(c, AREA + 116), 2000.0f);
    EXPECT_EQ(ld<float>(c, AREA + 120), 80.0f);

    // The bitmaps start empty, the use counts stay.
    for (u32 k = 0; k < 16; k++) EXPECT_EQ(ld<u8>(c, bits + k), 0);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_animSlotBits_hi) + 7), 0);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_modelSlotCount_hi)), 9);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_sceneResetB_hi)), 0);
}

TEST_F(FieldSceneTest, FogModeAndTheRowOfTheMap) {
    struct Case {
        u16 fog;
        s8 mode;
        float dist;
        u16 flags;
        s32 mode_word;
    };
    // Fog 0 is off; a fog at the far clip is pulled 1.0 in; modes 3 and -1 leave the word.
    for (Case k : {Case{0, 0, 0.0f, 0x81, 0}, Case{500, 3, 499.0f, 0xC1, 0x55}, Case{600, -1, 499.0f, 0xC1, 0x55},
                   Case{499, 1, 499.0f, 0xC1, 1}}) {
        row(0, 10, {1, 2, 3, 4}, {5, 6, 7, 8}, k.mode, 50, k.fog, {9, 9, 9}, 1000, 30);
        set_map(10);
        // Restored before each case, so that an untouched mode word shows as 0x55 and not as the
        // previous case's mode.
        st<s32>(c, CAMERA + 80, 0x55);
        run(R.FMAP_setupScene);
        // With the far clip at 500, fog 500 and 600 both become 499, while 499 is already inside
        // and is kept as it is.
        EXPECT_EQ(ld<float>(c, CAMERA + 84), k.dist) << k.fog;
        EXPECT_EQ(ld<u16>(c, CAMERA + 32), k.flags) << k.fog;
        EXPECT_EQ(ld<s32>(c, CAMERA + 80), k.mode_word) << (int)k.mode;
        EXPECT_EQ(ld<float>(c, CAMERA + 88), 0.5f);
        // The colours of map 10's own row; the end row would give 0x0E0D0C0B.
        EXPECT_EQ(colour(LIGHTS + 24), 0x04030201u);
        EXPECT_EQ(ld<float>(c, AREA + 116), 1000.0f);
    }
}

TEST_F(FieldSceneTest, LightKindsAndTheDirectionalLightsTurn) {
    set_map(700);
    u32 d = global(R.FMAP_lightDescTbl_hi);
    // Kind 3 makes no light and leaves its slot word.
    st<u8>(c, d + 128 + 1, 0x03);
    // W + 100 is the third light's handle. The marker must survive, which separates a light that
    // is not made from one that failed and stores -1.
    st<s32>(c, W + 100, 0x1234);
    // A zero direction keeps the identity.
    st<float>(c, d + 20, 0.0f);
    run(R.FMAP_setupScene);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_MakeLight.addr).size(), 2u);
    EXPECT_EQ(ld<s32>(c, W + 100), 0x1234);
    EXPECT_EQ(ld<float>(c, FRAMES + 0), 1.0f);
    EXPECT_EQ(ld<float>(c, FRAMES + 4), 0.0f);
    EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 1u);

    // A built rotation: its nine values, not the fourth column or the position.
    calc_result = 1;
    // The direction is still zero here. What changes is the result of FMAP_calcCameraMatrix, and a
    // nonzero result is what lets the matrix be copied.
    run(R.FMAP_setupScene);
    for (u32 k : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u}) EXPECT_EQ(ld<float>(c, FRAMES + 4 * k), 10.0f + (float)k);
    // The fake offered 13 for element 3 and 22 for element 12; both must be dropped so that the
    // frame keeps its own fourth column and position.
    EXPECT_EQ(ld<float>(c, FRAMES + 12), 0.0f);
    EXPECT_EQ(ld<float>(c, FRAMES + 48), 0.0f);

    // The quaternion flag: the four floats go to the quaternion conversion.
    put(d + 1, {0x81});
    st<float>(c, d + 16, 0.1f), st<float>(c, d + 20, 0.2f), st<float>(c, d + 24, 0.3f), st<float>(c, d + 28, 0.9f);
    run(R.FMAP_setupScene);
    auto q = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    // The log was not cleared, so a count of one also shows that the two earlier runs never
    // converted a quaternion.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ((u32)q[0].a[0], FRAMES);
    EXPECT_EQ(q[0].f[0], 0.1f);
    EXPECT_EQ(q[0].f[3], 0.9f);
}

TEST_F(FieldSceneTest, AFailedCreationStoresMinusOneAndSkipsItsSettings) {
    set_map(700);
    fake(dll_main_calls.B3D_MakeLight.addr, [](EeCtx* c) { ret(c, -1); });
    fake(dll_main_calls.B3D_CreateCamera.addr, [](EeCtx* c) { ret(c, -1); });
    run(R.FMAP_setupScene);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(ld<s32>(c, W + 92 + 4 * i), -1);
    EXPECT_EQ(ld<s32>(c, W + 84), -1);
    // A configured camera would hold the tangent here, so zero shows that the settings were
    // skipped.
    EXPECT_EQ(ld<float>(c, CAMERA + 60), 0.0f);
    run(R.FMAP_releaseScene);
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_DelLight.addr).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_DelCamera.addr).empty());
    // Creating the scene space did succeed, so it must be deleted even though no light or camera
    // exists.
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelScene.addr).size(), 1u);
}

// Drives the slot wrappers, which keep a bitmap and a use count per slot and then call the 3-D
// layer. A slot argument of -1 asks for the lowest free slot. Bit 0 stands for the first slot of
// each range: 26 for models, 66 for texture dictionaries, 23 for animations and 12 for particle
// systems.
class FieldSlotTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        make_task();
        // The 3-D layer gives the slot it is asked for.
        fake(dll_main_calls.B3D_SetModel.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 2)); });
        fake(dll_main_calls.B3D_CloneModel.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
        fake(dll_main_calls.B3D_SetTextureDictionary.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
        fake(dll_main_calls.B3D_SetAnimation.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
        for (Callee k : {dll_main_calls.B3D_DelModel, dll_main_calls.B3D_DelTextureDictionary,
                         dll_main_calls.B3D_DelAnimation})
            fake(k.addr, [](EeCtx* c) { ret(c, 1); });
    }
    // Reads one byte of any table, so it serves the bitmaps, indexed by byte, and the use counts,
    // indexed by slot minus the first slot.
    u8 bits(const Off& row, u32 i = 0) { return ld<u8>(c, global(row) + i); }
};

TEST_F(FieldSlotTest, LowestFreeSlotsAreTakenAndGivenBack) {
    EXPECT_EQ(run(R.FMAP_B3D_SetModel, {0x100, (u32)-1, (u32)-1}), 26);
    EXPECT_EQ(run(R.FMAP_B3D_CloneModel, {26, (u32)-1}), 27);  // one bitmap for both
    EXPECT_EQ(run(R.FMAP_B3D_DelModel, {26}), 1);
    EXPECT_EQ(run(R.FMAP_B3D_SetModel, {0x100, (u32)-1, (u32)-1}), 26);
    EXPECT_EQ(bits(R.FMAP_modelSlotBits_hi), 0x03);
    EXPECT_EQ(bits(R.FMAP_modelSlotCount_hi), 1);  // raised twice, lowered once
    EXPECT_EQ(bits(R.FMAP_modelSlotCount_hi, 1), 1);
    // An explicit slot already taken is marked and counted again.
    EXPECT_EQ(run(R.FMAP_B3D_SetModel, {0x100, 70, 27}), 27);
    EXPECT_EQ(bits(R.FMAP_modelSlotCount_hi, 1), 2);
    // The second argument, 70, must reach the loader unchanged next to the chosen slot.
    EXPECT_EQ(calls_to(dll_main_calls.B3D_SetModel.addr).back().a[1], 70u);

    EXPECT_EQ(run(R.FMAP_B3D_SetTextureDictionary, {0x100, (u32)-1}), 66);
    EXPECT_EQ(run(R.FMAP_B3D_SetTextureDictionary, {0x100, 105}), 105);
    // Slot 105 is bit 105 - 66 = 39, which is byte 4, bit 7.
    EXPECT_EQ(bits(R.FMAP_texDictSlotBits_hi, 4), 0x80);
    EXPECT_EQ(run(R.FMAP_B3D_DelTextureDictionary, {105}), 1);
    EXPECT_EQ(bits(R.FMAP_texDictSlotBits_hi, 4), 0x00);
}

TEST_F(FieldSlotTest, AnAnimationHandlesLoopBitIsIgnoredWhenFreed) {
    // 0x17 is slot 23; 0x8017 is the same slot with the loop bit set. Both must free bit 0 and
    // hand the layer plain 23.
    for (u32 handle : {0x8017u, 0x0017u}) {
        EXPECT_EQ(run(R.FMAP_B3D_SetAnimation, {0x100, (u32)-1}), 23);
        EXPECT_EQ(bits(R.FMAP_animSlotBits_hi), 0x01);
        run(R.FMAP_B3D_DelAnimation, {handle});
        EXPECT_EQ(bits(R.FMAP_animSlotBits_hi), 0x00) << handle;
        EXPECT_EQ(calls_to(dll_main_calls.B3D_DelAnimation.addr).back().a[0], 23u);
    }
    EXPECT_EQ(bits(R.FMAP_animSlotCount_hi), 0);
}

TEST_F(FieldSlotTest, AFullBitmapOrASlotOutsideTheRangeFailsWithoutTheLoader) {
    for (u32 k = 0; k < 16; k++) st<u8>(c, global(R.FMAP_modelSlotBits_hi) + k, 0xFF);
    u32 after = global(R.FMAP_modelSlotBits_hi) + 16;
    // Clear bits just past the full bitmap would look like free slots, beginning with 154, to a
    // search that ran beyond its 128 bits.
    st<u32>(c, after, 0);
    EXPECT_EQ(run(R.FMAP_B3D_SetModel, {0x100, (u32)-1, (u32)-1}), -1);
    EXPECT_EQ(run(R.FMAP_B3D_CloneModel, {26, (u32)-1}), -1);
    EXPECT_EQ(ld<u32>(c, after), 0u);
    // Freeing a slot outside the range touches no bit or count but still reaches the layer.
    st<u32>(c, after, 0xFFFFFFFFu);
    // There is one count byte for each of the 128 model slots, so this byte is where slot 154
    // would land.
    u32 count_after = global(R.FMAP_modelSlotCount_hi) + 128;
    st<u8>(c, count_after, 5);
    EXPECT_EQ(run(R.FMAP_B3D_DelModel, {154}), 1);
    EXPECT_EQ(ld<u32>(c, after), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u8>(c, count_after), 5);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelModel.addr).size(), 1u);
    // One slot below the range, one above it, and one that is negative when read as signed.
    for (u32 slot : {25u, 154u, 0x80000000u}) EXPECT_EQ(run(R.FMAP_B3D_SetTextureDictionary, {0x100, slot}), -1);
    // Animation slots run from 23 for 64 entries, so 87 is the first one past the end.
    EXPECT_EQ(run(R.FMAP_B3D_SetAnimation, {0x100, 87}), -1);
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_SetModel.addr).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_CloneModel.addr).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_SetTextureDictionary.addr).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_SetAnimation.addr).empty());
    // A slot the loader failed on stays taken.
    for (u32 k = 0; k < 16; k++) st<u8>(c, global(R.FMAP_modelSlotBits_hi) + k, 0);
    fake(dll_main_calls.B3D_SetModel.addr, [](EeCtx* c) { ret(c, -1); });
    EXPECT_EQ(run(R.FMAP_B3D_SetModel, {0x100, (u32)-1, (u32)-1}), -1);
    EXPECT_EQ(bits(R.FMAP_modelSlotBits_hi), 0x01);
}

TEST_F(FieldSlotTest, ParticleSystemsStartAtTheOriginAndTheirSlotsComeBack) {
    static constexpr u32 PART = 0x1A03000, CLUMP = 0x1A03100, FRAME = 0x1A03200;
    // Particle records lie 48 bytes apart, beginning with slot 12.
    fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, PART + 48 * (u32)(arg<s32>(c, 0) - 12)); });
    fake(addr_of::RwFrameUpdateObjects);
    for (u32 i = 0; i < 8; i++) st<u32>(c, PART + 48 * i, CLUMP);
    st<u32>(c, CLUMP + 4, FRAME);
    // Filling the matrix with 5.0 makes every element that is written, and every one left alone,
    // visible afterwards.
    for (u32 k = 0; k < 16; k++) st<float>(c, FRAME + 16 + 4 * k, 5.0f);
    st<u16>(c, PART + 10, 0x100);
    st<s32>(c, global(R.FMAP_sceneIdx_hi), 0);
    st<s32>(c, work() + 88, 0x0309);

    EXPECT_EQ(run(R.FMAP_B3D_SetParticle, {0x100, 66, (u32)-1}), 12);
    // The flags 0x11 are added to the existing 0x100, which has to survive.
    EXPECT_EQ(ld<u16>(c, PART + 10), 0x111);
    // The low byte of the current scene's word, 0x0309, becomes the render group.
    EXPECT_EQ(ld<u8>(c, PART + 12), 9);
    for (u32 r = 0; r < 4; r++)
        for (u32 k = 0; k < 4; k++)
            EXPECT_EQ(ld<float>(c, FRAME + 16 + 16 * r + 4 * k), k == 3 ? 5.0f : r == k ? 1.0f : 0.0f) << r << k;
    ASSERT_EQ(calls_to(addr_of::RwFrameUpdateObjects).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwFrameUpdateObjects)[0].a[0], FRAME);

    // Loaded and freed again and again, the first slot serves each time.
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(run(R.FMAP_B3D_DelParticle, {12}), 12);
        EXPECT_EQ(run(R.FMAP_B3D_SetParticle, {0x100, 66, (u32)-1}), 12);
    }
    // Together with slot 12, still held from the loop, these seven use up all eight particle
    // slots.
    for (s32 s = 13; s <= 19; s++) EXPECT_EQ(run(R.FMAP_B3D_SetParticle, {0x100, 66, (u32)-1}), s);
    // A ninth held at once has no slot, and the loader is not asked.
    size_t loads = calls_to(dll_main_calls.B3D_SetParticle.addr).size();
    EXPECT_EQ(run(R.FMAP_B3D_SetParticle, {0x100, 66, (u32)-1}), -1);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_SetParticle.addr).size(), loads);
}

}  // namespace
