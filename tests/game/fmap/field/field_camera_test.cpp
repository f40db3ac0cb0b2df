// The field camera: the normal camera's player and NPC views with their
// blend and height rules, the look-at limit, the zoom, the angle camera's
// presets and the placement in the camera slot.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using CW = FMAP_CameraWork;
using TW = FMAP_TaskWork;
using AD = FMAP_AreaDir;

constexpr u32 AREA = 0x1A00000, CAM = 0x1A20000, MATRIX = 0x1A20100, NPCS = 0x1A30000, PLACED = 0x1A38000;
constexpr u32 VECS = 0x1A40000;  // 16-byte aligned vectors for direct calls
constexpr u32 PRESETS = 0x1A50000;

class FieldCameraTest : public FieldFixture {
protected:
    u32 w = 0, cw = 0, pw = 0;
    std::map<s32, u32> npc_keys, npc_ids;  // getNpcData's answers
    u32 placed_model = 0;
    float look_at[3] = {};

    void SetUp() override {
        FieldFixture::SetUp();
        w = make_task();
        cw = global(R.FMAP_CameraWork_hi);
        pw = global(R.FMAP_PlayerWork_hi);
        TW::areaHandle.set(c, w, 1);
        TW::cameraSlot.set(c, w, 3);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAM); });
        fake(addr_of::B3D_SetMatrixLookAt, [this](EeCtx* c) {
            for (u32 i = 0; i < 3; i++) look_at[i] = ld<float>(c, (u32)c->r[R_A1].w[0] + 4 * i);
        });
        B3DCamera::rootMatrix.set(c, CAM, MATRIX);
        fake(fn(npc().FMAP_getNpcData), [this](EeCtx* c) {
            s32 key = arg<s32>(c, 1), id = arg<s32>(c, 2);
            auto& m = key != -1 ? npc_keys : npc_ids;
            auto it = m.find(key != -1 ? key : id);
            ret(c, it == m.end() ? 0u : it->second);
        });
        fake(fn(npc().FMAP_ChkID), [](EeCtx* c) {
            s32 id = arg<s16>(c, 0);
            s32 k = id >= 740 && id <= 741 ? 10 : id >= 1 && id <= 749 ? 0 : id >= 750 && id <= 1105 ? 1 : -1;
            ret(c, k);
        });
        fake(fn(npc().FMAP_SerchModelID), [this](EeCtx* c) { ret(c, placed_model); });
    }

    void vec(u32 a, float x, float y, float z, float w4 = 1.0f) {
        st<float>(c, a, x), st<float>(c, a + 4, y), st<float>(c, a + 8, z), st<float>(c, a + 12, w4);
    }
    float f(u32 a) { return ld<float>(c, a); }
    // An NPC record at +24 position and +40 facing, found by key (+8).
    u32 npc_with_key(u32 n, s32 key, float x, float y, float z) {
        u32 a = NPCS + 0x100 * n;
        vec(a + 24, x, y, z);
        npc_keys[key] = a;
        return a;
    }
};

// Which camera runs, by mode, area and the work's stop bit.
TEST_F(FieldCameraTest, MainRunsTheCameraTheModeNames) {
    struct Case {
        s8 mode;
        s32 area;
        u8 work_mode;
        int normal, angle;
    } cases[] = {{0, 1, 0, 1, 0}, {3, 1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 1, 0x08, 0, 0}};
    for (const Case& k : cases) {
        fake(fn(R.FMAP_NomalCamera));
        fake(fn(R.FMAP_AngleCamera));
        calls.clear();
        CW::mode.set(c, cw, k.mode);
        TW::areaHandle.set(c, w, k.area);
        TW::mode.set(c, w, k.work_mode);
        run(R.FMAP_CameraMain, {1});
        EXPECT_EQ(calls_to(fn(R.FMAP_NomalCamera)).size(), (size_t)k.normal) << (int)k.mode;
        EXPECT_EQ(calls_to(fn(R.FMAP_AngleCamera)).size(), (size_t)k.angle) << (int)k.mode;
    }
}

// The offset camera over the player: the raise by the player's form, and
// the placement in the camera slot with its clip rules.
TEST_F(FieldCameraTest, OffsetCameraRaisesTheLookAtByThePlayersForm) {
    AD::placeKind.set(c, AREA, 0);
    vec(AREA + AD::camera, 0.0f, 20.0f, -30.0f);
    AD::nearClip.set(c, AREA, 5.0f);
    AD::farClip.set(c, AREA, 800.0f);
    CW::follow.set(c, cw, -1);
    struct Case {
        s32 key;  // the player's NPC record, 0 = none
        float y, at_y;
    } cases[] = {{1100, 2.0f, 9.0f}, {1, 2.0f, 3.5f}, {0, 2.0f, 8.3f}, {0, 6.6f, 8.3f}, {0, 10.0f, 11.5f}};
    for (const Case& k : cases) {
        npc_keys.clear();
        if (k.key) npc_with_key(0, k.key, 0, 0, 0);
        vec(pw + FMAP_PlayerWork::pos.off, 4.0f, k.y, 6.0f);
        B3DCamera::fogDistance.set(c, CAM, 800.0f);
        CW::placed.set(c, cw, 0);
        run(R.FMAP_NomalCamera);
        EXPECT_EQ(f(cw + CW::at + 4), k.at_y) << k.key;
        EXPECT_EQ(f(cw + CW::eye), 4.0f);
        EXPECT_EQ(f(cw + CW::eye + 4), fpu_add(20.0f, k.y));
        EXPECT_EQ(f(cw + CW::eye + 8), -24.0f);
        EXPECT_EQ(f(cw + CW::eye + 12), 1.0f);
        EXPECT_EQ(CW::placed.get(c, cw), 1);
        EXPECT_EQ(B3DCamera::nearClip.get(c, CAM), 1.0f);
        EXPECT_EQ(B3DCamera::farClip.get(c, CAM), 800.0f);
        EXPECT_EQ(B3DCamera::fogDistance.get(c, CAM), 799.0f);
        EXPECT_EQ(f(MATRIX + 48), 4.0f);
        EXPECT_EQ(look_at[1], k.at_y);
    }
    auto look = calls_to(addr_of::B3D_SetMatrixLookAt);
    ASSERT_FALSE(look.empty());
    EXPECT_EQ((u32)look[0].a[2], global(R.FMAP_CameraUpVec_hi));
}

TEST_F(FieldCameraTest, OffsetCameraOnAMissingNpcKeepsItsViewButStillPlaces) {
    AD::placeKind.set(c, AREA, 0);
    CW::follow.set(c, cw, 77);
    vec(cw + CW::eye, 1, 2, 3);
    vec(cw + CW::at, 4, 5, 6);
    run(R.FMAP_NomalCamera);
    EXPECT_EQ(f(cw + CW::eye + 4), 2.0f);
    EXPECT_EQ(f(cw + CW::at + 8), 6.0f);
    EXPECT_EQ(f(MATRIX + 48), 1.0f);
    EXPECT_EQ(CW::placed.get(c, cw), 1);
    // A unit followed by key: the look-at point 7.0 above it.
    npc_with_key(0, 800, 10, 1, 10);
    CW::follow.set(c, cw, 800);
    run(R.FMAP_NomalCamera);
    EXPECT_EQ(f(cw + CW::at + 4), 8.0f);
}

TEST_F(FieldCameraTest, AnAreaOfAnotherPlacementKindWritesNothing) {
    AD::placeKind.set(c, AREA, 2);
    CW::placed.set(c, cw, 7);
    vec(cw + CW::eye, 1, 2, 3);
    run(R.FMAP_NomalCamera);
    EXPECT_EQ(CW::placed.get(c, cw), 7);
    EXPECT_EQ(f(cw + CW::eye), 1.0f);
    EXPECT_TRUE(calls_to(addr_of::B3D_GetCamera).empty());
}

// A blend from t = 1.0 shows the snapshot first, then nine mixed frames,
// then the live view with t = 0.
TEST_F(FieldCameraTest, ABlendLastsTenFrames) {
    AD::placeKind.set(c, AREA, 0);
    vec(AREA + AD::camera, 0.0f, 10.0f, 0.0f);
    CW::follow.set(c, cw, -1);
    npc_with_key(0, 1, 0, 0, 0);
    vec(pw + FMAP_PlayerWork::pos.off, 20.0f, 0.0f, 0.0f);
    vec(cw + CW::eyeSnap, 0.0f, 30.0f, 0.0f);
    vec(cw + CW::atSnap, -8.0f, 0.0f, 4.0f);
    CW::blend.set(c, cw, 1.0f);
    float t = 1.0f;
    for (int frame = 1; frame <= 11; frame++) {
        run(R.FMAP_NomalCamera);
        auto mix = [&](float v, float s) {
            return t == 0.0f ? v : (float)((double)v * (1.0 - (double)t) + (double)(s * t));
        };
        EXPECT_EQ(f(cw + CW::eye), mix(20.0f, 0.0f)) << frame;
        EXPECT_EQ(f(cw + CW::eye + 4), mix(10.0f, 30.0f)) << frame;
        EXPECT_EQ(f(cw + CW::at + 8), mix(0.0f, 4.0f)) << frame;
        if (frame == 1) EXPECT_EQ(f(cw + CW::at), -8.0f);
        if (frame == 10) EXPECT_NEAR(t, 0.1f, 1e-6);
        if (t != 0.0f) t = t - 0.1f < 0.0f ? 0.0f : t - 0.1f;
        EXPECT_EQ(CW::blend.get(c, cw), t) << frame;
    }
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(f(cw + CW::eye), 20.0f);
}

// The fixed-eye camera lowers or raises the look-at point by the
// horizontal distance from the eye.
TEST_F(FieldCameraTest, FixedEyeHeightFollowsTheDistanceRule) {
    AD::placeKind.set(c, AREA, 1);
    AD::limitKind.set(c, AREA, 3);
    AD::zoomStart.set(c, AREA, 0.0f);
    vec(AREA + AD::camera, 0.0f, 10.0f, 0.0f);
    CW::follow.set(c, cw, -1);
    auto dy = [](double y, double by) { return (float)(y - by); };
    struct Case {
        s8 kind;  // which form the area looks for first
        s32 key;  // the form found, 0 = none
        float x;  // the player's distance from the eye
        float at_y;
    } cases[] = {
        {1, 1, 0.5f, 1.4f},                                         // under 1: unchanged
        {1, 1, 2.0f, dy(1.4f, 1.0 * 0.7 * 0.5)},                    // drops by 0.35
        {1, 1, 12.0f, dy(1.4f, 3.0 * 0.85 / 5.0 - 0.15)},           // drops by 0.36
        {1, 1, 5.0f, dy(1.4f, 0.7)},
        {1, 1, 20.0f, (float)((double)1.4f + 0.15)},
        {1, 1, 0.0f, (float)((double)1.4f + 0.15)},                 // zero distance: the last line
        {2, 1100, 0.0f, (float)(7.0 - 4.5)},
        {2, 1100, 10.0f, (float)(7.0 - (10.0 - 5.0) * 4.5 / 10.0)},
        {2, 0, 0.0f, (float)(0.0 - 4.5)},                           // not found: the first form's rule
        {1, 1100, 20.0f, (float)(7.0 - 4.5)},                       // the other form found
        {0, 1, 20.0f, 0.0f},                                        // no form looked for
    };
    for (const Case& k : cases) {
        npc_keys.clear();
        if (k.key) npc_with_key(0, k.key, 0, 0, 0);
        AD::areaKind.set(c, AREA, k.kind);
        vec(pw + FMAP_PlayerWork::pos.off, k.x, 0.0f, 0.0f);
        run(R.FMAP_NomalCamera);
        EXPECT_EQ(f(cw + CW::at + 4), k.at_y) << (int)k.kind << " " << k.key << " " << k.x;
        EXPECT_EQ(f(cw + CW::eye + 4), 10.0f);
    }
}

// The look-at limit: the two directions of the area's rotations, the
// wedge kind, and the correction of a look-at point outside them.
TEST_F(FieldCameraTest, LookAtLimitKindsZeroOneAndThree) {
    // The reference direction turned by a "rotation" is its x, y, z here.
    fake(fn(event().FMAP_QuatApplyVector), [](EeCtx* c) {
        u32 out = arg(c, 0), q = arg(c, 1);
        for (u32 i = 0; i < 3; i++) st<float>(c, out + 4 * i, ld<float>(c, q + 4 * i));
        st<float>(c, out + 12, 1.0f);
    });
    const u32 out = VECS, eye = VECS + 16, in = VECS + 32;
    auto hosei = [&](float dx, float dz) {
        vec(eye, 5.0f, 2.0f, 5.0f);
        vec(in, 5.0f + dx, 3.0f, 5.0f + dz);
        run(R.FMAP_CameraLimitHosei, {out, eye, in});
        return std::pair{f(out) - 5.0f, f(out + 8) - 5.0f};
    };
    using P = std::pair<float, float>;

    // +56 = 3.0: no limit.
    vec(AREA + AD::limitQuatA, 1, 0, 0, 3.0f);
    run(R.FMAP_CameraLimitInit);
    EXPECT_EQ(AD::limitKind.get(c, AREA), 3);
    EXPECT_EQ(hosei(-4, -4), (P{-4, -4}));

    // A quarter wedge (kind 0): closed on both sides.
    vec(AREA + AD::limitQuatA, 2, 7, 0, 1);
    vec(AREA + AD::limitQuatB, 0, -1, 3, 1);
    run(R.FMAP_CameraLimitInit);
    auto q = calls_to(fn(event().FMAP_QuatApplyVector));
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ((u32)q[0].a[1], AREA + AD::limitQuatA);
    EXPECT_EQ((u32)q[1].a[1], AREA + AD::limitQuatB);
    EXPECT_EQ(AD::limitKind.get(c, AREA), 0);
    EXPECT_EQ(AD::limitAx.get(c, AREA), 1.0f);
    EXPECT_EQ(AD::limitBz.get(c, AREA), 1.0f);
    EXPECT_FLOAT_EQ(AD::limitCx.get(c, AREA), -std::sqrt(0.5f));
    EXPECT_EQ(hosei(1, 1), (P{1, 1}));
    EXPECT_EQ(hosei(2, -1), (P{2, 0}));   // outside A: onto A
    EXPECT_EQ(hosei(-1, 2), (P{0, 2}));   // outside B: onto B
    EXPECT_EQ(hosei(-1, -3), (P{-1, 0}));  // outside both: the divider picks A
    EXPECT_EQ(f(out + 4), 3.0f);
    EXPECT_EQ(f(out + 12), 1.0f);

    // A wedge of 270 degrees (kind 1): only the side outside both moves.
    vec(AREA + AD::limitQuatB, 0, 0, -1, 1);
    run(R.FMAP_CameraLimitInit);
    EXPECT_EQ(AD::limitKind.get(c, AREA), 1);
    EXPECT_EQ(hosei(-1, -1), (P{-1, -1}));
    EXPECT_EQ(hosei(1, -3), (P{0, -3}));  // the divider picks B
}

// The view window of the fixed-eye camera and the zoom defaults written back.
TEST_F(FieldCameraTest, ZoomNarrowsTheViewPastItsStartDistance) {
    const u32 eye = VECS, target = VECS + 16;
    AD::fov.set(c, AREA, 60.0f);
    const float h = (float)std::tan((double)(60.0f * 3.1415927f / 180.0f * 0.5f));
    EXPECT_FLOAT_EQ(h, 0.5773503f);
    struct Case {
        s8 kind;
        float dist, pct, far;
        float want_dist, want_pct, x;
    } cases[] = {
        {1, 0.0f, -1.0f, 500.0f, 0.0f, -1.0f, h},                        // no zoom, no defaults
        {1, -1.0f, -1.0f, 20.0f, 10.0f, 50.0f, 10.0f * h / 15.0f},       // 10 + (20 - 10) / 2
        {0, -1.0f, -1.0f, 20.0f, 100.0f, 50.0f, h},                      // inside the start distance
        {2, -1.0f, 0.0f, 400.0f, 100.0f, 0.0f, 100.0f * h / 400.0f},     // keeps its size
        {5, -1.0f, 100.0f, 400.0f, -1.0f, 100.0f, (-1.0f * h) / -1.0f},  // no defaults for kind 5
    };
    for (const Case& k : cases) {
        AD::areaKind.set(c, AREA, k.kind);
        AD::zoomStart.set(c, AREA, k.dist);
        AD::zoomPercent.set(c, AREA, k.pct);
        vec(eye, 1.0f, 2.0f, 3.0f);
        vec(target, 1.0f, 2.0f, 3.0f + k.far);
        run(R.FMAP_CameraZoomSet, {eye, target});
        EXPECT_EQ(AD::zoomStart.get(c, AREA), k.want_dist) << (int)k.kind;
        EXPECT_EQ(AD::zoomPercent.get(c, AREA), k.want_pct) << (int)k.kind;
        EXPECT_FLOAT_EQ(B3DCamera::viewWindowX.get(c, CAM), k.x) << (int)k.kind;
        EXPECT_EQ(B3DCamera::viewWindowY.get(c, CAM), fpu_mul(B3DCamera::viewWindowX.get(c, CAM), 0.75f));
    }
    // The work's stop bit leaves the camera alone.
    B3DCamera::viewWindowX.set(c, CAM, 9.0f);
    TW::mode.set(c, w, 0x08);
    run(R.FMAP_CameraZoomSet, {eye, target});
    EXPECT_EQ(B3DCamera::viewWindowX.get(c, CAM), 9.0f);
}

class FieldAngleCameraTest : public FieldCameraTest {
protected:
    u32 presets = 0, angles = 0, clips = 0;
    s32 body = -1;

    void SetUp() override {
        FieldCameraTest::SetUp();
        // The preset table (3456 bytes) outgrows a fixture global: its pair
        // carries an address of this test's.
        presets = PRESETS;
        put_pair(at(R.FMAP_CameraPresetTbl_hi), at(R.FMAP_CameraPresetTbl_lo), presets);
        angles = global(R.FMAP_CameraStepAngleTbl_hi);
        clips = global(R.FMAP_CameraClipTbl_hi);
        // The body-type table names the profile entries.
        const Off* entries[] = {&R.FMAP_AngleCamera_80, &R.FMAP_AngleCamera_d0, &R.FMAP_AngleCamera_d8,
                                &R.FMAP_AngleCamera_e0, &R.FMAP_AngleCamera_c0, &R.FMAP_AngleCamera_c8,
                                &R.FMAP_AngleCamera_100, &R.FMAP_AngleCamera_e8, &R.FMAP_AngleCamera_f0};
        for (u32 b = 0; b < 9; b++) wr32(c, global(R.FMAP_CameraBodyJumpTbl_hi) + 4 * b, fn(*entries[b]));
        fake(fn(R.FMAP_getModelTaikei), [this](EeCtx* c) { ret(c, body); });
        // Row 0 of profile p: offset (10p + 1, 2, 3), no rotation, 60 degrees.
        for (u32 p = 0; p < 9; p++) {
            u32 row = presets + 384 * p;
            vec(row, 10.0f * p + 1, 2, 3, 0);
            vec(row + 16, 0, 0, 1, 60.0f);  // quaternion y, z, w at +16..+24, fov at +28
            st<float>(c, row + 12, 0.0f);
        }
        vec(global(R.FMAP_CameraRefVec_hi), 0, 0, 1, 0);
        for (u32 q = 0; q < 3; q++) st<float>(c, clips + 8 * q, 0.5f + q), st<float>(c, clips + 8 * q + 4, 100.0f * (q + 1));
        placed_model = PLACED;
        vec(PLACED + 4, 100.0f, 0.0f, 50.0f);
        st<float>(c, PLACED + 20, 0.0f);
        CW::zoom.set(c, cw, 1.0f);
    }
};

// The preset profile by the target's kind and body type; units and ships
// see the preset five times farther.
TEST_F(FieldAngleCameraTest, TheTargetChoosesTheProfile) {
    struct Case {
        s16 id;
        s32 body;
        u32 profile;
        float scale;
    } cases[] = {{800, -1, 0, 5.0f}, {740, -1, 0, 5.0f}, {5, 0, 0, 1.0f}, {5, 1, 1, 1.0f}, {5, 4, 4, 1.0f},
                 {5, 6, 6, 1.0f},    {5, 8, 8, 1.0f},    {5, 9, 6, 1.0f}, {5, -1, 6, 1.0f}, {3000, -1, 6, 1.0f}};
    for (const Case& k : cases) {
        body = k.body;
        CW::target.set(c, cw, k.id);
        CW::placed.set(c, cw, 0);
        run(R.FMAP_AngleCamera);
        EXPECT_EQ(CW::placed.get(c, cw), 1);
        EXPECT_EQ(f(cw + CW::eyeOfs), (10.0f * k.profile + 1) * k.scale) << k.id << " " << k.body;
        EXPECT_EQ(f(cw + CW::eyeOfs + 8), 3.0f * k.scale);
        EXPECT_EQ(f(cw + CW::atOfs + 8), 3.0f * k.scale + 1.0f);  // the reference direction added
        EXPECT_EQ(f(cw + CW::eye), 100.0f + (10.0f * k.profile + 1) * k.scale);
    }
}

// Step 100: clip pair 1, row 0 (sector 0), step angle 4.
TEST_F(FieldAngleCameraTest, Step100TakesClipPairOneAndSubStepFour) {
    vec(presets + 384 * 6 + 32, 50, 50, 50, 0);  // row 1 must not be read
    for (u32 i = 0; i < 8; i++) st<float>(c, angles + 4 * i, i == 4 ? 3.1415927f : 0.0f);
    CW::target.set(c, cw, 3000);
    CW::step.set(c, cw, 100);
    CW::zoom.set(c, cw, 2.0f);
    B3DCamera::fogDistance.set(c, CAM, 10.0f);
    run(R.FMAP_AngleCamera);
    // The offset (61, 2, 3) turned half round.
    EXPECT_NEAR(f(cw + CW::eyeOfs), -61.0f, 1e-4);
    EXPECT_NEAR(f(cw + CW::eyeOfs + 8), -3.0f, 1e-4);
    EXPECT_NEAR(f(cw + CW::atOfs + 8), -4.0f, 1e-4);
    EXPECT_EQ(B3DCamera::nearClip.get(c, CAM), 1.5f);
    EXPECT_EQ(B3DCamera::farClip.get(c, CAM), 200.0f);
    EXPECT_EQ(B3DCamera::fogDistance.get(c, CAM), 10.0f);
    EXPECT_FLOAT_EQ(B3DCamera::viewWindowX.get(c, CAM), 2.0f * 0.5773503f);
    EXPECT_EQ(f(MATRIX + 48), f(cw + CW::eye));
}

// Once placed the camera follows its target without turning with it; a
// lost target clears the flag, a flag other than 0 and 1 leaves it alone.
TEST_F(FieldAngleCameraTest, APlacedCameraFollowsItsTarget) {
    CW::target.set(c, cw, 3000);
    run(R.FMAP_AngleCamera);
    vec(PLACED + 4, 0.0f, 5.0f, 0.0f);
    st<float>(c, PLACED + 20, 1.0f);
    run(R.FMAP_AngleCamera);
    EXPECT_EQ(f(cw + CW::eye), 61.0f);
    EXPECT_EQ(f(cw + CW::eye + 4), 7.0f);
    EXPECT_EQ(f(cw + CW::at + 8), 4.0f);
    CW::placed.set(c, cw, 2);
    vec(PLACED + 4, 9.0f, 9.0f, 9.0f);
    run(R.FMAP_AngleCamera);
    EXPECT_EQ(f(cw + CW::eye), 61.0f);
    CW::placed.set(c, cw, 1);
    placed_model = 0;
    run(R.FMAP_AngleCamera);
    EXPECT_EQ(CW::placed.get(c, cw), 0);
}

// An NPC target looks from its model's node 1; without a model slot the
// camera waits.
TEST_F(FieldAngleCameraTest, AnNpcTargetLooksFromItsModelNode) {
    const u32 rec = NPCS, handle = NPCS + 0x400;
    vec(rec + 24, 10.0f, 0.0f, 10.0f);
    st<float>(c, rec + 40, 0.0f);
    st<s16>(c, rec + 6, 5);
    st<s8>(c, rec + 130, 4);
    npc_ids[5] = rec;
    body = 6;
    u32 model = 0;
    fake(fn(R.FMAP_MdlSerch), [&](EeCtx* c) { ret(c, model); });
    fake(dll_main_calls.B3D_ModelGetLTM.addr, [](EeCtx* c) {
        u32 m = (u32)c->r[R_A2].w[0];
        st<float>(c, m + 48, 10.0f), st<float>(c, m + 52, 1.5f), st<float>(c, m + 56, 10.0f);
    });
    CW::target.set(c, cw, 5);
    run(R.FMAP_AngleCamera);
    EXPECT_EQ(CW::placed.get(c, cw), 0);
    model = handle;
    st<s16>(c, handle + 34, -1);
    run(R.FMAP_AngleCamera);
    EXPECT_EQ(CW::placed.get(c, cw), 0);
    st<s16>(c, handle + 34, 40);
    run(R.FMAP_AngleCamera);
    EXPECT_EQ(CW::placed.get(c, cw), 1);
    auto m = calls_to(fn(R.FMAP_MdlSerch));
    EXPECT_EQ((s32)m.back().a[1], -1);
    EXPECT_EQ((s32)m.back().a[2], 5);
    EXPECT_EQ((s32)m.back().a[3], 4);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_ModelGetLTM.addr).back().a[0], 40u);
    // The look point's height over the target's origin rides on both offsets.
    EXPECT_EQ(f(cw + CW::eyeOfs + 4), 2.0f + 1.5f);
    EXPECT_EQ(f(cw + CW::eye + 4), 3.5f);
}

}  // namespace
