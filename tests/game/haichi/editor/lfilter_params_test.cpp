// The light-filter parameter pages: the placed filter's rows, its next-filter
// search and Cross, the byte entries of both pages with their ranges and
// bytes, and the screen filter's page.
#include <iterator>

#include "editor_page_fixture.h"

namespace {
using LFR = LFilterFileRec;

// The tests write a row and buttons into a page's panel, run its mode once, and compare the live
// filter block with the table row kept for the same slot. Modes 48 to 50 serve the placed filter's
// page and its byte entry, modes 53 to 55 the screen filter's.
class LfilterParams : public EditorPageFixture {
protected:
    void SetUp() override {
        EditorPageFixture::SetUp();
        // Slot 2 is current unless a test picks another, so the byte entry tests look for their
        // writes in live(2).
        slot(2);
        // The setting words only have to differ from one another, so that a test can tell which
        // one a row chose.
        put_words(at(L.lfpagesettings), {0xA0, 0xA1, 0xA2});
        put_words(at(L.lfscreensettings), {0xB0, 0xB1});
    }
    void slot(u32 s) { st<u32>(c, at(L.lfcurslot), s); }
    u32 cur() { return ld<u32>(c, at(L.lfcurslot)); }
    // Sets only the panel's row and buttons. The caller sets the mode afterwards and runs it.
    void page(const Off& panel, s16 r, u32 buttons) {
        set_value(panel, r);
        press(panel, buttons);
    }
    // Slot s's live block: centre (10s + 1, 10s + 2, 10s + 3).
    void centre(u32 s) {
        // Every slot gets its own numbers, so a copied centre shows where it came from: slot 3
        // holds 31, 32 and 33.
        for (u32 k = 0; k < 3; k++) st<float>(c, live(s) + 4 * k, (float)(10 * s + k + 1));
    }
};

// The search goes upward from the current slot and wraps after 6. With mask 0x0D from slot 2 it
// stops at 3, and with 0x41 from slot 6 it wraps to 0. An empty mask must not leave it looping for
// ever.
TEST_F(LfilterParams, TheNextFilterSearch) {
    struct Case {
        u32 mask, from;
        s32 to;  // -1: nothing changes
    };
    const Case cases[] = {
        {0x08, 3, -1},  // only the current filter, slots 1-5: back to s
        {0x01, 0, 0},   // slot 0 reaches itself again as 7 mod 7
        {0x0D, 2, 3},
        {0x41, 6, 0},
        {0x60, 5, 6},   // on to the screen filter
        {0x00, 0, -1},  // no filter in use at all: the search still ends
    };
    for (const Case& k : cases) {
        st<u32>(c, at(L.lfiltermask), k.mask);
        slot(k.from);
        // 99 is no slot number, so it is still there afterwards only if the search left the list's
        // row alone.
        set_value(L.lflistpanel, 99);
        for (u32 s = 0; s < 7; s++) {
            centre(s);
            // The table rows are zeroed so that a centre found there later must have been copied
            // from the live block in this frame.
            for (u32 b = 0; b < 36; b++) st<u8>(c, table_row(s) + b, 0);
        }
        MarkerLine::x0.set(c, PRIMS, -1.0f);
        page(L.lfpagepanel, 16, PAD_CIRCLE);
        set_mode(48);
        run(haichi_mode_48);
        EXPECT_EQ(mode(), 48);
        // When nothing changes, the slot, the list's row, the table row and the marker must all
        // still hold the values set above.
        if (k.to < 0) {
            EXPECT_EQ(cur(), k.from) << k.mask;
            EXPECT_EQ(value(L.lflistpanel), 99) << k.mask;
            EXPECT_EQ(LFR::centre.get(c, table_row(k.from), 0), 0.0f) << k.mask;
            EXPECT_EQ(MarkerLine::x0.get(c, PRIMS), -1.0f) << k.mask;
            continue;
        }
        EXPECT_EQ(cur(), (u32)k.to) << k.mask;
        EXPECT_EQ(value(L.lflistpanel), k.to) << k.mask;
        // The filter being left is saved to its table row before the next one takes over. Going
        // from slot 2 to slot 3, row 2 receives 21 while both markers move to 31, 32, 33.
        EXPECT_EQ(LFR::centre.get(c, table_row(k.from), 0), (float)(10 * k.from + 1)) << k.mask;  // kept
        for (u32 p : {PRIMS, PRIMS + 160}) {
            EXPECT_EQ(MarkerLine::x0.get(c, p), (float)(10 * k.to + 1)) << k.mask;
            EXPECT_EQ(MarkerLine::y0.get(c, p), (float)(10 * k.to + 2)) << k.mask;
            EXPECT_EQ(MarkerLine::z1.get(c, p), (float)(10 * k.to + 3)) << k.mask;
        }
    }
    // The view is refreshed once per frame, also in the cases where no other filter was found.
    EXPECT_EQ(count(L.viewlfilter), std::size(cases));
}

TEST_F(LfilterParams, ThePlacedPagesRowsAndCross) {
    // Circle does nothing on these rows. Rows 0 and 5 lie below the byte entries, and row 17 lies
    // past row 16, which starts the next-filter search.
    for (s16 r : {0, 5, 17}) {
        page(L.lfpagepanel, r, PAD_CIRCLE);
        set_mode(48);
        run(haichi_mode_48);
        EXPECT_EQ(mode(), 48) << r;
    }
    EXPECT_EQ(count(L.deactivatepanel), 0u);
    // Rows 6 and 15 are the first and last that open a byte entry. Circle wins when Cross is
    // pressed with it.
    for (s16 r : {6, 15}) {
        page(L.lfpagepanel, r, PAD_CIRCLE | PAD_CROSS);
        set_mode(48);
        run(haichi_mode_48);
        EXPECT_EQ(mode(), 49) << r;
    }
    page(L.lfpagepanel, 6, PAD_CROSS | PAD_SQUARE);
    set_mode(48);
    run(haichi_mode_48);
    EXPECT_EQ(mode(), 47);
    // Only the Cross bit is removed from the panel's buttons; Square, pressed in the same frame,
    // is left.
    EXPECT_EQ(EditPanel::padtrg.get(c, panel(L.lfpagepanel)), PAD_SQUARE);  // Cross taken out
    // Two calls come from the entries opened above and the third from Cross. The three idle rows
    // added none.
    EXPECT_EQ(count(L.deactivatepanel), 3u);
    EXPECT_EQ((u32)row_calls(L.deactivatepanel)[2].a[0], panel(L.lfpagepanel));
    EXPECT_EQ(count(L.viewlfilter), 6u);
}

TEST_F(LfilterParams, TheByteEntryOpensWithItsSettingAndTheRowsNumber) {
    struct Case {
        s16 row;
        u32 setting;
    };
    for (Case k : {Case{9, 0xA0}, Case{14, 0xA1}, Case{15, 0xA2}}) {
        // A row's value is stored one place after its panel number, so panel row 9 takes its
        // number from place 10. The entry must open with that number, here -3, as it stands.
        set_rowv(L.lfpagerows, (u32)k.row + 1, -3);
        set_value(L.lfpagepanel, k.row);
        set_mode(49);
        run(haichi_mode_49);
        EXPECT_EQ(ld<u32>(c, at(L.lfentrysetting)), k.setting) << k.row;
        EXPECT_EQ(value(L.lfvaluepanel), -3) << k.row;
        EXPECT_EQ((u32)row_calls(L.openpanel).back().a[0], panel(L.lfvaluepanel));
        EXPECT_EQ(mode(), 50);
    }
    // The screen filter's page has its own settings: row 3 takes the first and row 16 the second.
    for (Case k : {Case{3, 0xB0}, Case{16, 0xB1}}) {
        set_rowv(L.screenpagerows, (u32)k.row + 1, 77);
        set_value(L.lfscreenpanel, k.row);
        set_mode(54);
        run(haichi_mode_54);
        EXPECT_EQ(ld<u32>(c, at(L.lfentrysetting)), k.setting) << k.row;
        EXPECT_EQ(value(L.lfscreenvaluepanel), 77) << k.row;
        EXPECT_EQ((u32)row_calls(L.openpanel).back().a[0], panel(L.lfscreenvaluepanel));
        EXPECT_EQ(mode(), 55);
    }
    // The placed page refreshes the view on each of its three frames, while the screen page calls
    // getlfilterparam on its two.
    EXPECT_EQ(count(L.viewlfilter), 3u);
    EXPECT_EQ(count(L.getlfilterparam), 2u);
}

TEST_F(LfilterParams, EachEntryIsClampedAndWrittenToItsByteOfTheLiveFilterAtOnce) {
    struct Case {
        bool screen;
        s16 row;
        s32 entered, stored;
        s32 byte;  // -1: none
    };
    // Rows 14 and 15 of the placed page and row 16 of the screen page accept 0 or 1; the other
    // rows with a byte accept 0 to 255. Row order is not byte order: placed row 14 writes byte 33
    // and row 15 byte 32, the kind, while screen row 8 writes byte 12 and row 12 byte 8. Placed
    // row 3 has no byte, so its 9 is kept without being written to the filter.
    const Case cases[] = {
        {false, 6, 300, 255, 24}, {false, 9, 128, 128, 27},  {false, 13, -5, 0, 31}, {false, 14, 7, 1, 33},
        {false, 15, 7, 1, 32},    {false, 15, -1, 0, 32},    {false, 3, 9, 9, -1},   {true, 3, 256, 255, 3},
        {true, 8, 12, 12, 12},    {true, 12, 8, 8, 8},       {true, 16, 2, 1, 33},   {true, 7, -9, 0, 7},
    };
    for (const Case& k : cases) {
        // 0xEE is none of the stored values, so a write to a wrong byte shows up, as does a
        // missing one.
        for (u32 b = 0; b < 36; b++) st<u8>(c, live(2) + b, 0xEE);
        const Off& pagep = k.screen ? L.lfscreenpanel : L.lfpagepanel;
        const Off& vp = k.screen ? L.lfscreenvaluepanel : L.lfvaluepanel;
        set_value(pagep, k.row);
        set_value(vp, k.entered);
        // No button is pressed: the value must reach the filter while it is still being entered,
        // and the mode must stay.
        press(vp, 0);
        u8 m = k.screen ? 55 : 50;
        set_mode(m);
        size_t sets = count(L.lf_set_data);
        run(k.screen ? haichi_mode_55 : haichi_mode_50);
        EXPECT_EQ(value(vp), k.stored) << k.screen << " " << k.row;
        EXPECT_EQ(rowv(k.screen ? L.screenpagerows : L.lfpagerows, (u32)k.row + 1), k.stored) << k.row;
        for (u32 b = 0; b < 36; b++)
            EXPECT_EQ(ld<u8>(c, live(2) + b), (s32)b == k.byte ? (u8)k.stored : 0xEE) << k.row << " byte " << b;
        // The filter is handed its data once per frame, even when the row has no byte and nothing
        // in the block changed.
        EXPECT_EQ(count(L.lf_set_data), sets + 1);
        EXPECT_EQ((u32)row_calls(L.lf_set_data).back().a[0], live(2));
        EXPECT_EQ(mode(), m);
    }
}

TEST_F(LfilterParams, CircleOrCrossEndsTheEntryWithTheLastValueStored) {
    // Cross does not cancel here. It stores the value just as Circle does, because each frame
    // writes before it looks at the buttons.
    for (u32 button : {PAD_CIRCLE, PAD_CROSS}) {
        set_value(L.lfpagepanel, 10);
        set_value(L.lfvaluepanel, 42);
        press(L.lfvaluepanel, button);
        set_mode(50);
        size_t from = calls.size();
        run(haichi_mode_50);
        EXPECT_EQ(ld<u8>(c, live(2) + 28), 42);
        // The live data is fetched, changed and set before the entry panel closes and the page
        // becomes active again.
        EXPECT_EQ(called(from), (std::vector<std::string>{"ESEF_LFilterGetData", "ESEF_LFilterSetData", "closepanel",
                                                          "activatepanel"}));
        EXPECT_EQ((u32)row_calls(L.activatepanel).back().a[0], panel(L.lfpagepanel));
        EXPECT_EQ(mode(), 48);

        set_value(L.lfscreenpanel, 12);
        set_value(L.lfscreenvaluepanel, 43);
        press(L.lfscreenvaluepanel, button);
        set_mode(55);
        run(haichi_mode_55);
        // Screen row 12 writes byte 8, as in the table of the clamping test.
        EXPECT_EQ(ld<u8>(c, live(2) + 8), 43);
        EXPECT_EQ((u32)row_calls(L.activatepanel).back().a[0], panel(L.lfscreenpanel));
        EXPECT_EQ(mode(), 53);
    }
}

TEST_F(LfilterParams, TheScreenFiltersPage) {
    slot(6);
    // With both buttons pressed Circle wins, so the page goes on to the byte entry rather than
    // closing.
    press(L.lfscreenpanel, PAD_CIRCLE | PAD_CROSS);
    set_mode(53);
    run(haichi_mode_53);
    EXPECT_EQ(mode(), 54);
    EXPECT_EQ((u32)row_calls(L.deactivatepanel).at(0).a[0], panel(L.lfscreenpanel));

    // Each byte holds its own offset, so the comparison below proves that all 36 bytes were copied
    // to table row 6, each to its place.
    for (u32 b = 0; b < 36; b++) st<u8>(c, live(6) + b, (u8)b);
    press(L.lfscreenpanel, PAD_CROSS);
    set_mode(53);
    size_t from = calls.size();
    run(haichi_mode_53);
    for (u32 b = 0; b < 36; b++) EXPECT_EQ(ld<u8>(c, table_row(6) + b), b);
    EXPECT_EQ(called(from), (std::vector<std::string>{"ESEF_LFilterGetData", "closepanel", "openpanel",
                                                      "deactivatepanel"}));
    EXPECT_EQ((u32)row_calls(L.openpanel).back().a[0], panel(L.envpanel));
    // Mode 44 opens the filter list again, so the environment page is opened first and then loses
    // the focus.
    EXPECT_EQ(mode(), 44);
    EXPECT_EQ(count(L.getlfilterparam), 2u);
}
}  // namespace
