// The corner field map and the showing of the field map layouts.
#include <map>

#include "field_map_fixture.h"

namespace {

class SmallFieldMapTest : public FieldMapWindowFixture {
protected:
    void SetUp() override {
        FieldMapWindowFixture::SetUp();
        // Layout A's place rows: none of them has a place or a second copy
        // unless a test gives it one.
        for (u32 i = 0; i < 27; i++) mark_row(i, -1.0f, -1.0f);
        vector(at(S.GM_SmallFGMapScale), 1.0f, 1.0f, 1.0f);
        vector(at(S.GM_SmallFGMapCloseScale), 1.0f, 1.0f, 1.0f);
    }
    void mark_row(u32 i, float x1, float x2) {
        u32 r = at(S.GM_FGMapMarkTblM4A) + 16 * i;
        st<float>(c, r, x1), st<float>(c, r + 8, x2);
    }
    u32 task_rec() { return ld<u32>(c, at(S.GM_SmallFGMapTaskRec)); }
    u32 task_work() { return ld<u32>(c, task_rec() + 4); }
    void open() {
        run(S.GM_OpenSmallFGMap);
        frame();
    }
    void close() { run(S.GM_CloseSmallFGMap); }
    // The alpha given to each model by the material alpha calls.
    std::map<s32, u8> alphas() {
        std::map<s32, u8> a;
        for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) a[(s32)k.a[1]] = (u8)k.a[0];
        return a;
    }
};

TEST_F(SmallFieldMapTest, OpensFollowsThePlayerAndClosesLeavingNothingShown) {
    wr8(c, at(S.GM_SmallFGMapByte), 7);
    GlbVehicle.set(c, 0x02);
    GlbFGMapMarkBits.set(c, 1);
    GlbFGMapPlaceBits.set(c, 1);
    mark_row(0, 100.0f, 300.0f);
    player(1000.0f, 2000.0f, 0.5f);
    parked(3000.0f, 4000.0f, 1.0f);

    run(S.GM_OpenSmallFGMap);
    ASSERT_NE(task_rec(), 0u);
    EXPECT_EQ(rd8(c, task_work() + 1), 7);
    EXPECT_TRUE(live.textures.empty());  // nothing before the task's first run

    frame();
    EXPECT_EQ(live.textures, std::set<s32>{175});
    ASSERT_EQ(calls_to(dll_main_calls.B3D_MakeSubRaster.addr).size(), 1u);
    auto r = calls_to(dll_main_calls.B3D_MakeSubRaster.addr)[0];
    EXPECT_EQ((std::array<u64, 5>{r.a[0], r.a[1], r.a[2], r.a[3], r.a[4]}), (std::array<u64, 5>{327, 295, 161, 129, 175}));
    EXPECT_EQ(rd16(c, camera(19) + 32) & 3, 3);
    EXPECT_EQ((s16)rd16(c, camera(19) + 18), 175);
    EXPECT_EQ(camera_pos(19, 0), 1000.0f);
    EXPECT_EQ(camera_pos(19, 1), 100.0f);
    EXPECT_EQ(camera_pos(19, 2), 2000.0f);
    EXPECT_EQ(ld<float>(c, camera(19) + 60), 2.28426f);
    EXPECT_EQ(ld<float>(c, camera(19) + 64), 1.95569f);
    auto panel = calls_to(at(S.GM_SetPanelPrim));
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ((std::array<u64, 6>{panel[0].a[0], panel[0].a[1], panel[0].a[2], panel[0].a[3], panel[0].a[4], panel[0].a[5]}),
              (std::array<u64, 6>{1721, 19, 327, 295, 161, 129}));
    // Tiles and wrap copies, the marker and place of bit 0 with its second
    // copy, the player, the parked vehicle type 2 and the overlay.
    std::set<s32> on{81, 82, 83, 85, 99, 126};
    for (s32 n = 128; n <= 200; n++) on.insert(n);
    EXPECT_EQ(drawn_in(74, 200), on);
    EXPECT_EQ(alphas()[81], 64);
    EXPECT_EQ(alphas()[128], 80);
    EXPECT_EQ(alphas()[200], 80);
    // The player marker faces its turned heading; its height stays.
    EXPECT_EQ(model_rows(82), turn_rows((float)(0.5 - 3.14)));
    EXPECT_EQ(model_x(82), 1000.0f);
    EXPECT_EQ(model_z(82), 2000.0f);
    EXPECT_EQ(ld<float>(c, model_matrix(82) + 52), 0.0f);

    player(1200.0f, 2100.0f, -1.0f);
    frame();
    EXPECT_EQ(camera_pos(19, 0), 1200.0f);
    EXPECT_EQ(camera_pos(19, 2), 2100.0f);
    EXPECT_EQ(model_x(82), 1200.0f);
    EXPECT_EQ(model_rows(82), turn_rows((float)(-1.0 + 3.14)));
    EXPECT_EQ(model_x(83), 3000.0f);  // the parked vehicle stays
    EXPECT_EQ(model_z(83), 4000.0f);

    close();
    EXPECT_TRUE(live.textures.empty());
    EXPECT_EQ(rd16(c, camera(19) + 32) & 1, 0);
    EXPECT_TRUE(drawn_in(74, 200).empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(task_rec(), 0u);
    player(5000.0f, 100.0f, 0.0f);
    frame();  // the task is gone
    EXPECT_EQ(camera_pos(19, 0), 1200.0f);
}

TEST_F(SmallFieldMapTest, XWrapsEvery8400AndZNever) {
    struct Case {
        float x, wrapped;
    };
    for (Case k : {Case{0.0f, 8400.0f}, {8400.0f, 0.0f}, {-10.0f, 8390.0f}, {8410.0f, 10.0f}, {4000.0f, 4000.0f}}) {
        SCOPED_TRACE(k.x);
        player(k.x, -9000.0f, 0.0f);
        open();
        EXPECT_EQ(camera_pos(19, 0), k.wrapped);
        EXPECT_EQ(model_x(82), k.wrapped);
        EXPECT_EQ(camera_pos(19, 2), -9000.0f);
        EXPECT_EQ(model_z(82), -9000.0f);
        player(k.x, 9000.0f, 0.0f);
        frame();
        EXPECT_EQ(camera_pos(19, 0), k.wrapped);
        EXPECT_EQ(model_x(82), k.wrapped);
        EXPECT_EQ(model_z(82), 9000.0f);
        close();
    }
}

TEST_F(SmallFieldMapTest, AMarkerFacesItsHeadingTurnedBy314) {
    dll_main_calls.sceVu0RotMatrixY = logged_turn;
    struct Case {
        float heading, angle;
    };
    for (Case k : {Case{0.0f, (float)(0.0 + 3.14)}, {0.5f, (float)(0.5 - 3.14)}, {-0.5f, (float)(-0.5 + 3.14)},
                   {3.14f, (float)((double)3.14f - 3.14)}}) {
        SCOPED_TRACE(k.heading);
        calls.clear();
        player(100.0f, 100.0f, k.heading);
        open();
        auto turns = calls_to(dll_main_calls.sceVu0RotMatrixY.addr);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(std::bit_cast<u32>(turns[0].f[0]), std::bit_cast<u32>(k.angle));
        close();
    }
}

TEST_F(SmallFieldMapTest, TheVehicleMarkerOfEachVehicleByte) {
    player(500.0f, 600.0f, 0.25f);
    parked(8500.0f, 700.0f, -2.0f);
    const auto player_turn = turn_rows((float)(0.25 - 3.14)), saved_turn = turn_rows((float)(-2.0 + 3.14));

    // Riding type 1: no player marker; the vehicle marker is where the
    // player is, with the player's turn at first and the saved heading's
    // in later frames.
    GlbVehicle.set(c, 0x81);
    open();
    EXPECT_EQ(drawn_in(82, 84), std::set<s32>{84});
    EXPECT_EQ(model_x(84), 500.0f);
    EXPECT_EQ(model_z(84), 600.0f);
    EXPECT_EQ(model_rows(84), player_turn);
    player(520.0f, 640.0f, 0.25f);
    frame();
    EXPECT_EQ(model_x(84), 520.0f);
    EXPECT_EQ(model_z(84), 640.0f);
    EXPECT_EQ(model_rows(84), saved_turn);
    EXPECT_EQ(camera_pos(19, 0), 520.0f);
    close();

    // Parked type 2: the vehicle stands at the wrapped saved place and
    // stays there; the player marker follows the player.
    GlbVehicle.set(c, 0x02);
    player(500.0f, 600.0f, 0.25f);
    open();
    EXPECT_EQ(drawn_in(82, 84), (std::set<s32>{82, 83}));
    EXPECT_EQ(model_x(83), 100.0f);
    EXPECT_EQ(model_z(83), 700.0f);
    EXPECT_EQ(model_rows(83), saved_turn);
    player(900.0f, 900.0f, 0.25f);
    frame();
    EXPECT_EQ(model_x(83), 100.0f);
    EXPECT_EQ(model_x(82), 900.0f);
    close();

    // No vehicle, or a type without a marker.
    for (u8 v : {0x00, 0x03, 0x83}) {
        SCOPED_TRACE((int)v);
        GlbVehicle.set(c, v);
        open();
        EXPECT_EQ(drawn_in(82, 84), v & 0x80 ? std::set<s32>{} : std::set<s32>{82});
        EXPECT_EQ(model_x(83), 100.0f);  // untouched since the case above
        EXPECT_EQ(model_x(84), 520.0f);
        close();
    }
}

TEST_F(SmallFieldMapTest, LayoutAShowsByTheBitsAndTheRowsAndHidesEverything) {
    const u32 scale = 0x1A20000;
    GlbFGMapMarkBits.set(c, 0x1);
    GlbFGMapPlaceBits.set(c, 0x1B);  // rows 0, 1, 3, 4
    mark_row(0, -1.0f, 500.0f);      // no place: neither it nor its copy
    mark_row(1, 100.0f, -1.0f);      // shown, no copy
    mark_row(2, 100.0f, 200.0f);     // bit clear: both keep their drawn bits
    mark_row(3, 100.0f, 200.0f);     // shown, and a third copy
    mark_row(4, 100.0f, 200.0f);
    for (s32 n : {86, 101, 127}) wr16(c, model(n) + 14, 1);

    // The full-screen window: opaque tiles, no wrap copies.
    run(S.GM_DispFGMapLayoutA, {0, 0, scale});
    std::set<s32> on{85, 86, 100, 101, 102, 103, 127};
    for (s32 n = 128; n <= 184; n++) on.insert(n);
    EXPECT_EQ(drawn_in(85, 200), on);
    auto a = alphas();
    EXPECT_EQ(a.size(), 57u);
    EXPECT_EQ(a[128], 255);
    EXPECT_EQ(a[184], 255);
    // Every marker and place (and the two copies the scene has) scaled;
    // the rows beyond the second copy reach no other model.
    std::set<u32> scaled;
    for (const FakeCall& k : calls_to(dll_main_calls.B3D_ScaleObject.addr)) {
        EXPECT_EQ((u32)k.a[1], scale);
        scaled.insert((u32)k.a[0]);
    }
    std::set<u32> markers;
    for (s32 n = 85; n <= 127; n++) markers.insert(model_matrix(n));
    EXPECT_EQ(scaled, markers);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_ScaleObject.addr).size(), 14u + 27u + 2u);

    // The corner window: tiles and wrap copies at alpha 80; another window
    // number: alpha 80 without the copies.
    for (s8 window : {1, 2}) {
        SCOPED_TRACE(window);
        calls.clear();
        run(S.GM_DispFGMapLayoutA, {0, (u32)window, scale});
        a = alphas();
        EXPECT_EQ(a.size(), window == 1 ? 73u : 57u);
        EXPECT_EQ(a[128], 80);
        EXPECT_EQ(a.count(185), window == 1 ? 1u : 0u);
    }
    EXPECT_EQ(drawn_in(185, 200).size(), 16u);

    run(S.GM_DispFGMapLayoutA, {1, 1, scale});
    EXPECT_TRUE(drawn_in(85, 200).empty());
}

TEST_F(SmallFieldMapTest, LayoutBShowsItsTilesCopiesPlacesAndBothMarkers) {
    const u32 scale = 0x1A20000, rows = at(S.GM_FGMapMarkTblM4B);
    for (u32 i = 0; i < 27; i++) st<float>(c, rows + 8 * i, i == 1 ? -1.0f : 50.0f);
    GlbFGMapPlaceBits.set(c, 0x7);  // rows 0..2; row 1 has no place
    run(S.GM_DispFGMapLayoutB, {0, 1, scale});
    std::set<s32> on{85, 86, 99, 101};
    for (s32 n = 128; n <= 139; n++) on.insert(n);
    for (s32 n = 148; n <= 154; n++) on.insert(n);
    EXPECT_EQ(drawn_in(74, 200), on);
    EXPECT_EQ(alphas().size(), 19u);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_ScaleObject.addr).size(), 27u + 2u);

    run(S.GM_DispFGMapLayoutB, {1, 0, scale});
    EXPECT_EQ(drawn_in(74, 200), (std::set<s32>{148, 149, 150, 151, 152, 153, 154}));  // window 0 leaves the copies
    run(S.GM_DispFGMapLayoutB, {1, 1, scale});
    EXPECT_TRUE(drawn_in(74, 200).empty());
}

TEST_F(SmallFieldMapTest, ClosedBeforeItsFirstRunItFreesNoTexture) {
    // The task heap is not cleared: the work may hold any slot number.
    run_at(dll_main_calls.B3D_MakeSubRaster.addr, {0, 0, 8, 8, 7});
    run(S.GM_OpenSmallFGMap);
    wr32(c, task_work() + 4, 7);
    close();
    EXPECT_EQ(live.textures, std::set<s32>{7});
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    EXPECT_EQ(task_rec(), 0u);
    frame();  // and the task never runs
    EXPECT_EQ(live.textures, std::set<s32>{7});
}

TEST_F(SmallFieldMapTest, OpeningAndClosingScalesThatAreNotReciprocalAccumulate) {
    // A pre-concatenated scale: the three rows times the factors.
    fake(dll_main_calls.B3D_ScaleObject.addr, [](EeCtx* c) {
        u32 m = arg(c, 0), v = arg(c, 1);
        for (u32 row = 0; row < 3; row++)
            for (u32 k = 0; k < 3; k++)
                st<float>(c, m + 16 * row + 4 * k, fpu_mul(ld<float>(c, m + 16 * row + 4 * k), ld<float>(c, v + 4 * row)));
        ret(c, 1);
    });
    vector(at(S.GM_SmallFGMapScale), 2.0f, 2.0f, 2.0f);
    player(100.0f, 100.0f, 0.0f);
    for (int round = 0; round < 2; round++) open(), close();
    EXPECT_EQ(ld<float>(c, model_matrix(85)), 4.0f);  // a marker keeps every scale
    // The player marker's rows are rebuilt by its turn at each opening.
    EXPECT_EQ(ld<float>(c, model_matrix(82) + 20), 2.0f);
}

}  // namespace
