// The enemy group pages: the enemy editor's set-up, refusal of three
// kinds, the enemy list's window, copy and paste, and the group list's
// window, moves, paging, group read-out and its Cross; enemy numbers past
// the table read as none.
#include "page_fixture.h"

#include <array>

namespace {
using B = GlbBattleSetup;
using Five = std::array<u32, 5>;

class TekiPages : public PageFixture {
protected:
    // The group table (998 records of 20 bytes) and its labels in areas of
    // their own, past the fixture's 0x400-byte data rows.
    static constexpr u32 GROUPS_AT = 0x780000, LABELS_AT = 0x790000;
    u32 saved_groups = 0, saved_labels = 0;
    void SetUp() override {
        StestLayout& rows = const_cast<StestLayout&>(L);
        saved_groups = rows.TekiGroupTable.off, saved_labels = rows.TekiGroupLabels.off;
        rows.TekiGroupTable.off = GROUPS_AT - overlay_fixture::BASE;
        rows.TekiGroupLabels.off = LABELS_AT - overlay_fixture::BASE;
        for (const Off& o : dll_layout_rows(L))
            if (o.known() && o.name != L.TekiGroupTable.name && o.name != L.TekiGroupLabels.name)
                ASSERT_FALSE(at(o) >= GROUPS_AT && at(o) < LABELS_AT + 4 * 998) << o.name;
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        text_at(L.TekiPageTitle, "ENEMY"), text_at(L.TekiPageCursor, ">"), text_at(L.TekiPageRefusal, "NO");
        for (u32 k = 0; k < 6; k++) text_at(L.TekiPageHelp[k], "H" + std::to_string(k));
        text_at(L.TekiGroupTitle, "GROUP"), text_at(L.TekiGroupCursor, "*"), text_at(L.TekiGroupRowFormat, "%d");
        for (u32 k = 0; k < 3; k++) text_at(L.TekiGroupHelp[k], "G" + std::to_string(k));
        // Group g holds g % 270, then -1s; its label is 5000 + g.
        for (u32 g = 0; g < 998; g++) {
            u32 rec = at(L.TekiGroupTable) + 20 * g;
            st<s32>(c, rec, (s32)(g % 270));
            for (u32 k = 1; k < 5; k++) st<s32>(c, rec + 4 * k, -1);
            st<u32>(c, at(L.TekiGroupLabels) + 4 * g, 5000 + g);
        }
        setup({NONE, NONE, NONE, NONE, NONE});
    }
    void TearDown() override {
        StestLayout& rows = const_cast<StestLayout&>(L);
        rows.TekiGroupTable.off = saved_groups, rows.TekiGroupLabels.off = saved_labels;
        PageFixture::TearDown();
    }
    void setup(Five e) {
        for (u32 k = 0; k < 5; k++) B::enemyNo.set(c, B::ADDR, k, (u16)e[k]);
    }
    Five battle() {
        Five out;
        for (u32 k = 0; k < 5; k++) out[k] = B::enemyNo.get(c, B::ADDR, k);
        return out;
    }
    Five array() {
        Five out;
        for (u32 k = 0; k < 5; k++) out[k] = ld<u32>(c, at(L.StstEnemyArray) + 4 * k);
        return out;
    }
    void set_array(u32 k, u32 v) { st<u32>(c, at(L.StstEnemyArray) + 4 * k, v); }
    s8 mode() { return ld<s8>(c, at(L.TekiPageMode)); }
    s32 page(u16 pressed) { return frame(L.STST_TekiPage, pressed); }
    void to_row(s8 r) { st<s8>(c, at(L.TekiPageRow), r); }
    u8 message() { return ld<u8>(c, at(L.TekiPageMessage)); }
    s32 group(u16 pressed, u16 repeat = 0) { return frame(L.STST_TekiGroupPage, pressed, 0, repeat); }
    s32 top() { return ld<s32>(c, at(L.TekiGroupTop)); }
    s32 grow() { return ld<s32>(c, at(L.TekiGroupRow)); }
    s32 selection() { return ld<s32>(c, at(L.TekiGroupSelection)); }
    void open_group(s32 sel) {
        st<s32>(c, at(L.TekiGroupSelection), sel);
        st<s8>(c, at(L.TekiGroupMode), 0);
        ASSERT_EQ(group(0), 0);
    }
};

// Up to two different enemies are written back; three are refused with the
// message until Triangle, Square or Cross.
TEST_F(TekiPages, WriteBackRefusesThreeKinds) {
    struct Case {
        Five e;
        bool accepted;
    } cases[] = {{{7, 7, 7, 7, 7}, true},
                 {{7, NONE, 9, NONE, NONE}, true},
                 {{NONE, NONE, NONE, NONE, NONE}, true},
                 {{7, 8, 9, NONE, NONE}, false},
                 {{1, 2, 1, 2, 3}, false}};
    for (const Case& k : cases) {
        setup({11, 11, 11, 11, 11});
        st<s8>(c, at(L.TekiPageMode), 0);
        page(0);
        for (u32 i = 0; i < 5; i++) set_array(i, k.e[i]);
        to_row(5);
        size_t from = calls.size();
        EXPECT_EQ(page(CIRCLE), 0);
        if (k.accepted) {
            EXPECT_EQ(mode(), 3);
            EXPECT_EQ(page(0), 1);
            EXPECT_EQ(battle(), k.e);
            EXPECT_EQ(mode(), 0);
        } else {
            EXPECT_EQ(mode(), 1);
            EXPECT_EQ(message(), 1);
            EXPECT_EQ(texts(from)[2], "NO");
            EXPECT_EQ(battle(), (Five{11, 11, 11, 11, 11}));
            page(SQUARE);
            EXPECT_EQ(message(), 0);
            EXPECT_EQ(array(), k.e);  // Square on the closing row empties nothing
        }
    }
}

// The enemy list opens on the row's enemy, on its second row where the
// window allows; none and numbers past the table open at the top.
TEST_F(TekiPages, EnemyListWindow) {
    struct Case {
        u32 e;
        s32 top;
        s16 row;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {13, 12, 1}, {258, 257, 1}, {259, 258, 1}, {269, 258, 11},
                 {NONE, 0, 0}, {270, 0, 0}, {5000, 0, 0}};
    for (const Case& k : cases) {
        st<s8>(c, at(L.TekiPageMode), 0);
        page(0);
        set_array(2, k.e);
        to_row(2);
        page(CIRCLE);
        EXPECT_EQ(mode(), 2) << k.e;
        EXPECT_EQ(ld<s32>(c, at(L.StstTekiListTop)), k.top) << k.e;
        EXPECT_EQ(ld<s16>(c, at(L.StstTekiListRow)), k.row) << k.e;
    }
}

// The set-up reads the battle set-up's enemies, a number past the enemy
// table as none; the list then sets the row's enemy.
TEST_F(TekiPages, SetUpAndListResult) {
    setup({3, 300, NONE, 269, 0});
    page(0);
    EXPECT_EQ(array(), (Five{3, NONE, NONE, 269, 0}));
    EXPECT_EQ(ld<s8>(c, at(L.TekiPageCopy)), -1);
    to_row(3);
    page(CIRCLE);
    size_t from = calls.size();
    EXPECT_EQ(page(0), 0);  // the list stays open
    EXPECT_EQ(texts(from), (std::vector<std::string>{"ENEMY"}));
    EXPECT_EQ((u32)row_calls(L.STST_SelectTeki)[0].a[1], 269u);
    EXPECT_EQ((u32)row_calls(L.STST_DrawTekiRows)[0].a[0], 1u);
    list_closes(L.STST_SelectTeki, 44);
    page(0);
    EXPECT_EQ(array(), (Five{3, NONE, NONE, 44, 0}));
    EXPECT_EQ(mode(), 1);
    list_closes(L.STST_SelectTeki, NONE);
    page(CIRCLE);
    page(0);
    EXPECT_EQ(array()[3], 44u);
}

// Triangle copies the row, R1 + Triangle pastes it; nothing to paste
// without a copy; Square empties.
TEST_F(TekiPages, CopyPasteAndEmpty) {
    setup({5, 6, 7, NONE, NONE});
    page(0);
    to_row(1);
    page(TRIANGLE | R1);
    EXPECT_EQ(array(), (Five{5, 6, 7, NONE, NONE}));
    page(TRIANGLE);
    EXPECT_EQ(ld<s8>(c, at(L.TekiPageCopy)), 1);
    to_row(4);
    page(TRIANGLE | R1);
    EXPECT_EQ(array(), (Five{5, 6, 7, NONE, 6}));
    to_row(5);
    page(TRIANGLE);
    EXPECT_EQ(ld<s8>(c, at(L.TekiPageCopy)), 1);
    page(TRIANGLE | R1);
    EXPECT_EQ(array(), (Five{5, 6, 7, NONE, 6}));
    to_row(0);
    page(SQUARE);
    EXPECT_EQ(array(), (Five{NONE, 6, 7, NONE, 6}));
    // Cross leaves without writing or drawing.
    size_t from = calls.size();
    EXPECT_EQ(page(CROSS), 1);
    EXPECT_TRUE(lines(from).empty());
    EXPECT_EQ(battle(), (Five{5, 6, 7, NONE, NONE}));
}

TEST_F(TekiPages, EditorDrawsItsLines) {
    page(0);
    size_t from = calls.size();
    page(UP);
    EXPECT_EQ(ld<s8>(c, at(L.TekiPageRow)), 5);
    auto ls = lines(from);
    ASSERT_EQ(ls.size(), 8u);
    EXPECT_EQ(ls[0].text, "ENEMY");
    EXPECT_EQ(ls[1].y, 92.0f + 80.0f);
    EXPECT_EQ(ls[7].y, 400.0f);
    page(DOWN);
    EXPECT_EQ(ld<s8>(c, at(L.TekiPageRow)), 0);
    st<s8>(c, at(L.TekiPageMode), 4);
    EXPECT_EQ(page(CROSS), 0);
    EXPECT_EQ(mode(), 4);
}

// The group list opens with the selection on its second row where it can.
TEST_F(TekiPages, GroupListWindow) {
    struct Case {
        s32 sel, top, row;
    } cases[] = {{0, 0, 0}, {5, 4, 1}, {986, 985, 1}, {987, 986, 1}, {990, 986, 4}, {997, 986, 11},
                 {1200, 986, 11}, {-5, 0, 0}};
    for (const Case& k : cases) {
        open_group(k.sel);
        EXPECT_EQ(top(), k.top) << k.sel;
        EXPECT_EQ(grow(), k.row) << k.sel;
        EXPECT_EQ(ld<s32>(c, at(L.TekiGroupSaved)), k.sel);
    }
}

// Moves: held buttons stop at the ends, a fresh press wraps; paging.
TEST_F(TekiPages, GroupListMoves) {
    struct Case {
        s32 sel;
        u16 pressed, repeat;
        s32 top, row;
        s32 start_row = -1;  // a cursor row set after opening
    } cases[] = {
        {997, 0, DOWN, 986, 11},  {997, DOWN, 0, 0, 0},   {0, 0, UP, 0, 0},      {0, UP, 0, 986, 11},
        {5, 0, UP, 3, 1},         {20, 0, DOWN, 19, 2},   {20, 0, DOWN, 20, 10, 10}, {20, 0, UP, 18, 1},
        {1, R1, 0, 12, 1},        {0, R1, 0, 12, 1},      {980, R1, 0, 986, 11}, {997, L1, 0, 974, 10},
        {6, L1, 0, 0, 0},         {30, L1, 0, 17, 1},
    };
    for (const Case& k : cases) {
        open_group(k.sel);
        if (k.start_row >= 0) st<s32>(c, at(L.TekiGroupRow), k.start_row);
        group(k.pressed, k.repeat);
        EXPECT_EQ(top(), k.top) << k.sel << " " << k.pressed << " " << k.repeat;
        EXPECT_EQ(grow(), k.row) << k.sel << " " << k.pressed << " " << k.repeat;
        EXPECT_EQ(selection(), k.top + k.row);
    }
}

// The group under the cursor fills the enemy array (-1 and numbers past
// the enemy table as none); Circle writes it, Cross keeps the old
// selection and the battle set-up but leaves the shown group.
TEST_F(TekiPages, GroupReadOutCircleAndCross) {
    u32 rec = at(L.TekiGroupTable) + 20 * 991;
    st<s32>(c, rec + 4, 269), st<s32>(c, rec + 8, 270), st<s32>(c, rec + 12, 4000);
    setup({1, 1, 1, 1, 1});
    open_group(990);
    EXPECT_EQ(array(), (Five{990 % 270, NONE, NONE, NONE, NONE}));
    group(0, DOWN);
    EXPECT_EQ(selection(), 991);
    EXPECT_EQ(array(), (Five{991 % 270, 269, NONE, NONE, NONE}));
    EXPECT_EQ(group(CROSS), 1);
    EXPECT_EQ(selection(), 990);
    EXPECT_EQ(array()[1], 269u);
    EXPECT_EQ(battle(), (Five{1, 1, 1, 1, 1}));
    open_group(990);
    size_t from = calls.size();
    EXPECT_EQ(group(CIRCLE), 0);
    EXPECT_TRUE(lines(from).empty());
    EXPECT_EQ(group(0), 1);
    EXPECT_EQ(battle(), (Five{990 % 270, NONE, NONE, NONE, NONE}));
    EXPECT_EQ(selection(), 990);
}

// The twelve rows print their labels, the saved selection in cyan.
TEST_F(TekiPages, GroupRowsDrawn) {
    open_group(990);
    size_t from = calls.size();
    group(0, DOWN);
    auto ls = lines(from);
    ASSERT_EQ(ls.size(), 1u + 1 + 12 + 3);
    EXPECT_EQ(ls[0].text, "GROUP");
    EXPECT_EQ(ls[1].text, "*");
    EXPECT_EQ(ls[1].x, 314.0f);
    EXPECT_EQ(ls[1].y, 92.0f + 16 * 5);
    for (u32 k = 0; k < 12; k++) {
        EXPECT_EQ(ls[2 + k].arg1, 5000 + 986 + k);
        EXPECT_EQ(ls[2 + k].x, 330.0f);
        EXPECT_EQ(ls[2 + k].colour, 986 + k == 990 ? 0x00FFFFFFu : 0xFFFFFFFFu) << k;
    }
    EXPECT_EQ(ls[14].colour, 0xFFFFFFFFu);
    EXPECT_EQ((u32)row_calls(L.STST_DrawTekiRows).back().a[0], 0u);
}

}  // namespace
