// The map environment page: loading a map's record into the rows and onto
// the map, the page's Circle lines and Cross, store and delete with their
// text file, the value entries' ranges, and the search's end on the
// table's last record.
#include "editor_page_fixture.h"

namespace {
using R = MapTblRecord;

class EnvironmentPage : public EditorPageFixture {
protected:
    u32 rec(u32 i) { return R::at(MAPTBL, i); }
    // Record i for map-list index key, its values counting up from `base`.
    void record(u32 i, s16 key, u8 base) {
        u32 r = rec(i);
        for (u32 k = 0; k < R::SIZE; k++) st<u8>(c, r + k, (u8)(base + k));
        R::key.set(c, r, key);
        R::cammode.set(c, r, 2);
        R::camfactor.set(c, r, -3);  // sign-extended into its row
        R::fogdist.set(c, r, 9000);
        R::area1.set(c, r, -1);
        R::area2.set(c, r, 640);
    }
    void end(u32 i) { R::key.set(c, rec(i), R::END); }
    void cursor(s16 cur) { EditPanel::cursor.set(c, panel(L.envpanel), cur); }
    s16 page_row(u32 n) { return rowv(L.envrows, n); }
    void set_page_row(u32 n, s16 v) { set_rowv(L.envrows, n, v); }
};

TEST_F(EnvironmentPage, LoadingFindsTheMapPastADeletedRecordAndShowsItAtOnce) {
    record(0, 7, 0x10);
    record(1, R::DELETED, 0x20);
    record(2, 2, 0x40);
    end(3);
    B3DCamera::flags.set(c, CAMERA, 0x8001);
    set_mode(23);
    EXPECT_EQ(run(haichi_mode_23), HaichiStep::finish);

    u32 r = rec(2);
    EXPECT_EQ(page_row(0), 2);
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(page_row(1 + k), R::light1.get(c, r, k));
        EXPECT_EQ(page_row(4 + k), R::light2.get(c, r, k));
        EXPECT_EQ(page_row(10 + k), R::fogcolour.get(c, r, k));
        EXPECT_EQ(ld<u8>(c, LIGHT_A + B3DLight::color + k), R::light1.get(c, r, k));
        EXPECT_EQ(ld<u8>(c, LIGHT_B + B3DLight::color + k), R::light2.get(c, r, k));
        EXPECT_EQ(ld<u8>(c, CAMERA + B3DCamera::fogColor + k), R::fogcolour.get(c, r, k));
    }
    EXPECT_EQ(page_row(7), 2);
    EXPECT_EQ(page_row(8), 9000);
    EXPECT_EQ(page_row(9), -3);
    EXPECT_EQ(page_row(13), -1);
    EXPECT_EQ(page_row(14), 640);
    EXPECT_EQ(EnvCamera::mode.get(c, CAMERA), 2u);
    EXPECT_EQ(B3DCamera::fogDistance.get(c, CAMERA), 9000.0f);
    EXPECT_EQ(EnvCamera::factor.get(c, CAMERA), (float)(-3 / 100.0));
    EXPECT_EQ(B3DCamera::flags.get(c, CAMERA), 0x8041);
    EXPECT_EQ(ld<u8>(c, CAMERA + B3DCamera::fogColor + 3), 0);  // the fourth byte stays
    EXPECT_EQ(FMAP_AreaDir::zoomStart.get(c, AREA), -1.0f);
    EXPECT_EQ(FMAP_AreaDir::zoomPercent.get(c, AREA), 640.0f);
    EXPECT_EQ(ld<u32>(c, at(L.envrecidx)), 2u);
    EXPECT_EQ(called(), (std::vector<std::string>{"maddr2ptr", "openpanel", "activatepanel"}));
    EXPECT_EQ(mode(), 25);
}

TEST_F(EnvironmentPage, TheApplyKeepsAnUnknownCameraModeAndSwitchesFogByTheDistance) {
    EnvCamera::mode.set(c, CAMERA, 1);
    B3DCamera::flags.set(c, CAMERA, 0xFFFF);
    set_page_row(7, 5);
    set_page_row(8, 0);
    set_page_row(9, 100);
    set_mode(33);
    run(haichi_mode_33);  // a fog-distance entry shows the page every frame
    EXPECT_EQ(EnvCamera::mode.get(c, CAMERA), 1u);
    EXPECT_EQ(B3DCamera::flags.get(c, CAMERA), 0xFFBF);
    EXPECT_EQ(EnvCamera::factor.get(c, CAMERA), 1.0f);
}

TEST_F(EnvironmentPage, CircleOpensTheEntryOfTheCursorsLineAndEndsTheFrame) {
    struct Case {
        s16 cursor;
        u8 next;
    };
    for (Case k : {Case{0, 26}, Case{5, 26}, Case{6, 34}, Case{7, 32}, Case{8, 30}, Case{9, 26}, Case{11, 26},
                   Case{12, 28}, Case{13, 28}, Case{16, 44}}) {
        set_mode(25);
        cursor(k.cursor);
        press(L.envpanel, PAD_CIRCLE);
        size_t from = calls.size();
        EXPECT_EQ(run(haichi_mode_25), HaichiStep::return_now) << k.cursor;
        EXPECT_EQ(mode(), k.next) << k.cursor;
        std::vector<std::string> want{"deactivatepanel"};
        if (k.cursor == 16) want.push_back("deactivatepanel");
        EXPECT_EQ(called(from), want) << k.cursor;
    }
}

TEST_F(EnvironmentPage, CrossThrowsAwayWhatWasNotStoredAndReturnsToTheTopMenusPageRow) {
    record(0, 2, 0x40);
    end(1);
    set_page_row(1, 99);
    set_page_row(13, 77);
    set_mode(25);
    press(L.envpanel, PAD_CROSS);
    EXPECT_EQ(run(haichi_mode_25), HaichiStep::finish);
    EXPECT_EQ(page_row(1), R::light1.get(c, rec(0), 0));
    EXPECT_EQ(page_row(13), -1);
    EXPECT_EQ(ld<u8>(c, LIGHT_A + B3DLight::color), R::light1.get(c, rec(0), 0));
    EXPECT_EQ(value(L.toppanel), 4);
    EXPECT_EQ(called(), (std::vector<std::string>{"closepanel"}));
    EXPECT_EQ(mode(), 19);
}

TEST_F(EnvironmentPage, StoreWritesTheRowsKeyLastThenTheTextFileAndReloads) {
    record(0, 2, 0x40);
    end(1);
    for (u32 n = 1; n <= 14; n++) set_page_row(n, (s16)(0x100 + n));  // bytes take the low byte
    set_page_row(8, 1234);
    set_page_row(13, -1);
    cursor(14);
    set_mode(25);
    press(L.envpanel, PAD_CIRCLE);
    EXPECT_EQ(run(haichi_mode_25), HaichiStep::return_now);
    u32 r = rec(0);
    EXPECT_EQ(R::key.get(c, r), 2);
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(R::light1.get(c, r, k), 1 + k);
        EXPECT_EQ(R::light2.get(c, r, k), 4 + k);
        EXPECT_EQ(R::fogcolour.get(c, r, k), 10 + k);
    }
    EXPECT_EQ(R::cammode.get(c, r), 7);
    EXPECT_EQ(R::fogdist.get(c, r), 1234);
    EXPECT_EQ(R::camfactor.get(c, r), 9);
    EXPECT_EQ(R::area1.get(c, r), -1);
    EXPECT_EQ(R::area2.get(c, r), 0x10E);
    for (u32 off : {5u, 9u, 17u}) EXPECT_EQ(ld<u8>(c, r + off), 0x40 + off) << off;  // the file's own bytes
    EXPECT_EQ(called(), (std::vector<std::string>{"deactivatepanel", "writemaptbltxt", "readmaptbltxt", "closepanel"}));
    EXPECT_EQ(mode(), 23);
}

TEST_F(EnvironmentPage, AMapWithoutARecordLoadsTheEndRecordStoresInItsPlaceAndDeletesNothing) {
    record(0, 7, 0x10);
    end(1);
    R::light1.set(c, rec(1), 0, 0x55);
    set_mode(23);
    run(haichi_mode_23);
    EXPECT_EQ(page_row(0), 1);
    EXPECT_EQ(page_row(1), 0x55);

    cursor(15);
    set_mode(25);
    press(L.envpanel, PAD_CIRCLE);
    size_t from = calls.size();
    run(haichi_mode_25);
    EXPECT_EQ(R::key.get(c, rec(1)), R::END);
    EXPECT_EQ(called(from), (std::vector<std::string>{"deactivatepanel", "writemaptbltxt", "readmaptbltxt", "closepanel"}));

    cursor(14);
    set_mode(25);
    run(haichi_mode_25);
    EXPECT_EQ(R::key.get(c, rec(1)), 2);
    EXPECT_EQ(R::key.get(c, rec(0)), 7);
}

TEST_F(EnvironmentPage, DeleteMarksTheMapsRecordDeleted) {
    record(0, 7, 0x10);
    record(1, 2, 0x20);
    end(2);
    cursor(15);
    set_mode(25);
    press(L.envpanel, PAD_CIRCLE);
    run(haichi_mode_25);
    EXPECT_EQ(R::key.get(c, rec(1)), R::DELETED);
    EXPECT_EQ(R::key.get(c, rec(0)), 7);
    EXPECT_EQ(mode(), 23);
}

// A table whose every record belongs to another map: the search ends on the
// last record (unbounded it would run on past the table), a store there is
// refused, and a delete leaves the other map's record alone.
TEST_F(EnvironmentPage, TheSearchEndsOnTheTablesLastRecordWhereStoreAndDeleteAreRefused) {
    for (u32 i = 0; i < R::CAPACITY; i++) R::key.set(c, rec(i), 9);
    for (u32 i = R::CAPACITY; i < R::CAPACITY + 64; i++) R::key.set(c, rec(i), 2);  // past the table
    set_mode(23);
    run(haichi_mode_23);
    EXPECT_EQ(page_row(0), (s16)(R::CAPACITY - 1));
    EXPECT_EQ(ld<u32>(c, at(L.envrecidx)), R::CAPACITY - 1);

    for (s16 command : {14, 15}) {
        cursor(command);
        set_page_row(1, 0x77);
        set_mode(25);
        press(L.envpanel, PAD_CIRCLE);
        run(haichi_mode_25);
        EXPECT_EQ(R::key.get(c, rec(R::CAPACITY - 1)), 9) << command;
        EXPECT_EQ(R::light1.get(c, rec(R::CAPACITY - 1), 0), 0) << command;
    }
    EXPECT_EQ(count(L.writemaptbltxt), 1u);  // the refused store writes no file
}

TEST_F(EnvironmentPage, TheEntrySetUpPresetsTheRowsNumberAndOpensThePanel) {
    struct Step {
        u8 mode;
        HaichiModeFn run;
    };
    for (Step k : {Step{26, haichi_mode_26}, Step{28, haichi_mode_28}, Step{30, haichi_mode_30},
                   Step{32, haichi_mode_32}, Step{34, haichi_mode_34}}) {
        u8 m = k.mode;
        cursor(12);
        set_page_row(13, -1);
        set_mode(m);
        size_t from = calls.size();
        run(k.run);
        EXPECT_EQ(value(L.envvaluepanel), -1) << (int)m;
        EXPECT_EQ(called(from), (std::vector<std::string>{"openpanel"}));
        EXPECT_EQ(row_calls(L.openpanel).back().a[0], panel(L.envvaluepanel));
        EXPECT_EQ(mode(), m + 1);
    }
}

TEST_F(EnvironmentPage, EachEntryKeepsItsNumberWithinItsRangeBeforeTheRowTakesIt) {
    struct Case {
        HaichiModeFn run;
        s16 cursor;
        s32 entered, shown;
    };
    const Case cases[] = {
        {haichi_mode_27, 2, 300, 255},  {haichi_mode_27, 10, -5, 0},     {haichi_mode_29, 12, 1200, 1000},
        {haichi_mode_29, 13, -5, -1},   {haichi_mode_31, 8, 101, 100},   {haichi_mode_31, 8, -1, 0},
        {haichi_mode_33, 7, 20000, 10000}, {haichi_mode_35, 6, 3, 2},    {haichi_mode_35, 6, 1, 1},
    };
    for (const Case& k : cases) {
        cursor(k.cursor);
        set_value(L.envvaluepanel, k.entered);
        press(L.envvaluepanel, 0);
        set_mode(99);
        run(k.run);
        EXPECT_EQ(value(L.envvaluepanel), k.shown) << k.cursor << " " << k.entered;
        EXPECT_EQ(page_row((u32)k.cursor + 1), k.shown) << k.cursor << " " << k.entered;
        EXPECT_EQ(mode(), 99);  // no button: the entry goes on
    }
    // The colour entry shows its byte on the light at once.
    EXPECT_EQ(ld<u8>(c, LIGHT_A + B3DLight::color + 2), 255);
}

TEST_F(EnvironmentPage, TheAreaEntryShowsOnTheAreaAloneAndReachesTheRecordOnlyOnCircle) {
    record(0, 2, 0x40);
    end(1);
    st<u32>(c, at(L.envrecidx), 0);
    cursor(12);
    set_page_row(14, 33);
    set_value(L.envvaluepanel, 500);
    size_t from = calls.size();
    press(L.envvaluepanel, PAD_CIRCLE | PAD_CROSS);  // together they act as Cross
    run(haichi_mode_29);
    EXPECT_EQ(FMAP_AreaDir::zoomStart.get(c, AREA), 500.0f);
    EXPECT_EQ(FMAP_AreaDir::zoomPercent.get(c, AREA), 33.0f);
    EXPECT_EQ(calls_to(GET_LIGHT).size(), 0u);
    EXPECT_EQ(R::area1.get(c, rec(0)), -1);
    EXPECT_EQ(mode(), 24);
    EXPECT_EQ(called(from), (std::vector<std::string>{"maddr2ptr", "closepanel"}));

    press(L.envvaluepanel, PAD_CIRCLE);
    run(haichi_mode_29);
    EXPECT_EQ(R::area1.get(c, rec(0)), 500);
    EXPECT_EQ(R::area2.get(c, rec(0)), 33);

    // Back in mode 24 the area takes the record's values again.
    R::area1.set(c, rec(0), 12);
    run(haichi_mode_24);
    EXPECT_EQ(FMAP_AreaDir::zoomStart.get(c, AREA), 12.0f);
    EXPECT_EQ(page_row(13), 500);
}

TEST_F(EnvironmentPage, WithoutAFieldTaskThePageTouchesNoLightCameraOrArea) {
    st<u32>(c, TASK_PTR, 0);
    record(0, 2, 0x40);
    end(1);
    set_mode(23);
    run(haichi_mode_23);
    EXPECT_EQ(calls_to(GET_LIGHT).size(), 0u);
    EXPECT_EQ(calls_to(addr_of::B3D_GetCamera).size(), 0u);
    EXPECT_EQ(mode(), 25);
}
}  // namespace
