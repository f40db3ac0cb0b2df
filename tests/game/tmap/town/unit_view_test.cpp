#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/tmap/town/unit_view.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
using P = B3D2DPrim;
using Q = B3D2DQuad;
using Row = VREKDispPanelRow;

class UnitViewTest : public TownListFixture {
protected:
    static constexpr u16 PRIORITY = 0x50, TEXT_PRIORITY = 30;
    static constexpr s16 STEP = 64;  // two degrees a frame
    static constexpr u32 FIRST_PRIM = 1000, CAMERA = 3;
    static constexpr u8 PANEL_BASE = 20;
    static constexpr u32 RW_CAMERA = 0x1C90000, CAMERA_FRAME = 0x1C90100, CAMERA_WORLD = 0x1C90200;
    static constexpr float TILT = -0.022222223f;
    static constexpr float TURN = 64.0f / 128.0f * 4.0f / 360.0f;

    // What the builder answers MakeVREK_GetStat, and the calls it got.
    s32 builder_stat = 0;
    std::vector<std::string> builder;
    std::array<u8, CAMERA_SIZE> camera_before{};

    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        b3d_fakes();
        auto log = [this](const Off& row, const char* name, bool with_arg) {
            fake(at_in(T, row), [this, name, with_arg](EeCtx* c) {
                builder.push_back(with_arg ? std::string(name) + " " + std::to_string(arg<s32>(c, 0)) : name);
            });
        };
        log(T.MakeVREK_TaskStart, "start", true);
        log(T.MakeVREK_SetCharaUnitNo, "chara", true);
        log(T.MakeVREK_SetStockUnitNo, "stock", true);
        log(T.MakeVREK_Reflesh, "refresh", false);
        log(T.MakeVREK_SceneSetModel, "scene", true);
        log(T.MakeVREK_LightDispOFF, "lights off", false);
        log(T.MakeVREK_Close, "close", false);
        fake(at_in(T, T.MakeVREK_GetStat), [this](EeCtx* c) { ret(c, builder_stat); });

        // Camera 3 with every byte set, on an RwCamera whose frame has a
        // world matrix; the camera's view window is worked out as the 3-D
        // layer does, into the two fields given.
        for (u32 k = 0; k < CAMERA_SIZE; k++) wr8(c, camera(CAMERA) + k, (u8)(0x40 + k));
        wr32(c, camera(CAMERA), RW_CAMERA);
        wr32(c, RW_CAMERA + 4, CAMERA_FRAME);
        for (u32 k = 0; k < CAMERA_SIZE; k++) camera_before[k] = rd8(c, camera(CAMERA) + k);
        unit(CAMERA_WORLD);
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) == CAMERA_FRAME ? CAMERA_WORLD : 0u); });
        fake(addr_of::B3D_AngleToViewWindow, [](EeCtx* c) {
            st<float>(c, arg(c, 0), 0.36f);
            st<float>(c, arg(c, 1), 0.27f);
        });
        for (u32 a : {addr_of::RwV3dTransformVector, addr_of::RwV3dTransformPoint, addr_of::RwMatrixOrthoNormalize,
                      dll_main_calls.RwMatrixUpdate.addr})
            fake(a);
        // The builder's unit model in slot 3.
        for (u32 k = 0; k < MODEL_SIZE; k += 4) wr32(c, model(3) + k, 0);
        B3DModel::rootMatrix.set(c, model(3), model_matrix(3));
        unit(model_matrix(3));

        wr16(c, at_in(T, T.VREKDispWindow_Priority), PRIORITY);
        wr16(c, at_in(T, T.VREKDispWindow_TextPriority), TEXT_PRIORITY);
        wr16(c, at_in(T, T.VREKDispWindow_RotStep), (u16)STEP);
        wr32(c, at_in(T, T.VREKDispWindow_FirstPanelPrim), FIRST_PRIM);
        wr8(c, at_in(T, T.VREKDispWindow_PanelPriority), PANEL_BASE);
        put_f(at_in(T, T.VREKDispWindow_StartQuat), {0.1f, 0.2f, 0.3f, 0.9f});
        put_f(at_in(T, T.VREKDispWindow_StartPos), {1.0f, -2.0f, 30.0f});
        put_f(at_in(T, T.VREKDispWindow_LightQuats), {0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f});
        for (u32 k = 0; k < 12; k++) wr8(c, at_in(T, T.VREKDispWindow_LightColors) + k, (u8)(0x80 + k));
        put_text(at_in(T, T.VREKDispWindow_Caption), "caption");
        for (u32 i = 0; i < Row::COUNT; i++) {
            u32 r = at_in(T, T.VREKDispWindow_PanelTable) + Row::SIZE * i;
            Row::x.set(c, r, (s16)(10 + i)), Row::y.set(c, r, 20), Row::w.set(c, r, 30), Row::h.set(c, r, 40);
            Row::priority.set(c, r, (u8)i);
            for (u32 k = 10; k < 26; k++) wr8(c, r + k, (u8)k);
        }
    }

    s32 open() { return run_in(T, T.VREKDispWindow_Open, {CAMERA}); }
    s32 close() { return run_in(T, T.VREKDispWindow_Close); }
    s32 stat() { return run_in(T, T.VREKDispWindow_GetStat); }
    void set_unit(s32 unit) { run_in(T, T.VREKDispWindow_SetUnitNo, {(u32)unit}); }
    bool shown() const { return (B3DModel::flags.get(c, model(3)) & 1) != 0; }
    // The model's turns of one pass, in order: the tilt of a posing, or the
    // turning step, each about its own axis.
    std::vector<float> turns() {
        std::vector<float> t;
        for (const FakeCall& k : calls_to(dll_main_calls.B3D_RotateObject.addr)) {
            EXPECT_EQ((u32)k.a[0], model_matrix(3));
            bool tilt = k.f[0] < 0.0f;
            EXPECT_EQ((u32)k.a[2], at_in(T, tilt ? T.VREKDispWindow_TiltAxis : T.VREKDispWindow_TurnAxis));
            EXPECT_EQ((u32)k.a[1], at_in(T, tilt ? T.VREKDispWindow_TiltPivot : T.VREKDispWindow_TurnPivot));
            t.push_back(k.f[0]);
        }
        return t;
    }
    void next_pass() {
        forget();
        builder.clear();
        pass();
    }
};

// Open takes the camera over for the view's scene, lights the scene from
// the camera's side, lays the panel and starts the builder below the view.
TEST_F(UnitViewTest, OpenSetsUpCameraSceneLightsPanelAndBuilder) {
    std::vector<float> box;
    fake(dll_main_calls.B3D_MakeSceneSpace.addr, [&box](EeCtx* c) {
        for (u32 k = 0; k < 12; k += 4) box.push_back(ld<float>(c, arg(c, 0) + k));
        for (u32 k = 0; k < 12; k += 4) box.push_back(ld<float>(c, arg(c, 1) + k));
        EXPECT_EQ(arg<s32>(c, 2), 7);
        ret(c, 7);
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(stat(), 1);
    u32 rec = rd32(c, at_in(T, T.VREKDispWindow_TaskRec));
    EXPECT_TRUE(task_live(rec));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), PRIORITY);
    EXPECT_EQ(builder, (std::vector<std::string>{"start " + std::to_string(PRIORITY - 1)}));
    EXPECT_EQ(box, (std::vector<float>{150, 150, 150, -150, -150, -150}));

    u32 cam = camera(CAMERA);
    EXPECT_EQ(B3DCamera::scene.get(c, cam), 7);
    EXPECT_EQ(B3DCamera::flags.get(c, cam), (u16)(0x6160 & ~0x40));
    EXPECT_EQ((std::vector<float>{B3DCamera::nearClip.get(c, cam), B3DCamera::farClip.get(c, cam),
                                  B3DCamera::viewWindowX.get(c, cam), B3DCamera::viewWindowY.get(c, cam)}),
              (std::vector<float>{1.0f, 100.0f, 0.36f, 0.27f}));
    auto view = calls_to(addr_of::B3D_AngleToViewWindow);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ((std::vector<float>{view[0].f[0], view[0].f[1]}), (std::vector<float>{39.598f, 1.3333334f}));
    for (u32 k = 80; k < 92; k += 4) EXPECT_EQ(rd32(c, cam + k), 0u) << k;

    // The ambient light and the two directional ones, in the view's scene
    // with their colours; the directional ones turned by their quaternions
    // and carried into the world by the camera's matrix.
    for (s32 n : {6, 7, 8}) {
        EXPECT_TRUE(live.lights.count(n)) << n;
        EXPECT_EQ(B3DLight::scene.get(c, light(n)), 7);
        EXPECT_EQ(B3DLight::flags.get(c, light(n)), 7);
        EXPECT_EQ(rd32(c, light(n) + 12) | rd32(c, light(n) + 16), 0u);
        EXPECT_EQ(rd32(c, light(n) + 24), rd32(c, at_in(T, T.VREKDispWindow_LightColors) + 4 * (u32)(n - 6)));
    }
    auto quats = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(quats.size(), 2u);
    EXPECT_EQ((u32)quats[1].a[0], light_matrix(8));
    EXPECT_EQ((std::vector<float>(quats[1].f, quats[1].f + 4)), (std::vector<float>{0.0f, 0.5f, 0.0f, 0.5f}));
    auto moved = calls_to(addr_of::RwV3dTransformVector);
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ((std::vector<u64>{moved[0].a[0], moved[0].a[2], moved[1].a[0]}),
              (std::vector<u64>{light_matrix(7) + 16, CAMERA_WORLD, light_matrix(7) + 32}));

    // The panel: corners clockwise from the top left, coloured from the
    // row's +10, +22, +18 and +14.
    EXPECT_EQ(linked.size(), Row::COUNT);
    u32 p = prim(FIRST_PRIM + 4);
    EXPECT_EQ(P::flags.get(c, p), 0x4905);
    EXPECT_EQ((std::vector<float>{Q::px.get(c, p, 0), Q::px.get(c, p, 1), Q::px.get(c, p, 2), Q::px.get(c, p, 3),
                                  Q::py.get(c, p, 0), Q::py.get(c, p, 1), Q::py.get(c, p, 2), Q::py.get(c, p, 3)}),
              (std::vector<float>{14, 44, 44, 14, 20, 20, 60, 60}));
    EXPECT_EQ((std::vector<u32>{rd8(c, p + P::rgba), rd8(c, p + P::rgba + 4), rd8(c, p + P::rgba + 8),
                                rd8(c, p + P::rgba + 12)}),
              (std::vector<u32>{10, 22, 18, 14}));
    EXPECT_EQ(P::priority.get(c, p), PANEL_BASE + 4);
    EXPECT_EQ((std::vector<s32>{P::blend.get(c, p), P::camera.get(c, p), P::layer.get(c, p), Q::texture.get(c, p)}),
              (std::vector<s32>{1, 3, 0, -1}));

    // Every frame, the caption.
    next_pass();
    EXPECT_EQ(prints(), (std::vector<std::string>{"caption"}));
    EXPECT_EQ(calls_to(addr_of::FSF_SetPriority)[0].a[0], TEXT_PRIORITY + 6u);
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera)[0].a[0], CAMERA);
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOn)[0].a[0], 0x4000u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontScale)[0].f[0], 0.5f);
    auto focus = calls_to(addr_of::FSF_MoveFocus)[0];
    EXPECT_EQ((std::vector<float>{focus.f[0], focus.f[1]}), (std::vector<float>{427.0f, 391.0f}));
    auto color = calls_to(addr_of::FSF_SetFontColor)[0];
    EXPECT_EQ((std::vector<u64>(color.a, color.a + 4)), (std::vector<u64>{24, 43, 26, 255}));
}

// A prim the 3-D layer does not give is left out of the panel, never
// written through address 0; the others are laid all the same.
TEST_F(UnitViewTest, AMissingPanelPrimIsLeftOut) {
    fake(addr_of::B3D_Get2DDrawPrim, [this](EeCtx* c) {
        u32 n = arg(c, 0);
        ret(c, n == FIRST_PRIM + 5 ? 0u : prim((s32)n));
    });
    for (u32 k = 0; k < 0x100; k += 4) wr32(c, k, 0x5A5A5A5A);
    open();
    for (u32 k = 0; k < 0x100; k += 4) ASSERT_EQ(rd32(c, k), 0x5A5A5A5Au) << k;
    EXPECT_EQ(linked.size(), Row::COUNT - 1);
    EXPECT_FALSE(linked.count(FIRST_PRIM + 5));
    EXPECT_TRUE(linked.count(FIRST_PRIM + 6));
}

// First shown in the starting pose: posed, turned a step and posed again
// in the frame the builder is done; from then on one step a frame, also
// while another unit is built, which is shown at the angle reached.
TEST_F(UnitViewTest, ShownFirstInTheStartingPoseThenTurning) {
    open();
    set_unit(2);
    builder_stat = 2;
    next_pass();
    EXPECT_EQ(builder, (std::vector<std::string>{"lights off", "chara 2"}));
    EXPECT_TRUE(turns().empty());  // the turning waits for the first pose
    EXPECT_FALSE(shown());

    // The pose's quaternion gives up along x and at along y: right is
    // made again as up x at.
    fake(dll_main_calls.B3D_QuatConvertToMatrix.addr, [this](EeCtx* c) {
        put_f(arg(c, 0), {9.0f, 9.0f, 9.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    });
    builder_stat = 1;
    next_pass();
    EXPECT_EQ(turns(), (std::vector<float>{TILT, TURN, TILT}));
    EXPECT_EQ((std::vector<float>{f32(model_matrix(3)), f32(model_matrix(3) + 4), f32(model_matrix(3) + 8)}),
              (std::vector<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(shown());
    EXPECT_EQ(B3DModel::scene.get(c, model(3)), 7);
    EXPECT_EQ(builder, (std::vector<std::string>{"scene 7"}));
    auto quats = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(quats.size(), 2u);
    EXPECT_EQ((std::vector<float>(quats[0].f, quats[0].f + 4)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));
    EXPECT_EQ((std::vector<float>{f32(model_matrix(3) + 48), f32(model_matrix(3) + 52), f32(model_matrix(3) + 56)}),
              (std::vector<float>{1.0f, -2.0f, 30.0f}));
    auto point = calls_to(addr_of::RwV3dTransformPoint);
    ASSERT_EQ(point.size(), 2u);
    EXPECT_EQ((std::vector<u64>{point[0].a[0], point[0].a[2]}), (std::vector<u64>{model_matrix(3) + 48, CAMERA_WORLD}));

    next_pass();
    EXPECT_EQ(turns(), (std::vector<float>{TURN}));

    set_unit(-8);
    builder_stat = 2;
    next_pass();
    EXPECT_FALSE(shown());
    EXPECT_EQ(turns(), (std::vector<float>{TURN}));
    builder_stat = 1;
    next_pass();
    EXPECT_TRUE(shown());
    EXPECT_EQ(turns(), (std::vector<float>{TURN}));

    // Rotation 0 holds the angle, any other value turns again.
    run_in(T, T.VREKDispWindow_Rotation, {0});
    next_pass();
    EXPECT_TRUE(turns().empty());
    run_in(T, T.VREKDispWindow_Rotation, {5});
    next_pass();
    EXPECT_EQ(turns(), (std::vector<float>{TURN}));

    // A direction reset holds the turning until the builder is ready, then
    // poses the model again.
    run_in(T, T.VREKDispWindow_ResetDir);
    builder_stat = 2;
    next_pass();
    EXPECT_TRUE(turns().empty());
    builder_stat = 1;
    next_pass();
    EXPECT_EQ(turns(), (std::vector<float>{TILT, TURN, TILT}));
}

// A character's unit by its index, a stock unit by its complement.
TEST_F(UnitViewTest, UnitNumbersReachTheBuilder) {
    const std::pair<s32, const char*> cases[] = {{0, "chara 0"}, {10, "chara 10"}, {-1, "stock 0"}, {-45, "stock 44"}};
    open();
    builder_stat = 1;
    for (auto [unit, call] : cases) {
        B3DModel::flags.set(c, model(3), 0xFFFF);
        set_unit(unit);
        next_pass();
        EXPECT_EQ(builder, (std::vector<std::string>{"lights off", call})) << unit;
        EXPECT_FALSE(shown()) << unit;
    }
}

// A refresh asked with a unit change waits for the change to be served,
// then rebuilds the unit once.
TEST_F(UnitViewTest, RefreshAndUnitChangeInOneFrameAreServedInOrder) {
    open();
    builder_stat = 1;
    run_in(T, T.VREKDispWindow_Refresh);
    set_unit(-3);
    next_pass();
    EXPECT_EQ(builder, (std::vector<std::string>{"lights off", "stock 2"}));
    next_pass();
    EXPECT_EQ(builder, (std::vector<std::string>{"scene 7", "refresh"}));
    next_pass();
    EXPECT_EQ(builder, (std::vector<std::string>{"scene 7"}));
}

// Close gives the camera back byte for byte and takes scene, lights and
// panel down at once; the view reports 2 until the builder has ended, then
// 0 with its task gone.
TEST_F(UnitViewTest, CloseRestoresTheCameraAndWaitsForTheBuilder) {
    open();
    set_unit(1);
    builder_stat = 1;
    next_pass();
    EXPECT_EQ(close(), 0);
    std::array<u8, CAMERA_SIZE> after{};
    for (u32 k = 0; k < CAMERA_SIZE; k++) after[k] = rd8(c, camera(CAMERA) + k);
    EXPECT_EQ(after, camera_before);
    EXPECT_FALSE(live.scenes.count(7));
    EXPECT_TRUE(live.lights.empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(stat(), 1);

    u32 rec = rd32(c, at_in(T, T.VREKDispWindow_TaskRec));
    next_pass();
    EXPECT_EQ(builder, (std::vector<std::string>{"scene 7", "close"}));
    EXPECT_EQ(stat(), 2);
    next_pass();
    EXPECT_EQ(stat(), 2);
    EXPECT_EQ(prints(), (std::vector<std::string>{"caption"}));
    builder_stat = 0;
    next_pass();
    EXPECT_EQ(stat(), 0);
    EXPECT_FALSE(task_live(rec));
    next_pass();
    EXPECT_TRUE(prints().empty());
}

// Close on a view that is not open writes nothing: the camera keeps its
// fields and the 3-D layer is not touched.
TEST_F(UnitViewTest, CloseOnAClosedViewDoesNothing) {
    EXPECT_EQ(close(), -1);
    std::array<u8, CAMERA_SIZE> after{};
    for (u32 k = 0; k < CAMERA_SIZE; k++) after[k] = rd8(c, camera(CAMERA) + k);
    EXPECT_EQ(after, camera_before);
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_DelScene.addr).empty());
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    EXPECT_EQ(rd32(c, at_in(T, T.VREKDispWindow_EndReq)), 0u);
}

// Before the builder has made its model, the view leaves the model's
// fields alone (never writing at guest address 0) and turns nothing.
TEST_F(UnitViewTest, AModelNotYetMadeIsLeftAlone) {
    fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, 0u); });
    for (u32 k = 0; k < 0x100; k += 4) wr32(c, k, 0x5A5A5A5A);
    open();
    set_unit(4);
    next_pass();
    builder_stat = 1;
    next_pass();
    next_pass();
    for (u32 k = 0; k < 0x100; k += 4) ASSERT_EQ(rd32(c, k), 0x5A5A5A5Au) << k;
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_RotateObject.addr).empty());
}
}  // namespace
