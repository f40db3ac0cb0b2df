// The full-screen field map.
#include <map>
#include <string>

#include "field_map_fixture.h"

namespace {

class BigFieldMapTest : public FieldMapWindowFixture {
protected:
    void SetUp() override {
        FieldMapWindowFixture::SetUp();
        vector(at(S.GM_BigFGMapScale), 1.0f, 1.0f, 1.0f);
        vector(at(S.GM_BigFGMapCloseScale), 1.0f, 1.0f, 1.0f);
        // Layout A's place rows: none shown.
        for (u32 i = 0; i < 27; i++) st<float>(c, at(S.GM_FGMapMarkTblM4A) + 16 * i, -1.0f);
        for (u32 i = 0; i < 27; i++) st<float>(c, at(S.GM_FGMapMarkTblM4A) + 16 * i + 8, -1.0f);
        // The drifting layers start where the scene put them.
        st<float>(c, model_matrix(78) + 56, 5000.0f);
        st<float>(c, model_matrix(79) + 56, 5000.0f);
    }
    u32 task_rec() { return ld<u32>(c, at(S.GM_BigFGMapTaskRec)); }
    u32 task_work() { return ld<u32>(c, task_rec() + 4); }
    u8 state() { return rd8(c, task_work()); }
    s32 jotai() { return run(S.GM_GetJotaiBigFGMap); }
    void set_up() {
        run(S.GM_OpenBigFGMap);
        frame();
    }
    // Set up, faded in and input on: the first frame of the open state
    // is the next one.
    void to_open() {
        set_up();
        fade_end = 1;
        frame();
        fade_end = 0;
        run(S.GM_SetPadBigFGMap);
        frame();
        ASSERT_EQ(state(), 3);
    }
    void close() { run(S.GM_CloseBigFGMap); }
};

TEST_F(BigFieldMapTest, ReportsOpenedSetUpInputOnAndFinishedAndClosesLeavingNothing) {
    GlbVehicle.set(c, 0x02);
    player(1000.0f, 2000.0f, 0.0f);
    parked(3000.0f, 4000.0f, 0.0f);
    run(S.GM_OpenBigFGMap);
    ASSERT_NE(task_rec(), 0u);
    EXPECT_EQ(jotai(), 0);  // before the task's first run

    frame();
    EXPECT_EQ(jotai(), 1);
    EXPECT_EQ(live.textures, std::set<s32>{175});
    auto r = calls_to(dll_main_calls.B3D_MakeSubRaster.addr);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ((std::array<u64, 5>{r[0].a[0], r[0].a[1], r[0].a[2], r[0].a[3], r[0].a[4]}), (std::array<u64, 5>{5, 5, 502, 438, 175}));
    for (s32 n : {19, 20, 21}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rd16(c, camera(n) + 32) & 3, 3);
        EXPECT_EQ((s16)rd16(c, camera(n) + 18), 175);
        EXPECT_EQ(camera_pos(n, 0), 3600.0f);
        EXPECT_EQ(camera_pos(n, 1), n == 19 ? 71.0f : 80.0f);
        EXPECT_EQ(camera_pos(n, 2), 2207.0f);
        EXPECT_EQ(std::bit_cast<u32>(ld<float>(c, camera(n) + 60)), 0x4256982Bu);
        EXPECT_EQ(std::bit_cast<u32>(ld<float>(c, camera(n) + 64)), 0x422E327Cu);
    }
    auto panel = calls_to(at(S.GM_SetPanelPrim));
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ((std::array<u64, 6>{panel[0].a[0], panel[0].a[1], panel[0].a[2], panel[0].a[3], panel[0].a[4], panel[0].a[5]}),
              (std::array<u64, 6>{1721, 19, 0, 0, 512, 448}));
    ASSERT_EQ(calls_to(at(S.GM_OpenFade)).size(), 1u);
    EXPECT_EQ(calls_to(at(S.GM_OpenFade))[0].a[0], 1u);  // brighten from black
    // Opaque tiles, the player, the parked vehicle type 2 and its picture,
    // the base models, the layers and the shade.
    std::set<s32> on{74, 75, 76, 78, 79, 80, 82, 83};
    for (s32 n = 128; n <= 184; n++) on.insert(n);
    EXPECT_EQ(drawn_in(74, 200), on);
    std::map<s32, u8> alpha;
    for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) alpha[(s32)k.a[1]] = (u8)k.a[0];
    EXPECT_EQ(alpha[128], 255);
    EXPECT_EQ(alpha[78], 250);
    EXPECT_EQ(alpha[79], 250);
    EXPECT_EQ(alpha[80], 32);

    // Fading in until the fade ends; input on is reported at once and read
    // in the waiting state.
    frame();
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(calls_to(at(S.GM_CloseFade)).empty());
    fade_end = 1;
    frame();
    fade_end = 0;
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(calls_to(at(S.GM_CloseFade)).size(), 1u);
    frame();
    EXPECT_EQ(state(), 2);
    run(S.GM_SetPadBigFGMap);
    EXPECT_EQ(jotai(), 2);
    frame();
    EXPECT_EQ(state(), 3);
    frame();
    frame();
    EXPECT_EQ(calls_to(at(S.GM_OpenFade)).size(), 1u);  // no other pad bit closes it
    wr16(c, at(S.GM_MapPad), 0xFFDF);
    frame();
    EXPECT_EQ(state(), 3);

    // Circle: the fade to black starts, and the layers still drift in that
    // frame; the finish is reported when the fade has ended.
    wr16(c, at(S.GM_MapPad), 0x0020);
    frame();
    EXPECT_EQ(state(), 4);
    ASSERT_EQ(calls_to(at(S.GM_OpenFade)).size(), 2u);
    EXPECT_EQ(calls_to(at(S.GM_OpenFade))[1].a[0], 0u);
    EXPECT_EQ(model_z(78), 5000.0f - 4 * 10.0f);
    EXPECT_EQ(model_z(79), 5000.0f - 4 * 4.0f);
    frame();
    EXPECT_EQ(jotai(), 2);
    fade_end = 1;
    frame();
    EXPECT_EQ(jotai(), 4);
    EXPECT_EQ(state(), 5);
    frame();  // finished: nothing more
    EXPECT_EQ(model_z(78), 5000.0f - 4 * 10.0f);
    EXPECT_EQ(calls_to(at(S.GM_CloseFade)).size(), 1u);

    close();
    EXPECT_TRUE(live.textures.empty());
    for (s32 n : {19, 20, 21, 22}) EXPECT_EQ(rd16(c, camera(n) + 32) & 1, 0) << n;
    EXPECT_TRUE(drawn_in(74, 200).empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(calls_to(at(S.GM_CloseFade)).size(), 2u);
    EXPECT_EQ(task_rec(), 0u);
    frame();  // the task is gone
    EXPECT_EQ(calls_to(at(S.GM_OpenFade)).size(), 2u);
}

// A fade as the task list runs it: a task of priority 255 that ends on its
// 7th run, polled and deleted by the end check.
class BigFieldMapTimingTest : public BigFieldMapTest {
protected:
    static constexpr u32 FADE_TASK = 0x1A30000, OPENER_TASK = 0x1A30010;
    u32 fade = 0;
    void SetUp() override {
        BigFieldMapTest::SetUp();
        fake(FADE_TASK, [](EeCtx* c) {
            u32 w = ld<u32>(c, arg(c, 0) + 4);
            st<s32>(c, w, ld<s32>(c, w) + 1);
            if (ld<s32>(c, w) == 7) st<s32>(c, w + 8, 1);
        });
        fake(at(S.GM_OpenFade), [this](EeCtx* c) {
            fade = call<u32>(c, 0, addr_of::SYS_RgstTask, FADE_TASK, 12, 255);
            u32 w = ld<u32>(c, fade + 4);
            st<s32>(c, w, 0), st<s32>(c, w + 8, 0);
        });
        fake(at(S.GM_CheckFadeEnd), [this](EeCtx* c) {
            if (ld<s32>(c, ld<u32>(c, fade + 4) + 8) != 1) return ret(c, 0);
            call(c, 0, addr_of::SYS_DelTask, fade);
            ret(c, 1);
        });
    }
};

TEST_F(BigFieldMapTimingTest, OpenedMidPassItSetsUpInThatPassAndEachFadeEndsInTheSixthFrameAfter) {
    // The map main state machine opens the window from its own task.
    fake(OPENER_TASK, [this](EeCtx* c) {
        if (task_rec() == 0) call(c, 0, at(S.GM_OpenBigFGMap));
    });
    u32 opener = call<u32>(c, 0, addr_of::SYS_RgstTask, OPENER_TASK, 16, 10);
    frame();
    EXPECT_EQ(jotai(), 1);
    call(c, 0, addr_of::SYS_DelTask, opener);
    int frames = 0;
    while (state() == 1 && frames < 20) frame(), frames++;
    EXPECT_EQ(frames, 6);
    run(S.GM_SetPadBigFGMap);
    frame();
    ASSERT_EQ(state(), 3);
    // Circle in the first frame of the open state.
    wr16(c, at(S.GM_MapPad), 0x0020);
    frame();
    wr16(c, at(S.GM_MapPad), 0);
    for (frames = 0; jotai() != 4 && frames < 20;) frame(), frames++;
    EXPECT_EQ(frames, 6);
    close();
}

TEST_F(BigFieldMapTest, MarkersWrapOnceAndStayInsideTheMap) {
    struct Case {
        float x, z, mx, mz;
    };
    for (Case k : {Case{-700.0f, -600.0f, 7500.0f, -550.0f}, {-650.0f, 5000.0f, 7500.0f, 4700.0f},
                   {7900.0f, 1000.0f, -300.0f, 1000.0f}, {7799.0f, -550.0f, 7500.0f, -550.0f},
                   {3000.0f, 4700.0f, 3000.0f, 4700.0f}, {-600.0f, 0.0f, 7500.0f, 0.0f}, {7800.0f, 0.0f, -300.0f, 0.0f},
                   {-299.0f, 4699.0f, -299.0f, 4699.0f}}) {
        SCOPED_TRACE(k.x);
        // The player, and the parked vehicle at the same place.
        GlbVehicle.set(c, 0x02);
        player(k.x, k.z, 0.0f);
        parked(k.x, k.z, 0.0f);
        set_up();
        for (s32 n : {82, 83}) {
            EXPECT_EQ(model_x(n), k.mx) << n;
            EXPECT_EQ(model_z(n), k.mz) << n;
        }
        close();
    }
}

TEST_F(BigFieldMapTest, TheVehicleMarkerAndPictureOfEachVehicleByte) {
    player(500.0f, 600.0f, 0.25f);
    parked(1500.0f, 700.0f, -2.0f);
    const auto player_turn = turn_rows((float)(0.25 - 3.14)), saved_turn = turn_rows((float)(-2.0 + 3.14));
    struct Case {
        u8 vehicle;
        std::set<s32> on;  // among the markers and pictures 76..84
        s32 marker;
        float x;
    };
    for (const Case& k : {Case{0x81, {77, 78, 79, 80, 84}, 84, 500.0f}, Case{0x02, {76, 78, 79, 80, 82, 83}, 83, 1500.0f},
                          Case{0x00, {78, 79, 80, 82}, -1, 0.0f}, Case{0x83, {78, 79, 80}, -1, 0.0f}}) {
        SCOPED_TRACE((int)k.vehicle);
        GlbVehicle.set(c, k.vehicle);
        set_up();
        EXPECT_EQ(drawn_in(76, 84), k.on);
        EXPECT_EQ(model_x(82), 500.0f);
        EXPECT_EQ(model_rows(82), player_turn);
        if (k.marker >= 0) {
            EXPECT_EQ(model_x(k.marker), k.x);
            EXPECT_EQ(model_rows(k.marker), saved_turn);  // ridden or parked
        }
        close();
    }
}

// The window scales its markers by the opening vector while it opens and
// by the closing one when it closes, each read as it stands at the call.
TEST_F(BigFieldMapTest, MarkersTakeTheOpeningScaleThenTheClosingScale) {
    std::map<u32, std::vector<float>> factors;  // model matrix -> the x factors applied
    fake(dll_main_calls.B3D_ScaleObject.addr, [&](EeCtx* c) {
        factors[arg(c, 0)].push_back(ld<float>(c, arg(c, 1)));
        ret(c, 1);
    });
    vector(at(S.GM_BigFGMapScale), 2.0f, 2.0f, 2.0f);
    vector(at(S.GM_BigFGMapCloseScale), 0.5f, 0.5f, 0.5f);
    GlbVehicle.set(c, 0x01);
    set_up();
    frame();  // fading in: nothing more is scaled
    close();
    for (s32 n : {82, 84, 85, 98, 99, 125})
        EXPECT_EQ(factors[model_matrix(n)], (std::vector<float>{2.0f, 0.5f})) << "model " << n;
    EXPECT_EQ(factors[model_matrix(83)], std::vector<float>{0.5f});  // no marker for this vehicle: closed only
}

TEST_F(BigFieldMapTest, TheLayersDriftBackTo5000After640And1600Frames) {
    to_open();
    for (int k = 0; k < 639; k++) frame();
    EXPECT_EQ(model_z(78), -1390.0f);
    frame();
    EXPECT_EQ(model_z(78), 5000.0f);
    for (int k = 640; k < 1599; k++) frame();
    EXPECT_EQ(model_z(79), -1396.0f);
    frame();
    EXPECT_EQ(model_z(79), 5000.0f);
    EXPECT_EQ(model_z(78), 5000.0f - 320 * 10.0f);
    // The cameras stay where the set-up put them.
    EXPECT_EQ(camera_pos(20, 0), 3600.0f);
}

TEST_F(BigFieldMapTest, TheMarkBlinksTenFramesOnAndTenOffOnlyWithTheBlinkFlag) {
    wr8(c, at(S.GM_FGMapBlink), 1);
    set_up();
    std::string seen;
    for (int k = 0; k < 40; k++) {
        frame();  // fading in
        seen += drawn(75) ? '1' : '0';
    }
    EXPECT_EQ(seen, "1111111111000000000011111111110000000000");
    EXPECT_EQ(rd8(c, task_work() + 3), 0);
    close();

    wr8(c, at(S.GM_FGMapBlink), 0);
    set_up();
    for (int k = 0; k < 15; k++) frame();
    EXPECT_TRUE(drawn(75));
    close();
}

TEST_F(BigFieldMapTest, LayoutBShowsOnlyItsFourModelsAndNeverTheLayoutA) {
    fake(at(S.GM_DispFGMapLayoutA));
    wr8(c, at(S.GM_FGMapLayout), 1);
    GlbVehicle.set(c, 0x01);
    set_up();
    EXPECT_EQ(drawn_in(74, 200), (std::set<s32>{74, 75, 78, 79}));
    close();
    EXPECT_TRUE(calls_to(at(S.GM_DispFGMapLayoutA)).empty());
    EXPECT_TRUE(drawn_in(74, 200).empty());
}

}  // namespace
