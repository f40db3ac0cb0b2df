// The light-filter placement: the working copy, markers, live filters and
// view backup of mode 46 for placed filters and the screen filter, and mode
// 47's frame of pad movement, its Circle and Cross, and its refusal to move
// without a filter, a field task, an area or a camera.
#include <iterator>
#include <tuple>

#include "editor_page_fixture.h"
#include "support/game/main/b3d/prim_leftovers.h"

namespace {
using LFR = LFilterFileRec;

// Mode 46 prepares a filter's table row as its working copy, sets up two marker lines and saves
// the view; mode 47 then moves the live filter by the pad, frame by frame. The tests run one of
// these modes with known player, pad and view values and check the live block, the table row, the
// markers and the recorded calls.
class LfilterPlace : public EditorPageFixture {
protected:
    static constexpr u32 PLAYER = 0x127000;
    float dir_x = 0, dir_z = 0, strength = 0;
    void SetUp() override {
        EditorPageFixture::SetUp();
        put_pair(at(L.FMAP_playerPos_hi), at(L.FMAP_playerPos_lo), PLAYER);
        // The player stands at (10, 20, 30).
        for (u32 k = 0; k < 3; k++) st<float>(c, PLAYER + 4 * k, 10.0f * (float)(k + 1));
        // Each colour has four different bytes, so byte order is checked too: read as words they
        // are 0x04030201 and 0x08070605.
        put(at(L.lfmarkcolour1), {1, 2, 3, 4});
        put(at(L.lfmarkcolour2), {5, 6, 7, 8});
        // The direction call is faked. It writes the vector to its second argument and returns the
        // strength, both read from the members at call time, so a test may change them between
        // frames.
        answer(L.FMAP_getHoukouKeyVector, [this](EeCtx* c) {
            u32 v = arg(c, 1);
            st<float>(c, v, dir_x);
            st<float>(c, v + 4, 0.0f);
            st<float>(c, v + 8, dir_z);
            ret(c, strength);
        });
        slot(2);
    }
    void slot(u32 s) { st<u32>(c, at(L.lfcurslot), s); }
    u32 kept(u32 k) { return lf_view_value(c, L, k); }
    float view(const Off& row) { return ld<float>(c, at(row)); }
    void set_view(const Off& row, float v) { st<float>(c, at(row), v); }
    u32 tall() { return PRIMS + 160; }
    // Sets all five pad values each time, so no button or stick stays on from an earlier case.
    void pad(u16 trg, u16 hold, s16 lx = 0, s16 rx = 0, s16 ry = 0) {
        SYS_PadTrg.set(c, 0, trg);
        SYS_PadHold.set(c, 0, hold);
        SYS_PadLX.set(c, 0, lx);
        SYS_PadRX.set(c, 0, rx);
        SYS_PadRY.set(c, 0, ry);
    }
    // A placed filter's live block: centre (1, 2, 3), sizes 4 and 5, value 6.
    void live_block(u32 s, u8 kind) {
        // The six floats take the values 1 to 6 in order, so a wrong field shows up as a wrong
        // number. The kind is set apart, as it decides what some buttons do.
        u32 b = live(s);
        for (u32 k = 0; k < 6; k++) st<float>(c, b + 4 * k, (float)(k + 1));
        LFR::kind.set(c, b, kind);
    }
    HaichiStep frame() {
        // The mode is set again each time, because Circle and Cross leave mode 47.
        set_mode(47);
        return run(haichi_mode_47);
    }
};

TEST_F(LfilterPlace, TheScreenFiltersWorkingCopyIsPreparedOnce) {
    slot(6);
    for (u32 k = 0; k < 36; k++) st<u8>(c, live(6) + k, (u8)(0x10 + k));
    // The first pass copies the live filter, and the second must find the copy already prepared
    // and keep it.
    for (int pass = 0; pass < 2; pass++) {
        set_mode(46);
        run(haichi_mode_46);
        EXPECT_EQ(mode(), 53);
        if (pass == 0) st<u8>(c, live(6) + 0, 0xEE);  // a prepared copy is not taken again
    }
    u32 w = table_row(6);
    // Still 0x10 after the second pass, although the live byte was changed to 0xEE in between.
    EXPECT_EQ(ld<u8>(c, w + 0), 0x10);
    EXPECT_EQ(ld<u8>(c, w + 1), 0x11);
    // Every fourth byte of the first 16 is forced to 0x80 in place of the live value; byte 3 would
    // otherwise be 0x13. The bytes around them come from the live filter.
    for (u32 k : {3u, 7u, 11u, 15u}) EXPECT_EQ(ld<u8>(c, w + k), 0x80) << k;
    // This flag is what keeps a second pass from fetching the live filter again.
    EXPECT_EQ(LFR::prepared.get(c, w), 1u);
    EXPECT_EQ(ld<u8>(c, w + 24), 0x10 + 24);
    // ESEF_LFilterGetData appears only in the first pass. Both passes open the panel, set the data
    // and switch the filter on.
    EXPECT_EQ(called(), (std::vector<std::string>{"openpanel", "ESEF_LFilterGetData", "ESEF_LFilterSetData",
                                                  "ESEF_LFilterSetDisp", "openpanel", "ESEF_LFilterSetData",
                                                  "ESEF_LFilterSetDisp"}));
    EXPECT_EQ((u32)row_calls(L.openpanel)[0].a[0], panel(L.lfscreenpanel));
    EXPECT_EQ((u32)row_calls(L.lf_set_data)[0].a[0], w);
    EXPECT_EQ(row_calls(L.lf_set_disp)[0].a[1], 1u);
}

TEST_F(LfilterPlace, ANeverPlacedFilterStartsAboveThePlayerWithItsMarkersTheFiltersAndTheViewKept) {
    live_block(2, 0);
    st<u32>(c, at(L.lfiltermask), 0x05);
    // The view values count up from 100, so the backup checked below must hold each of them in its
    // own place.
    for (u32 k = 0; k < LF_VIEW_KEPT; k++) st<float>(c, kept(k), (float)(100 + k));
    // The markers' prims as an earlier user left them.
    fill_prim_leftovers(c, PRIMS, 2, 160);
    set_mode(46);
    run(haichi_mode_46);
    u32 w = table_row(2);
    EXPECT_EQ(LFR::centre.get(c, w, 0), 10.0f);
    // The player's height is 20 and the filter starts 12 above it, at 32; x and z are the player's
    // own.
    EXPECT_EQ(LFR::centre.get(c, w, 1), 32.0f);
    EXPECT_EQ(LFR::centre.get(c, w, 2), 30.0f);
    EXPECT_EQ(LFR::size1.get(c, w), 4.0f);  // the rest from the live filter
    // The two lines share their upper end and differ in length and colour: the tall one runs from
    // 32 down to -4, the short one from 32 down to 24.
    for (auto [p, drop, colour] : {std::tuple{tall(), 36.0f, 0x04030201u}, std::tuple{PRIMS, 8.0f, 0x08070605u}}) {
        EXPECT_EQ(B3D2DPrim::flags.get(c, p), 0x8003);
        EXPECT_EQ(B3D2DPrim::camera.get(c, p), 3);
        EXPECT_EQ(B3D2DPrim::priority.get(c, p), 1);
        EXPECT_EQ(B3D2DPrim::layer.get(c, p), 0);
        EXPECT_EQ(B3D2DPrim::blend.get(c, p), 0);
        // No field may keep a value from the earlier user, so the whole prim has to be set up, not
        // just the ends and colours.
        EXPECT_EQ(prim_leftover_fields(c, p), std::vector<std::string>{});
        EXPECT_EQ(ld<u32>(c, p + 24), colour);
        EXPECT_EQ(ld<u32>(c, p + 28), colour);
        EXPECT_EQ(MarkerLine::x0.get(c, p), 10.0f);
        EXPECT_EQ(MarkerLine::x1.get(c, p), 10.0f);
        EXPECT_EQ(MarkerLine::y0.get(c, p), 32.0f);
        EXPECT_EQ(MarkerLine::y1.get(c, p), 32.0f - drop);
        EXPECT_EQ(MarkerLine::z0.get(c, p), 30.0f);
        EXPECT_EQ(MarkerLine::z1.get(c, p), 30.0f);
    }
    auto links = calls_to(addr_of::B3D_Link2DDrawPrim);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].a[0], MARKER_TALL);
    EXPECT_EQ(links[1].a[0], MARKER_SHORT);
    auto data = row_calls(L.lf_set_data), disp = row_calls(L.lf_set_disp);
    // With mask 0x05 only slots 0 and 2 are given data, from their table rows, but all seven are
    // switched on or off so that none stays lit by mistake.
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ((u32)data[0].a[0], table_row(0));
    EXPECT_EQ((u32)data[1].a[0], table_row(2));
    ASSERT_EQ(disp.size(), 7u);
    for (u32 i = 0; i < 7; i++) EXPECT_EQ(disp[i].a[1], (0x05u >> i) & 1) << i;
    for (u32 k = 0; k < LF_VIEW_KEPT; k++) EXPECT_EQ(ld<float>(c, at(L.lfviewbackup) + 4 * k), (float)(100 + k));
    // The filter's page is opened and at once loses the focus, since the pad moves the filter in
    // mode 47.
    EXPECT_EQ(called()[0], "openpanel");
    EXPECT_EQ(called()[1], "deactivatepanel");
    EXPECT_EQ(mode(), 47);
}

TEST_F(LfilterPlace, AFilterPlacedBeforeKeepsItsWorkingCopy) {
    live_block(2, 0);
    u32 w = table_row(2);
    // A centre that is already set marks the filter as placed, even when only x differs from zero.
    LFR::centre.set(c, w, 0, -7.0f);
    LFR::size1.set(c, w, 0.5f);
    set_mode(46);
    run(haichi_mode_46);
    EXPECT_EQ(LFR::centre.get(c, w, 0), -7.0f);
    // size2 stays 0 although the live filter holds 5, so nothing of the live block was mixed into
    // the working copy.
    EXPECT_EQ(LFR::size2.get(c, w), 0.0f);
    EXPECT_EQ(MarkerLine::x0.get(c, tall()), -7.0f);
    EXPECT_EQ(count(L.lf_get_data), 0u);
}

TEST_F(LfilterPlace, TheFramesMovementByThePad) {
    const float a = 0.5f;
    // The sine and cosine come from the program's own functions, so the expected sums can be
    // compared exactly.
    float cs = call<float>(c, 0, addr_of::cosf, a), sn = call<float>(c, 0, addr_of::sinf, a);
    struct Case {
        const char* what;
        u8 kind;
        float strength;
        u16 hold;
        s16 lx, rx, ry;
        float x, y, z, size1, size2, value3, angle, distance, height;
    };
    // The direction (0.5, 2) is turned by the view angle and added to the centre. At 0.5 radians x
    // gains about 0.44 + 0.96, giving about 2.40, and z gains about 1.76 - 0.24, giving about
    // 4.52.
    const float mx = fpu_add(1.0f, fpu_add(fpu_mul(0.5f, cs), fpu_mul(2.0f, sn)));
    const float mz = fpu_add(3.0f, fpu_sub(fpu_mul(2.0f, cs), fpu_mul(0.5f, sn)));
    // Triangle and Square move the filter 0.025 up or down per frame.
    const float up = fpu_add(2.0f, 0.025f), down = fpu_sub(2.0f, 0.025f);
    // Several inputs exclude each other. Start turns the direction off for kind 1 only, where Left
    // and Right then change the value by 0.002, and a stick at 2048 replaces them with 2048 / 4096
    // = 0.5. A direction beats Triangle, Triangle beats Square, L2 beats L1 and L3 beats R3. Right
    // stick -512 raises the filter by 2, while 100 on the other axis does nothing. R1 sends L1 to
    // the view height, and for kind 1 limits L3 to the second size.
    const Case cases[] = {
        {"direction", 0, 1.0f, 0, 0, 0, 0, mx, 2, mz, 4, 5, 6, a, 40, 0},
        {"direction with Start, kind 0", 0, 1.0f, PAD_START, 0, 0, 0, mx, 2, mz, 4, 5, 6, a, 40, 0},
        {"Start, kind 1, Left", 1, 1.0f, PAD_START | PAD_LEFT_KEY, 0, 0, 0, 1, 2, 3, 4, 5, 6.002f, a, 40, 0},
        {"Start, kind 1, Right", 1, 1.0f, PAD_START | PAD_RIGHT_KEY, 0, 0, 0, 1, 2, 3, 4, 5, 5.998f, a, 40, 0},
        {"Start, kind 1, stick", 1, 1.0f, PAD_START | PAD_LEFT_KEY, 2048, 0, 0, 1, 2, 3, 4, 5, 5.5f, a, 40, 0},
        {"Triangle", 0, 0.0f, PAD_TRIANGLE | PAD_SQUARE, 0, 0, 0, 1, up, 3, 4, 5, 6, a, 40, 0},
        {"Square", 0, 0.0f, PAD_SQUARE, 0, 0, 0, 1, down, 3, 4, 5, 6, a, 40, 0},
        {"Triangle with a direction", 0, 1.0f, PAD_TRIANGLE, 0, 0, 0, mx, 2, mz, 4, 5, 6, a, 40, 0},
        {"right stick up", 0, 0.0f, 0, 0, 100, -512, 1, 4, 3, 4, 5, 6, a, 40, 0},
        {"right stick across", 0, 0.0f, 0, 0, 2048, 100, 1, 2, 3, 4, 5, 6, 1.0f, 40, 0},
        {"L1", 0, 0.0f, PAD_L1, 0, 0, 0, 1, 2, 3, 4, 5, 6, a, 41, 0},
        {"L2 wins", 0, 0.0f, PAD_L1 | PAD_L2, 0, 0, 0, 1, 2, 3, 4, 5, 6, a, 39, 0},
        {"R1 L1: the height", 0, 0.0f, PAD_R1 | PAD_L1, 0, 0, 0, 1, 2, 3, 4, 5, 6, a, 40, 1},
        {"L3", 0, 0.0f, PAD_L3 | PAD_R3, 0, 0, 0, 1, 2, 3, 4.1f, 5.1f, 6, a, 40, 0},
        {"R3", 1, 0.0f, PAD_R3, 0, 0, 0, 1, 2, 3, 3.9f, 4.9f, 6, a, 40, 0},
        {"R1 R3, kind 0", 0, 0.0f, PAD_R1 | PAD_R3, 0, 0, 0, 1, 2, 3, 3.9f, 4.9f, 6, a, 40, 0},
        {"R1 L3, kind 1", 1, 0.0f, PAD_R1 | PAD_L3, 0, 0, 0, 1, 2, 3, 4, 5.1f, 6, a, 40, 0},
    };
    for (const Case& k : cases) {
        live_block(2, k.kind);
        // The view is put back before every case, as the frame before may have changed its angle,
        // distance or height.
        set_view(L.lfviewangle, a);
        set_view(L.lfviewdist, 40.0f);
        set_view(L.lfviewheight, 0.0f);
        strength = k.strength, dir_x = 0.5f, dir_z = 2.0f;
        pad(0, k.hold, k.lx, k.rx, k.ry);
        frame();
        u32 b = live(2);
        EXPECT_EQ(LFR::centre.get(c, b, 0), k.x) << k.what;
        EXPECT_EQ(LFR::centre.get(c, b, 1), k.y) << k.what;
        EXPECT_EQ(LFR::centre.get(c, b, 2), k.z) << k.what;
        // Sizes, value and angle are expected as plain decimals, so they are compared with a small
        // tolerance; the centre, distance and height must match exactly.
        EXPECT_FLOAT_EQ(LFR::size1.get(c, b), k.size1) << k.what;
        EXPECT_FLOAT_EQ(LFR::size2.get(c, b), k.size2) << k.what;
        EXPECT_FLOAT_EQ(LFR::value3.get(c, b), k.value3) << k.what;
        EXPECT_FLOAT_EQ(view(L.lfviewangle), k.angle) << k.what;
        EXPECT_EQ(view(L.lfviewdist), k.distance) << k.what;
        EXPECT_EQ(view(L.lfviewheight), k.height) << k.what;
        // The markers follow the centre; their lower ends keep their height.
        EXPECT_EQ(MarkerLine::x0.get(c, PRIMS), k.x) << k.what;
        EXPECT_EQ(MarkerLine::z1.get(c, tall()), k.z) << k.what;
        EXPECT_EQ(MarkerLine::y0.get(c, tall()), k.y) << k.what;
        EXPECT_EQ(mode(), 47) << k.what;
    }
    EXPECT_EQ(count(L.viewlfilter), std::size(cases));
}

TEST_F(LfilterPlace, SizesStopAtZero) {
    live_block(2, 0);
    // One step of 0.1 would take 0.05 to -0.05, so it stops at 0. A size that is already negative
    // is raised to 0 as well.
    LFR::size1.set(c, live(2), 0.05f);
    LFR::size2.set(c, live(2), -3.0f);
    pad(0, PAD_R3);
    frame();
    EXPECT_EQ(LFR::size1.get(c, live(2)), 0.0f);
    EXPECT_EQ(LFR::size2.get(c, live(2)), 0.0f);
}

TEST_F(LfilterPlace, CircleStillMovesThisFrameThenGoesToTheFiltersPage) {
    live_block(2, 0);
    // The mark at the lower end shows that moving the filter rewrites only the upper end's height.
    MarkerLine::y1.set(c, tall(), -99.0f);
    // Circle is pressed with Cross and wins, and the held Triangle still counts in this frame.
    pad(PAD_CIRCLE | PAD_CROSS, PAD_TRIANGLE);
    frame();
    EXPECT_EQ(LFR::centre.get(c, live(2), 1), fpu_add(2.0f, 0.025f));
    EXPECT_EQ(MarkerLine::y0.get(c, tall()), fpu_add(2.0f, 0.025f));
    EXPECT_EQ(MarkerLine::y1.get(c, tall()), -99.0f);
    EXPECT_EQ((u32)row_calls(L.activatepanel).at(0).a[0], panel(L.lfpagepanel));
    EXPECT_EQ(count(L.viewlfilter), 1u);
    EXPECT_EQ(mode(), 48);
}

TEST_F(LfilterPlace, CrossKeepsTheMovedFilterAndPutsTheViewBack) {
    live_block(2, 1);
    // The backup and the current view hold different values, so the check below can only pass if
    // every value was copied back.
    for (u32 k = 0; k < LF_VIEW_KEPT; k++) {
        st<float>(c, at(L.lfviewbackup) + 4 * k, (float)k);
        st<float>(c, kept(k), 50.0f);
    }
    pad(PAD_CROSS, PAD_TRIANGLE);
    frame();
    // Cross ends the mode before any movement: with Triangle held, y would otherwise be 2.025.
    EXPECT_EQ(LFR::centre.get(c, table_row(2), 1), 2.0f);  // the live block, unmoved this frame
    EXPECT_EQ(LFR::kind.get(c, table_row(2)), 1);
    for (u32 k = 0; k < LF_VIEW_KEPT; k++) EXPECT_EQ(ld<float>(c, kept(k)), (float)k);
    auto unlinks = calls_to(addr_of::B3D_UnLink2DDrawPrim);
    ASSERT_EQ(unlinks.size(), 2u);
    EXPECT_EQ(unlinks[0].a[0], MARKER_TALL);
    EXPECT_EQ(unlinks[1].a[0], MARKER_SHORT);
    EXPECT_EQ(row_calls(L.FMAP_CameraMode).at(0).a[0], 0u);
    // The live filter is saved first. The view then goes back and the camera mode is set to 0
    // before the panels change.
    EXPECT_EQ(called(), (std::vector<std::string>{"ESEF_LFilterGetData", "FMAP_CameraMode", "closepanel", "openpanel",
                                                  "deactivatepanel"}));
    EXPECT_EQ((u32)row_calls(L.openpanel)[0].a[0], panel(L.envpanel));
    // The view is not worked out from the filter again in this frame, so the values just put back
    // stay.
    EXPECT_EQ(count(L.viewlfilter), 0u);
    EXPECT_EQ(mode(), 44);
}

TEST_F(LfilterPlace, ACentredStickWithoutButtonsChangesNothingButRefreshesMarkersAndView) {
    live_block(2, 0);
    // The marker starts away from the filter, so finding it at 1 proves that it is refreshed even
    // when nothing moves.
    MarkerLine::x0.set(c, PRIMS, -5.0f);
    pad(0, 0);
    frame();
    EXPECT_EQ(LFR::centre.get(c, live(2), 1), 2.0f);
    EXPECT_EQ(MarkerLine::x0.get(c, PRIMS), 1.0f);
    EXPECT_EQ(count(L.viewlfilter), 1u);
}

// Without a live filter, a field task, an area or a camera the frame moves
// nothing (unmended, without a filter it wrote its floats at address 0).
TEST_F(LfilterPlace, NothingMovesWithoutFilterTaskAreaOrCamera) {
    // Each pass takes away one thing and puts the other three back: 0 the live filter of slot 2, 1
    // the field task, 2 the area, 3 the camera.
    for (int missing = 0; missing < 4; missing++) {
        no_filter = missing == 0 ? 1u << 2 : 0;
        st<u32>(c, TASK_PTR, missing == 1 ? 0 : TASK_REC);
        if (missing == 2) answer_value(L.maddr2ptr, 0);
        else answer(L.maddr2ptr, [](EeCtx* c) { ret(c, arg(c, 0)); });
        FMAP_TaskWork::cameraSlot.set(c, FIELD_WORK, missing == 3 ? 9 : CAMERA_SLOT);
        live_block(2, 0);
        // Ten words at address 0 are cleared, enough to cover a 36-byte filter block, so a write
        // through a null filter pointer would be seen.
        for (u32 k = 0; k < 10; k++) st<u32>(c, 4 * k, 0);
        strength = 1.0f, dir_x = 0.5f;
        // A direction, Triangle and L3 together ask for both a move and a size change, so an
        // unchanged block means that the whole frame was refused.
        pad(0, PAD_TRIANGLE | PAD_L3);
        frame();
        for (u32 k = 0; k < 10; k++) EXPECT_EQ(ld<u32>(c, 4 * k), 0u) << missing;
        EXPECT_EQ(LFR::centre.get(c, live(2), 0), 1.0f) << missing;
        EXPECT_EQ(LFR::size1.get(c, live(2)), 4.0f) << missing;
        // The counts add up over the passes, so zero here means that no pass so far has moved or
        // refreshed the view.
        EXPECT_EQ(count(L.FMAP_MoveVectorCamera), 0u) << missing;
        EXPECT_EQ(count(L.viewlfilter), 0u) << missing;
    }
}
}  // namespace
