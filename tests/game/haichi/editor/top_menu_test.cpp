// The editor top menu: opening it (focus, the map position, the light
// filters in use shown again) and its rows with Circle and Cross, alone and
// together.
#include "editor_page_fixture.h"

namespace {
// These tests run the menu's two mode steps directly on the fixture's memory: haichi_mode_19 opens
// the menu and moves to mode 20, and haichi_mode_20 reads the panel's row and buttons and picks
// the next mode. Panel and filter calls land in the fixture's call log, so the tests check their
// order as well as the values left in memory.
class TopMenu : public EditorPageFixture {};

TEST_F(TopMenu, OpeningGivesTheFocusSetsTheMapPositionAndShowsTheFiltersInUse) {
    names({105, 101, 102, 103});
    // 0x41 has bits 0 and 6 set, so slots 0 and 6 are the ones shown again, lowest first.
    st<u32>(c, at(L.lfiltermask), 0x41);
    set_mode(19);
    EXPECT_EQ(run(haichi_mode_19), HaichiStep::finish);
    EXPECT_EQ(mode(), 20);
    EXPECT_EQ(ld<s16>(c, at(L.mappos)), 2);  // map 102 on row 3
    EXPECT_EQ(called(), (std::vector<std::string>{"openpanel", "activatepanel", "ESEF_LFilterSetDisp",
                                                  "ESEF_LFilterSetData", "ESEF_LFilterSetDisp", "ESEF_LFilterSetData"}));
    auto disp = row_calls(L.lf_set_disp), data = row_calls(L.lf_set_data);
    ASSERT_EQ(disp.size(), 2u);
    EXPECT_EQ(disp[0].a[0], 0u);
    EXPECT_EQ(disp[0].a[1], 1u);
    EXPECT_EQ(disp[1].a[0], 6u);
    EXPECT_EQ((u32)data[1].a[0], table_row(6));
    EXPECT_EQ(data[1].a[1], 6u);
}

// With 100 and 101 listed, map 102 is missing and the end row is 3, which gives 2; an empty list
// has its end row at 1, which gives 0.
TEST_F(TopMenu, TheMapPositionIsTheMapsRowMinusOneOrTheEndRowsForAMissingMap) {
    struct Case {
        std::vector<s16> numbers;
        s16 position;
    };
    for (const Case& k : {Case{{102, 100}, 0}, Case{{100, 101}, 2}, Case{{}, 0}}) {
        u32 r = NAMES;
        put_words(r, {0x130000, 0});
        for (s16 n : k.numbers) {
            // Rows are 8 bytes: a text word, then the map number in the next halfword. A zero text
            // word ends the list.
            r += 8;
            put_words(r, {0x130000, 0});
            st<s16>(c, r + 4, n);
        }
        put_words(r + 8, {0, 0});
        run(haichi_mode_19);
        EXPECT_EQ(ld<s16>(c, at(L.mappos)), k.position) << k.numbers.size();
    }
}

TEST_F(TopMenu, AnEmptySlotMaskChangesNoFilter) {
    st<u32>(c, at(L.lfiltermask), 0);
    run(haichi_mode_19);
    EXPECT_EQ(count(L.lf_set_disp) + count(L.lf_set_data), 0u);
}

TEST_F(TopMenu, CircleGoesByTheChosenRowAndCrossWinsInTheSameFrame) {
    struct Case {
        s32 row;
        u32 buttons;
        u8 next, mapchange;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, PAD_CIRCLE, 6, 9, {"closepanel"}},
        {2, PAD_CIRCLE, 36, 0, {"deactivatepanel"}},
        {3, PAD_CIRCLE, 36, 1, {"deactivatepanel"}},
        {4, PAD_CIRCLE, 23, 9, {"closepanel"}},
        {5, PAD_CIRCLE, 20, 9, {}},
        {0, 0, 20, 9, {}},
        {4, PAD_CIRCLE | PAD_CROSS, 6, 9, {"closepanel", "closepanel"}},
        {2, PAD_CIRCLE | PAD_CROSS, 6, 0, {"deactivatepanel", "closepanel"}},
        {3, PAD_CROSS, 6, 9, {"closepanel"}},
    };
    for (const Case& k : cases) {
        // 9 is a value no row writes, so finding it afterwards proves mapchange was left alone.
        HaichiWork::mapchange.set(c, WORK, 9);
        set_value(L.toppanel, k.row);
        press(L.toppanel, k.buttons);
        set_mode(20);
        size_t from = calls.size();
        EXPECT_EQ(run(haichi_mode_20), HaichiStep::finish);
        EXPECT_EQ(mode(), k.next) << k.row << " " << k.buttons;
        EXPECT_EQ(HaichiWork::mapchange.get(c, WORK), k.mapchange) << k.row << " " << k.buttons;
        EXPECT_EQ(called(from), k.calls) << k.row << " " << k.buttons;
        if (k.buttons & PAD_CROSS) EXPECT_EQ(value(L.toppanel), 1);
    }
}
}  // namespace
