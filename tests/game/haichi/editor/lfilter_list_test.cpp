// The light-filter list: its text every frame, picking, switching and the
// file row, Cross back to the environment page, and the file message's 15
// frames.
#include "editor_page_fixture.h"

namespace {
// Each test sets a panel's row and buttons, runs one mode handler for a frame, then checks the
// mode number, the light-filter mask and the calls the fixture recorded. Bit i of the mask stands
// for slot i, so rows 0 to 6 match the mask bits and row 7 is the file row.
class LfilterList : public EditorPageFixture {
protected:
    void SetUp() override {
        EditorPageFixture::SetUp();
        put(at(L.lflistorigin), {0x40, 0, 0x20, 0});  // x 64, y 32
        set_mode(45);
    }
    u32 mask() { return ld<u32>(c, at(L.lfiltermask)); }
    // Sets mode 45 again before running, because the frame before may have moved on to another
    // mode. That lets one test call this several times in a row.
    void list(s32 row, u32 buttons) {
        set_value(L.lflistpanel, row);
        press(L.lflistpanel, buttons);
        set_mode(45);
        run(haichi_mode_45);
    }
};

TEST_F(LfilterList, OpeningTheList) {
    set_mode(44);
    run(haichi_mode_44);
    EXPECT_EQ((u32)row_calls(L.openpanel).at(0).a[0], panel(L.lflistpanel));
    EXPECT_EQ(mode(), 45);
}

TEST_F(LfilterList, EachFrameSetsTheTextAndMarksTheSevenSlotsByTheMask) {
    st<u32>(c, at(L.lfiltermask), 0x45);
    list(0, 0);
    auto area = calls_to(addr_of::FSF_SetDispArea);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].a[0], 64u);
    EXPECT_EQ(area[0].a[1], 32u);
    EXPECT_EQ(area[0].a[2], 512u);
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    EXPECT_EQ(focus.at(0).f[1], 23.0f);
    EXPECT_EQ(calls_to(addr_of::FSF_SetRegion).at(0).a[1], 108u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontColor).at(0).a[3], 255u);
    auto lines = calls_to(addr_of::FSF_PrintRegion);
    ASSERT_EQ(lines.size(), 7u);
    for (u32 i = 0; i < 7; i++) {
        EXPECT_EQ((u32)lines[i].a[0], at(L.lflistformat));
        EXPECT_EQ((u32)lines[i].a[1], at((0x45 >> i) & 1 ? L.lfinusemark : L.lfunusedmark)) << i;
    }
    EXPECT_EQ(mode(), 45);
}

TEST_F(LfilterList, CirclePicksAFilterTurningItOnAndClosesBothPanels) {
    st<u32>(c, at(L.lfiltermask), 0x01);
    list(4, PAD_CIRCLE | PAD_SQUARE);  // Circle decides
    // Slot 4's bit is added to the mask and slot 0 stays on: 0x01 | 0x10 = 0x11.
    EXPECT_EQ(mask(), 0x11u);
    EXPECT_EQ(ld<s32>(c, at(L.lfcurslot)), 4);
    auto closes = row_calls(L.closepanel);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ((u32)closes[0].a[0], panel(L.lflistpanel));
    EXPECT_EQ((u32)closes[1].a[0], panel(L.envpanel));
    // Picking changes only the mask. The filters' display is switched later, in mode 46, which
    // does it for all seven slots.
    EXPECT_EQ(count(L.lf_set_disp), 0u);
    EXPECT_EQ(mode(), 46);
}

TEST_F(LfilterList, SquareSwitchesAFilterOnAndOff) {
    st<u32>(c, at(L.lfiltermask), 0x40);
    list(3, PAD_SQUARE);
    // Row 3 flips bit 3: 0x40 becomes 0x48, and the second press brings it back to 0x40. The
    // display call gets the slot and its new state, 1 and then 0.
    EXPECT_EQ(mask(), 0x48u);
    list(3, PAD_SQUARE | PAD_CROSS);  // Square decides
    EXPECT_EQ(mask(), 0x40u);
    auto disp = row_calls(L.lf_set_disp);
    ASSERT_EQ(disp.size(), 2u);
    EXPECT_EQ(disp[0].a[0], 3u);
    EXPECT_EQ(disp[0].a[1], 1u);
    EXPECT_EQ(disp[1].a[1], 0u);
    EXPECT_EQ(mode(), 45);
}

// The file row has no filter slot: Square there changes nothing and passes
// no slot 7 to the light filters (unmended it toggled bit 7 and did).
TEST_F(LfilterList, SquareOnTheFileRowDoesNothing) {
    // Bits 0 and 1 are on to begin with. A toggle of bit 7 would show here as 0x83.
    st<u32>(c, at(L.lfiltermask), 0x03);
    list(7, PAD_SQUARE);
    EXPECT_EQ(mask(), 0x03u);
    EXPECT_EQ(count(L.lf_set_disp), 0u);
    EXPECT_EQ(mode(), 45);
}

TEST_F(LfilterList, CircleOnTheFileRowWritesTheFileAndShowsItsMessageOverTheList) {
    // The file writer is faked to answer 1 and then 0, the two answers it gives for success and
    // failure. They lead to mode 51 and mode 52, with the same 15-frame timer.
    for (s32 result : {1, 0}) {
        answer_value(L.writelfilterfile, result);
        list(7, PAD_CIRCLE);
        EXPECT_EQ(mode(), result == 1 ? 51 : 52);
        EXPECT_EQ(ld<s32>(c, at(L.lfmsgtimer)), 15);
    }
    EXPECT_EQ(count(L.writelfilterfile), 2u);
    EXPECT_EQ(count(L.closepanel), 0u);
}

TEST_F(LfilterList, CrossGivesTheEnvironmentPageTheFocusBack) {
    list(2, PAD_CROSS);
    // The order counts: the list is closed before the environment page is made active.
    EXPECT_EQ(called(), (std::vector<std::string>{"closepanel", "activatepanel"}));
    EXPECT_EQ((u32)row_calls(L.activatepanel)[0].a[0], panel(L.envpanel));
    EXPECT_EQ(mode(), 25);
}

TEST_F(LfilterList, TheMessageIsPrintedFourteenFramesAndTheFifteenthReturnsToTheList) {
    for (u8 m : {51, 52}) {
        st<s32>(c, at(L.lfmsgtimer), 15);
        // The call log runs on across both messages, so the texts are counted from this point
        // only.
        size_t from = calls.size();
        int frames = 0;
        // The limit of 20 frames ends the loop if the mode never changes, and the frame count
        // below then fails.
        for (set_mode(m); mode() == m && frames < 20; frames++) run(m == 51 ? haichi_mode_51 : haichi_mode_52);
        EXPECT_EQ(frames, 15);
        EXPECT_EQ(mode(), 45);
        std::vector<u32> texts;
        for (size_t i = from; i < calls.size(); i++)
            if (calls[i].addr == addr_of::FSF_Print) texts.push_back((u32)calls[i].a[0]);
        // The run that takes the timer to its end switches to mode 45 without printing, so 15
        // frames give 14 texts.
        EXPECT_EQ(texts, std::vector<u32>(14, at(m == 51 ? L.lfsavedtext : L.lffailedtext)));
    }
    EXPECT_EQ(calls_to(addr_of::FSF_PrintRegion).size(), 0u);  // no list under the message
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOn).at(0).a[0], 1024u);
    EXPECT_EQ(calls_to(addr_of::FSF_MoveFocus).at(0).f[0], 112.0f);
}
}  // namespace
