// The cockpit screen: slot models, camera parameters and camera placement.
#include <gtest/gtest.h>

#include <cmath>

#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/libm.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

using S = CPT_SlotRec;
using W = CPT_TaskWork;

// Fixture for the slot operations. It builds an open cockpit by hand, a task record pointing at a
// cleared work, instead of running the opening routine. The model search and scene calls are
// faked, so a test chooses through found_id whether an effect model exists and reads back which
// models went to which scene.
class CockpitTest : public MapScreenFixture {
protected:
    static constexpr u32 TASK = 0x1E80000, WORK = 0x1E80100, AREA = 0x1E81000, MODEL_REC = 0x1E82000;
    static constexpr s16 EFFECT_SLOT = 91;
    s16 found_id = -1;  // the model id the area's model search finds (-1 none)

    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        // An open cockpit screen: every view entry free, every slot empty.
        for (u32 k = 0; k < W::SIZE; k += 4) wr32(c, WORK + k, 0);
        // A cleared work is not an empty one: 0 is a valid slot number and a valid slot state, so
        // both need their free marks written after the zero fill.
        for (u32 i = 0; i < W::VIEWS; i++) W::viewTbl.set(c, WORK, i, W::VIEW_FREE);
        for (u32 s = 0; s < W::SLOTS; s++) S::state.set(c, S::at(WORK, s), S::ST_FREE);
        wr32(c, TASK + 4, WORK);
        wr32(c, at(S.CPT_TaskRec), TASK);
        // A marker that no tested operation writes. A record still holding it afterwards was left
        // alone.
        for (u32 s = 0; s < 5; s++) wr32(c, effect_rec(s), 0x77777777u);
        // The area's model records: one effect model record, found by its id.
        FMAP_TaskWork::areaHandle.set(c, make_task(), 1);
        wr32(c, AREA + 128, 0x1E83000);
        FMAP_ModelRec::modelHandle.set(c, MODEL_REC, EFFECT_SLOT);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        // Answers with the record only when the wanted id equals found_id. With -1 the search
        // returns 0, which stands for a model that is not loaded.
        fake(fn(R.FMAP_MdlSerch), [this](EeCtx* c) { ret(c, arg<s32>(c, 2) == found_id ? MODEL_REC : 0u); });
        // Reads its argument as 16 bits and subtracts 1100, so cockpit 1107 gives 7. The effect
        // set-up is expected to receive that result.
        fake(fn(N.FMAP_getCokpitID), [](EeCtx* c) { ret(c, arg<s16>(c, 0) - 1100); });
        for (const Off* r : {&N.FMAP_setSceneModel, &N.FMAP_setLocateModelXYZ, &N.FMAP_setRotetoModelXYZ}) fake(fn(*r));
        fake(at(S.CPT_EffectInit));
    }
    u32 slot(u32 s) const { return S::at(WORK, s); }
    u32 effect_rec(u32 s) const { return at(S.CPT_EffectRecTbl) + CPT_EffectRec::SIZE * s; }
    // The model ids passed to the scene calls, with their scene argument.
    std::vector<std::pair<s32, s32>> scene_calls() const {
        // Keeps the order of the calls, which lets tests require the pilot model before the
        // cockpit model.
        std::vector<std::pair<s32, s32>> v;
        for (const FakeCall& k : calls_to(fn(N.FMAP_setSceneModel))) v.push_back({(s32)k.a[0], (s32)k.a[1]});
        return v;
    }
};

TEST_F(CockpitTest, SetModelPlacesBothModelsAndSetsUpEffectsOnlyForEffectCockpits) {
    struct Case {
        // The ids sit on both sides of each end of the effect range: 1107 and 1156 are inside,
        // 1106 and 1157 outside. The last case adds a high half to 1107 and must still count as an
        // effect cockpit, so the low 16 bits decide.
        s32 cockpit;
        bool effects;
    } cases[] = {{1106, false}, {1107, true}, {1156, true}, {1157, false}, {0x10000 + 1107, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cockpit);
        calls.clear();
        // The effect model's id is the cockpit's plus 22, for example 1129 for 1107. It is set for
        // the non-effect cockpits too, so there it is the range check and not a failed search that
        // prevents the set-up.
        found_id = (s16)(k.cockpit + 22);
        wr32(c, effect_rec(2), 0x77777777u);
        // Stale shake values from an earlier use of the slot. Setting a model must bring them back
        // to sign 1, off and frame 0.
        S::shakeSign.set(c, slot(2), -1), S::shakeOn.set(c, slot(2), 1), S::shakeFrame.set(c, slot(2), 9);
        run(S.CPT_SetModel, {2, 0x20005, (u32)k.cockpit});
        EXPECT_EQ(S::state.get(c, slot(2)), 0);
        EXPECT_EQ(S::pilotId.get(c, slot(2)), 0x20005);  // the whole words
        EXPECT_EQ(S::cockpitId.get(c, slot(2)), k.cockpit);
        EXPECT_EQ(S::shakeSign.get(c, slot(2)), 1);
        EXPECT_EQ(S::shakeOn.get(c, slot(2)), 0);
        EXPECT_EQ(S::shakeFrame.get(c, slot(2)), 0);
        s32 id = (s16)k.cockpit;
        // The stored words keep their high halves, but the scene calls get the low ones: 0x20005
        // becomes model 5. Both models go to scene 8 + 2 = 10.
        EXPECT_EQ(scene_calls(), (std::vector<std::pair<s32, s32>>{{5, 10}, {id, 10}}));
        for (const Off* r : {&N.FMAP_setLocateModelXYZ, &N.FMAP_setRotetoModelXYZ}) {
            auto placed = calls_to(fn(*r));
            ASSERT_EQ(placed.size(), 2u);
            EXPECT_EQ((s32)placed[1].a[0], id);
            EXPECT_EQ(placed[1].f[0], 0.0f);
            EXPECT_EQ(placed[1].f[1], 0.0f);
            EXPECT_EQ(placed[1].f[2], 0.0f);
        }
        auto init = calls_to(at(S.CPT_EffectInit));
        if (k.effects) {
            EXPECT_EQ(rd32(c, effect_rec(2)), (u32)EFFECT_SLOT);
            ASSERT_EQ(init.size(), 1u);
            EXPECT_EQ((s32)init[0].a[0], EFFECT_SLOT);
            // For 1156 this is 56. The low half is used here too, so 0x10000 + 1107 gives the same
            // 7 as plain 1107.
            EXPECT_EQ((s32)init[0].a[1], id - 1100);
            EXPECT_EQ((u32)init[0].a[2], effect_rec(2));
        } else {
            EXPECT_EQ(rd32(c, effect_rec(2)), 0x77777777u);
            EXPECT_TRUE(init.empty());
        }
    }
    // An effect cockpit whose effect model is not loaded keeps its record.
    calls.clear();
    found_id = -1;
    run(S.CPT_SetModel, {1, 5, 1107});
    EXPECT_EQ(rd32(c, effect_rec(1)), 0x77777777u);
    EXPECT_TRUE(calls_to(at(S.CPT_EffectInit)).empty());
}

TEST_F(CockpitTest, RemoveModelFreesTheSlotAndExactlyItsViewEntries) {
    S::state.set(c, slot(3), 0);
    S::pilotId.set(c, slot(3), 0x10007), S::cockpitId.set(c, slot(3), 1107);
    // Slot 3 appears twice, at entries 1 and 4, among other slots and free entries. A removal that
    // stopped at the first match, or cleared neighbours, would fail below.
    const u8 views[8] = {2, 3, 0xFF, 1, 3, 0, 0xFF, 4};
    for (u32 i = 0; i < 8; i++) W::viewTbl.set(c, WORK, i, views[i]);
    run(S.CPT_RemoveModel, {3});
    EXPECT_EQ(S::state.get(c, slot(3)), 0xFF);
    EXPECT_EQ(rd32(c, effect_rec(3)), 0xFFFFFFFFu);
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(W::viewTbl.get(c, WORK, i), i == 1 || i == 4 ? 0xFF : views[i]) << i;
    // Scene -1 takes a model out of its scene. The pilot id 0x10007 is again passed by its low
    // half, 7.
    EXPECT_EQ(scene_calls(), (std::vector<std::pair<s32, s32>>{{7, -1}, {1107, -1}}));
}

// A slot operation needs an open cockpit screen and one of its five slots:
// otherwise it would write into whatever the task heap holds past the work.
TEST_F(CockpitTest, SlotOperationsDoNothingWhenClosedOrOutOfRange) {
    // Copies the work, the length of two further slot records behind it and all five effect
    // records, so a write by an out-of-range slot would show up as a difference.
    auto snapshot = [this] {
        std::vector<u32> v;
        for (u32 k = 0; k < W::SIZE + 2 * S::SIZE; k += 4) v.push_back(rd32(c, WORK + k));
        for (u32 s = 0; s < 5; s++) v.push_back(rd32(c, effect_rec(s)));
        return v;
    };
    // The id 1107 + 22 makes the effect model available, and entry 0 below names slot 5. Each
    // operation would therefore have something to do if it did not check its slot first.
    found_id = 1129;
    W::viewTbl.set(c, WORK, 0, 5);
    // The first round keeps the screen open and uses slots 5, 6 and -1. The second clears the task
    // pointer and uses 0 and 4, which are valid numbers, so the missing task alone must stop the
    // call.
    for (u32 closed : {0, 1}) {
        if (closed) wr32(c, at(S.CPT_TaskRec), 0);
        for (u32 s : closed ? std::vector<u32>{0, 4} : std::vector<u32>{5, 6, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << "closed " << closed << " slot " << (s32)s);
            auto before = snapshot();
            calls.clear();
            run(S.CPT_SetModel, {s, 5, 1107});
            run(S.CPT_RemoveModel, {s});
            run(S.CPT_SetCameraParam, {s, 1, 200});
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(CockpitTest, SetCameraParamStoresAndReplacesEachViewOfTheSlotInEntryOrder) {
    // Every placement resets the view window to 0.5. The adjustment that follows it therefore
    // starts from the same value each time, whatever the previous case left.
    fake(at(S.CPT_SetCockpitCamera), [this](EeCtx* c) { st<float>(c, camera(arg<s32>(c, 0)) + 60, 0.5f); });
    for (u32 i = 0; i < 8; i++) wr32(c, at(S.CPT_MainCameraTbl) + 4 * i, 10 + i);
    wr16(c, at(S.CPT_ViewScaleTbl) + 2 * 5, 256);
    S::pilotId.set(c, slot(1), 0x30009);
    // Shown by no entry: only the record changes.
    run(S.CPT_SetCameraParam, {1, 4, 150});
    EXPECT_EQ(S::cameraPos.get(c, slot(1)), 4);
    EXPECT_EQ(S::zoom.get(c, slot(1)), 150);
    EXPECT_TRUE(calls_to(at(S.CPT_SetCockpitCamera)).empty());
    // Shown by entries 6 and 2 (and slot 0 by entry 4): both re-placed, in entry order.
    W::viewTbl.set(c, WORK, 6, 1), W::viewTbl.set(c, WORK, 2, 1), W::viewTbl.set(c, WORK, 4, 0);
    // Code 0 keeps the placed window. Code 5 scales it by 256 / 512 to 0.25, and code 12 gives 0
    // because its scale is not set here. Code 15 is a monitor position and gets the widening
    // factor; 22 is one past the last monitor code and stays at 0.5.
    struct Case {
        u8 code;
        float window;
    } cases[] = {{0, 0.5f}, {5, 0.25f}, {12, 0.0f}, {15, 0.5f * 76608.0f / 74240.0f}, {22, 0.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        calls.clear();
        S::viewPos.set(c, slot(1), k.code);
        run(S.CPT_SetCameraParam, {1, 3, 200});
        auto placed = calls_to(at(S.CPT_SetCockpitCamera));
        ASSERT_EQ(placed.size(), 2u);
        for (u32 n = 0; n < 2; n++) {
            // Entries 2 and 6 use cameras 12 and 16, in that order although entry 6 was assigned
            // first. Entry 4 shows slot 0, so camera 14 must not be placed.
            EXPECT_EQ((u32)placed[n].a[0], n == 0 ? 12u : 16u);
            EXPECT_EQ((u32)placed[n].a[1], 0x30009u);
            EXPECT_EQ((u32)placed[n].a[2], 3u);
            EXPECT_EQ((u32)placed[n].a[3], 200u);
        }
        EXPECT_EQ(ld<float>(c, camera(12) + 60), k.window);
        EXPECT_EQ(ld<float>(c, camera(16) + 60), k.window);
    }
}

// Runs the real placement routine, with the pilot's body type supplied by the test. It prepares
// placement record 2 and camera 19 and fills the height table so that body types and case numbers
// differ.
class CockpitCameraTest : public CockpitTest {
protected:
    s32 body_type = -1;
    void SetUp() override {
        CockpitTest::SetUp();
        dll_main_calls.tan = Callee(libc::tan);
        fake(fn(R.FMAP_getModelTaikei), [this](EeCtx* c) { ret(c, body_type); });
        // Record 2 holds the position x, y, z, an unused zero, and then the four quaternion
        // components that are passed on to the matrix conversion.
        u32 e = at(S.CPT_CameraPosTbl) + CPT_CameraPos::SIZE * 2;
        put_words(e, {float_bits(1.5f), float_bits(0.75f), float_bits(-0.25f), 0, float_bits(0.1f), float_bits(0.2f),
                      float_bits(0.3f), float_bits(0.9f)});
        // The image's body-type mapping, made up: body type t reaches case (t + 4) mod 9.
        for (u32 t = 0; t < 9; t++) wr32(c, at(S.CPT_PilotHeightTbl) + 4 * t, fn(height_case((t + 4) % 9)));
        // No opening routine made this camera, so it is registered as live by hand and given its
        // matrix address at +20, where the position is later written.
        live.cameras.insert(19);
        wr32(c, camera(19) + 20, camera_matrix(19));
    }
    static const Off& height_case(u32 k) {
        const Off* cases[] = {&S.CPT_SetCockpitCamera_case0, &S.CPT_SetCockpitCamera_case1,
                              &S.CPT_SetCockpitCamera_case2, &S.CPT_SetCockpitCamera_case3,
                              &S.CPT_SetCockpitCamera_case4, &S.CPT_SetCockpitCamera_case5,
                              &S.CPT_SetCockpitCamera_case6, &S.CPT_SetCockpitCamera_case7,
                              &S.CPT_SetCockpitCamera_case8};
        return *cases[k];
    }
    // The matrix holds the camera's position at +48, +52 and +56 as x, y and z. The pilot's height
    // changes the middle one.
    float eye_y() { return ld<float>(c, camera_matrix(19) + 52); }
};

TEST_F(CockpitCameraTest, PlacesTheCameraAtThePlacementRaisedByTheImagesPilotHeight) {
    // Indexed by case and not by body type. Body type 2 reaches case (2 + 4) mod 9 = 6 and is
    // raised by 0.05; body type 6 reaches case 1 and is lowered by 0.05.
    const float by_case[9] = {0.0f, -0.05f, -0.02f, -0.04f, 0.0f, 0.0f, 0.05f, 0.0f, 0.0f};
    for (s32 t = -1; t <= 9; t++) {
        SCOPED_TRACE(t);
        body_type = t;
        calls.clear();
        run(S.CPT_SetCockpitCamera, {19, 0x10003, 2, 100});
        // The body type is looked up with the low half of the pilot id, so 0x10003 asks for model
        // 3.
        EXPECT_EQ((s32)calls_to(fn(R.FMAP_getModelTaikei)).at(0).a[0], 3);
        float dy = t >= 0 && t <= 8 ? by_case[(t + 4) % 9] : 0.0f;  // -1 and 9 are no body type
        EXPECT_EQ(eye_y(), 0.75f + dy);
        EXPECT_EQ(ld<float>(c, camera_matrix(19) + 48), 1.5f);
        // The z position gets a fixed 0.08 on top of the table value, whatever the body type.
        EXPECT_EQ(ld<float>(c, camera_matrix(19) + 56), -0.25f + 0.08f);
        auto quat = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
        ASSERT_EQ(quat.size(), 1u);
        EXPECT_EQ((u32)quat[0].a[0], camera_matrix(19));
        EXPECT_EQ(quat[0].f[0], 0.1f);
        EXPECT_EQ(quat[0].f[1], 0.2f);
        EXPECT_EQ(quat[0].f[2], 0.3f);
        EXPECT_EQ(quat[0].f[3], 0.9f);
    }
    // A table word that is none of the cases is jumped to.
    body_type = 4;
    wr32(c, at(S.CPT_PilotHeightTbl) + 16, 0x1E90000);
    fake(0x1E90000);
    run(S.CPT_SetCockpitCamera, {19, 3, 2, 100});
    EXPECT_EQ(calls_to(0x1E90000).size(), 1u);
}

// A table word naming other code, which leaves a0..a3 as it likes and jumps
// into a case: that case places the camera the call asked for, at the
// call's placement and zoom, and sp and s0 come back as they were.
TEST_F(CockpitCameraTest, ACaseEnteredByAJumpPlacesTheCallsCamera) {
    constexpr u32 OTHER = 0x1E90000;
    body_type = 4;
    wr32(c, at(S.CPT_PilotHeightTbl) + 16, OTHER);
    u32 to = fn(S.CPT_SetCockpitCamera_case6);
    fake(OTHER, [to](EeCtx* c) {
        // These values would name camera 7, placement 0 and zoom 1. The case must keep using the
        // call's own camera 19, placement 2 and zoom 200.
        c->r[R_A0].d[0] = 7, c->r[R_A1].d[0] = 0, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 1;
        jump(c, to);
    });
    u32 sp = c->r[R_SP].w[0];
    c->r[R_S0].d[0] = 0x5150;
    run(S.CPT_SetCockpitCamera, {19, 3, 2, 200});
    EXPECT_EQ(calls_to(OTHER).size(), 1u);
    // Case 6 adds 0.05 to the record's 0.75, which proves the jump arrived at that case and that
    // it still knew its placement.
    EXPECT_EQ(eye_y(), 0.75f + 0.05f);
    EXPECT_EQ(ld<float>(c, camera_matrix(19) + 48), 1.5f);
    EXPECT_EQ(ld<float>(c, camera(19) + 60), (float)(std::tan((double)0.3455577492713928f) * 100.0 / 200));
    EXPECT_EQ(calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr).size(), 1u);
    EXPECT_EQ(c->r[R_SP].w[0], sp);
    EXPECT_EQ(c->r[R_S0].d[0], 0x5150u);
}

TEST_F(CockpitCameraTest, ViewWindowNarrowsWithTheZoomDivisor) {
    // The tangent is about 0.36. Zoom 100 gives that value itself, 200 gives half, about 0.18, and
    // 50 gives double, about 0.72. The division is done in double and rounded to float once, which
    // the exact comparisons depend on.
    double t = std::tan((double)0.3455577492713928f);
    for (s32 zoom : {100, 200, 50}) {
        SCOPED_TRACE(zoom);
        run(S.CPT_SetCockpitCamera, {19, 3, 2, (u32)zoom});
        float w = (float)(t * 100.0 / zoom);
        EXPECT_EQ(ld<float>(c, camera(19) + 60), w);
        // The height of the window is three quarters of its width, so both shrink together with
        // the zoom.
        EXPECT_EQ(ld<float>(c, camera(19) + 64), w * 3.0f * 0.25f);
    }
    run(S.CPT_SetCockpitCamera, {19, 3, 2, 100});
    float normal = ld<float>(c, camera(19) + 60), normal_y = ld<float>(c, camera(19) + 64);
    EXPECT_NEAR(normal, 0.36f, 0.005f);
    run(S.CPT_SetCockpitCamera, {19, 3, 2, 200});
    // Halving a float is exact, so the two sizes can be compared without a tolerance.
    EXPECT_EQ(ld<float>(c, camera(19) + 60), normal / 2);
    EXPECT_EQ(ld<float>(c, camera(19) + 64), normal_y / 2);
}
