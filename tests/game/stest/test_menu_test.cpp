// The test menu: the page table (each mode's buttons and where they lead),
// the cursor wrap, the slot list's Square and Circle, the editing pages and
// their closing, the battle start and the leave prompt, and what the small
// pages draw.
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "stest_fixture.h"

namespace {
// One bit per button, so a case can OR several together and find out which one the menu obeys when
// they arrive in the same frame.
constexpr u16 UP = 0x1000, DOWN = 0x4000, CIRCLE = 0x0020, CROSS = 0x0040, SQUARE = 0x0080, START = 0x0800;
}

// Every test writes the mode word and a cursor byte straight into memory, runs one frame of
// STST_TestMenu through menu(), then checks the mode, the cursor, the answer or the calls the
// fakes recorded. Any page can therefore be tested without walking to it from the top menu.
class TestMenuTest : public StestFixture {
protected:
    void SetUp() override {
        StestFixture::SetUp();
        for (u32 n = 0; n < 6; n++) {
            // Label texts sit 0x20 bytes apart, label 3 at 0x1D00060 for instance, so the short
            // "S3" and its terminator cannot run into the next one.
            label[n] = 0x1D00000 + 0x20 * n;
            put_text(label[n], "S" + std::to_string(n));
            st<u32>(c, d(L.StstSlotLabels) + 4 * n, label[n]);
            glb_fx_unit(c, n, {.name = "Unit" + std::to_string(n)});
        }
        // The formats keep their %s marks because the recorded print call carries the raw format
        // and its arguments; printed() fills them in later.
        put_row(L.StstSlotEmptyFormat, "%s ----");
        put_row(L.StstSlotUsedFormat, "%s %s");
        put_row(L.StstSlotMenuTitle, "[%s %s]");
        put_row(L.StstCursorMark, ">");
        answer_value(L.STST_MakeVrekParam, 0);
        answer_value(L.STST_InitPartyMember, 0);
    }
    u32 label[6];
    // Sets the trigger and the repeat word alike, so a button reads as both freshly pressed and
    // repeating. A test that needs the two to differ must write SYS_PadTrg afterwards and call the
    // menu itself, as menu() would overwrite it.
    void pad(u16 bits) {
        SYS_PadTrg.set(c, 0, bits);
        SYS_PadRep.set(c, 0, bits);
    }
    s32 menu(u16 bits = 0) {
        pad(bits);
        return call<s32>(c, 0, at(L.STST_TestMenu));
    }
    u32 mode() { return ld<u32>(c, d(L.StstMenuMode)); }
    void set_mode(u32 m) { st<u32>(c, d(L.StstMenuMode), m); }
    // The cursor variable of a small page.
    const Off* cursor_row(u32 m) {
        // Only these five modes have a cursor here. The others give a null pointer, which cursor()
        // and set_cursor() dereference unchecked, so call those two with 1, 2, 3, 8 or 14 only.
        switch (m) {
        case 1: return &L.StstTopCursor;
        case 2: return &L.StstSlotSel;
        case 3: return &L.StstSlotMenuCursor;
        case 8: return &L.StstEnemyMenuCursor;
        case 14: return &L.StstLeaveCursor;
        }
        return nullptr;
    }
    u8 cursor(u32 m) { return ld<u8>(c, d(*cursor_row(m))); }
    void set_cursor(u32 m, u8 v) { st<u8>(c, d(*cursor_row(m)), v); }
    // The texts printed, in order.
    std::vector<std::string> printed(size_t from = 0) {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            if (calls[i].addr != addr_of::FSF_Print) continue;
            std::string s = text((u32)calls[i].a[0]);
            // The formats' values: the slot label, then a name.
            size_t p = 0;
            // Argument 0 is the format, so values start at 1: "%s %s" with the label S0 and the
            // name Unit0 becomes "S0 Unit0". The search resumes where the value was inserted, so a
            // value must not itself contain "%s".
            int k = 1;
            while ((p = s.find("%s", p)) != std::string::npos) s.replace(p, 2, text((u32)calls[i].a[k++]));
            out.push_back(s);
        }
        return out;
    }
};

// Each small page's buttons on a cursor row: the mode that follows.
TEST_F(TestMenuTest, ThePageTable) {
    // Circle leads to 4 + row from mode 3 and to 9 + row from mode 8. The combined presses fix the
    // priorities: Start beats Circle on the top menu, and Cross beats Circle in modes 2, 3 and 8.
    struct Case {
        u32 mode;
        u8 row;
        u16 pad;
        u32 next;
    } cases[] = {
        {1, 0, CIRCLE, 2}, {1, 1, CIRCLE, 8}, {1, 2, CIRCLE, 11}, {1, 3, CIRCLE, 12}, {1, 4, CIRCLE, 13},
        {1, 2, START, 14}, {1, 0, CIRCLE | START, 14}, {1, 3, CROSS, 1}, {1, 3, SQUARE, 1},
        {2, 3, CROSS, 1}, {2, 3, CIRCLE, 3}, {2, 3, CIRCLE | CROSS, 1}, {2, 3, START, 2},
        {3, 0, CIRCLE, 4}, {3, 1, CIRCLE, 5}, {3, 2, CIRCLE, 6}, {3, 3, CIRCLE, 7}, {3, 3, CROSS, 2},
        {3, 1, CIRCLE | CROSS, 2},
        {8, 0, CIRCLE, 9}, {8, 1, CIRCLE, 10}, {8, 0, CROSS, 1}, {8, 1, CIRCLE | CROSS, 1},
        {14, 1, CROSS, 1}, {14, 1, CIRCLE, 1}, {14, 0, START, 14},
    };
    for (const Case& k : cases) {
        // Renewed for each case, since Circle in mode 2 may write to the slots.
        glb_fx_slots(c, {0, 1, 2, 3, 4, 5});
        set_mode(k.mode);
        set_cursor(k.mode, k.row);
        EXPECT_EQ(menu(k.pad), 0);
        EXPECT_EQ(mode(), k.next) << "mode " << k.mode << " row " << (int)k.row << " pad " << std::hex << k.pad;
    }
}

TEST_F(TestMenuTest, CursorsWrapAtBothEndsAndUpWinsOverDown) {
    // The highest rows wrapped from are 4, 5, 3, 1 and 1 for modes 1, 2, 3, 8 and 14. Row 2 with
    // UP | DOWN must end on 1: Down alone would give 3, and two moves cancelling out would leave
    // 2.
    struct Case {
        u32 mode;
        u8 from;
        u16 pad;
        u8 to;
    } cases[] = {
        {1, 0, UP, 4}, {1, 4, DOWN, 0}, {1, 2, UP | DOWN, 1}, {2, 0, UP, 5}, {2, 5, DOWN, 0},
        {3, 0, UP, 3}, {3, 3, DOWN, 0}, {8, 0, UP, 1}, {8, 1, DOWN, 0}, {14, 0, UP, 1}, {14, 1, DOWN, 0},
        {14, 1, UP | DOWN, 0},
    };
    for (const Case& k : cases) {
        set_mode(k.mode);
        set_cursor(k.mode, k.from);
        menu(k.pad);
        EXPECT_EQ(cursor(k.mode), k.to) << "mode " << k.mode << " from " << (int)k.from;
        EXPECT_EQ(mode(), k.mode);
    }
}

TEST_F(TestMenuTest, TheSlotListEmptiesAndOccupiesSlots) {
    glb_fx_slots(c, {0, 1, 2, 3, 4, 5});
    set_mode(2);
    set_cursor(2, 3);
    menu(SQUARE);
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{0, 1, 2, 0xFF, 4, 5}));
    EXPECT_EQ(mode(), 2);
    // Square then Circle in one frame: emptied, then taken again by its own number.
    menu(SQUARE | CIRCLE);
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mode(), 3);
    // Circle on an empty slot after a move: the slot the cursor lands on.
    glb_fx_slots(c, {0, 1, 2, 3, 4});
    set_mode(2);
    set_cursor(2, 0);
    // Seeded with 2 so that the reset to row 0 when the slot menu opens can be seen.
    st<u8>(c, d(L.StstSlotMenuCursor), 2);
    pad(UP);
    // The trigger word gains Circle while the repeat word keeps only Up. The move comes first: Up
    // wraps row 0 to row 5, then Circle fills slot 5 with its own number and opens the slot menu.
    SYS_PadTrg.set(c, 0, UP | CIRCLE);
    call(c, 0, at(L.STST_TestMenu));
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ld<s8>(c, d(L.StstSlotSel)), 5);
    EXPECT_EQ(ld<u8>(c, d(L.StstSlotMenuCursor)), 0);
    // Circle on an occupied slot keeps its number.
    GlbBattleSlot.set(c, 1, 4);
    // Slot 1 holds 4 rather than its own number, so if Circle refilled an occupied slot it would
    // turn into 1.
    set_mode(2);
    set_cursor(2, 1);
    menu(CIRCLE);
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 4);
}

TEST_F(TestMenuTest, TheEditingPagesRunUntilTheyAnswerOne) {
    struct Case {
        u32 mode;
        const Off& page;
        bool with_sel;
        u32 back;
    } cases[] = {
        {4, L.STST_PartsPage, true, 3}, {5, L.STST_SobiPage, true, 3}, {6, L.STST_TechPage, true, 3},
        {7, L.STST_ChargePage, true, 3}, {9, L.STST_TekiPage, false, 8}, {10, L.STST_TekiGroupPage, false, 8},
        {11, L.STST_StagePage, false, 1}, {12, L.STST_OptionPage, false, 1},
    };
    // A selection other than 0 shows that the slot number really reaches the four pages that take
    // it as their first argument.
    st<s8>(c, d(L.StstSlotSel), 4);
    for (const Case& k : cases) {
        set_mode(k.mode);
        // The mode is set once per page, so the answers share it and 1 has to come last: it is the
        // one that closes the page. Even 2, the menu's own answer for leaving, keeps the page open
        // here.
        for (s32 answer : {0, 2, -1, 1}) {
            answer_value(k.page, answer);
            calls.clear();
            // Both buttons are down, yet the menu acts on neither while an editing page runs; the
            // page's answer alone decides.
            EXPECT_EQ(menu(CROSS | CIRCLE), 0);
            EXPECT_EQ(mode(), answer == 1 ? k.back : k.mode) << k.page.name << " answering " << answer;
            EXPECT_EQ(fake_names(), std::vector<std::string>{k.page.name});
            if (k.with_sel) {
                EXPECT_EQ(calls.at(0).a[0], 4u);
            }
        }
    }
}

// The page byte is the slot-menu row chosen.
TEST_F(TestMenuTest, TheSlotMenuSetsThePageByte) {
    for (u8 row = 0; row < 4; row++) {
        set_mode(3);
        set_cursor(3, row);
        menu(CIRCLE);
        EXPECT_EQ(ld<s8>(c, d(L.StstPageByte)), row);
    }
    // The byte starts at 2 and the cursor at row 0, so a write made before Cross was checked would
    // show up as 0.
    st<s8>(c, d(L.StstPageByte), 2);
    set_mode(3);
    set_cursor(3, 0);
    menu(CROSS | CIRCLE);
    EXPECT_EQ(ld<s8>(c, d(L.StstPageByte)), 2);
}

TEST_F(TestMenuTest, TheStartAndTheBattleStartDrawNothing) {
    // Row 1 exists on all five pages, so each cursor has a value that mode 0 must visibly clear.
    for (u32 m : {1u, 2u, 3u, 8u, 14u}) set_cursor(m, 1);
    set_mode(0);
    EXPECT_EQ(menu(CIRCLE), 0);
    EXPECT_EQ(mode(), 1u);
    for (u32 m : {1u, 2u, 3u, 8u, 14u}) EXPECT_EQ(cursor(m), 0) << m;
    EXPECT_TRUE(calls.empty());

    // Mode 13 needs no button. It answers 1 and returns the mode to 0, so the next call passes
    // through the start again and resets the cursors.
    set_mode(13);
    EXPECT_EQ(menu(), 1);
    EXPECT_EQ(mode(), 0u);
    EXPECT_EQ(fake_names(), (std::vector<std::string>{"STST_MakeVrekParam", "STST_InitPartyMember"}));
}

TEST_F(TestMenuTest, LeavingAnswersTwoAtOnce) {
    set_mode(14);
    // Row 0 is the leaving row and row 1 goes back to the top menu. On row 0 Circle is obeyed even
    // with Cross held, unlike in modes 2, 3 and 8.
    set_cursor(14, 0);
    EXPECT_EQ(menu(CROSS | CIRCLE), 2);
    EXPECT_EQ(mode(), 0u);
    EXPECT_TRUE(calls.empty());
    // Start on the top menu opens the prompt on its first row.
    set_mode(1);
    st<u8>(c, d(L.StstLeaveCursor), 1);
    menu(START);
    EXPECT_EQ(mode(), 14u);
    EXPECT_EQ(cursor(14), 0);
}

TEST_F(TestMenuTest, AModeOf15OrMoreDoesNothing) {
    // The last two values are negative when read as signed, so a signed "below 15" check would let
    // them through to the page table.
    for (u32 m : {15u, 16u, 0x80000000u, 0xFFFFFFFFu}) {
        set_mode(m);
        EXPECT_EQ(menu(CIRCLE | START | UP), 0);
        EXPECT_EQ(mode(), m);
    }
    EXPECT_TRUE(calls.empty());
}

// The slot list names the unit of each slot's own number; the slot menu's
// title the chosen slot's.
TEST_F(TestMenuTest, TheSlotPagesShowLabelsAndUnits) {
    put_row(L.StstSlotListTitle, "PARTY");
    for (u32 i = 0; i < 4; i++) put_row(L.StstSlotListHelp[i], "help" + std::to_string(i));
    // Slot 0 holds 3 but its line must read Unit0: the name follows the slot's position, and the
    // stored value matters only when it is 0xFF.
    glb_fx_slots(c, {3, 0xFF, 2, 0xFF, 4, 5});
    set_mode(2);
    set_cursor(2, 2);
    menu();
    EXPECT_EQ(printed(), (std::vector<std::string>{"PARTY", ">", "S0 Unit0", "S1 ----", "S2 Unit2", "S3 ----",
                                                   "S4 Unit4", "S5 Unit5", "help0", "help1", "help2", "help3"}));
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    // Each printed line has its own move: title, cursor, six slots, four help lines. Rows are 16
    // apart, so the cursor on row 2 is at 102 and slot 5, three rows lower, at 150.
    ASSERT_EQ(focus.size(), 12u);
    EXPECT_EQ(focus[1].f[1], 102.0f);  // the cursor on row 2
    EXPECT_EQ(focus[2].f[0], 32.0f);
    EXPECT_EQ(focus[7].f[1], 150.0f);
    EXPECT_EQ(focus[8].f[1], 352.0f);
    auto fonts = row_calls(L.STST_PrintInit);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].a[0], 0u);
    EXPECT_EQ(fonts[1].a[0], 1u);

    // Dropping the slot list's calls makes entry 0 the slot menu's title. The selection is still 2
    // from the cursor set above.
    calls.clear();
    set_mode(3);
    menu();
    EXPECT_EQ(printed().at(0), "[S2 Unit2]");
}

// Where the small pages print (cursor on row 1), and the fonts they set.
TEST_F(TestMenuTest, TheSmallPagesPrintAtTheirPlaces) {
    using P = std::pair<float, float>;
    auto column = [](float x, float y0, float step, int n) {
        std::vector<P> v;
        for (int i = 0; i < n; i++) v.push_back({x, y0 + step * (float)i});
        return v;
    };
    auto cat = [](std::initializer_list<std::vector<P>> parts) {
        std::vector<P> v;
        for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    // Places are listed in print order, the cursor mark being the entry that depends on the row.
    // In mode 1 the rows start at 32 and step by 22, so row 1 puts the mark at 54; in mode 3 it is
    // 70 + 16 = 86.
    struct Case {
        u32 mode;
        std::vector<P> at;
        std::vector<u32> fonts;
    } cases[] = {
        {1, cat({{{16, 54}}, column(34, 32, 22, 5), column(32, 356, 22, 3)}), {0}},
        {3, cat({{{16, 32}, {16, 86}}, column(32, 70, 16, 4), column(32, 368, 16, 3)}), {0, 1}},
        {8, cat({{{16, 32}, {16, 86}}, column(32, 70, 16, 2), column(32, 368, 16, 3)}), {0, 1}},
        {14, cat({{{100, 100}, {100, 172}}, column(122, 150, 22, 2), column(32, 356, 22, 3)}), {0}},
    };
    for (const Case& k : cases) {
        calls.clear();
        set_mode(k.mode);
        set_cursor(k.mode, 1);
        st<s8>(c, d(L.StstSlotSel), 1);
        menu();
        std::vector<P> seen;
        for (const FakeCall& f : calls_to(addr_of::FSF_MoveFocus)) {
            EXPECT_EQ(f.a[0], 1u);
            seen.push_back({f.f[0], f.f[1]});
        }
        EXPECT_EQ(seen, k.at) << "mode " << k.mode;
        std::vector<u32> fonts;
        for (const FakeCall& f : row_calls(L.STST_PrintInit)) fonts.push_back((u32)f.a[0]);
        EXPECT_EQ(fonts, k.fonts) << "mode " << k.mode;
        // As many prints as moves, so no text is printed without a place of its own.
        EXPECT_EQ(calls_to(addr_of::FSF_Print).size(), k.at.size());
    }
}
