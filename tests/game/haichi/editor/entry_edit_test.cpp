// The entry edit page: the page filled from the entry with the player and
// the marker on it, the row actions with Cross over them, the list-kind
// choice, and the value panels' write-backs, previews and cancel.
#include "placement_steps_fixture.h"

namespace {
using E = HaichiEntry;

// The page's image data as the tests lay it out: row r's panel, and the
// labels of its action and its write-back and of the kind defaults in the
// task's inner tables.
enum : u32 { NONE = 18, CAMERA = 15, LIST = 16, VALUE = 17 };
enum : u32 { WB_NONE = 24, WB_CHAR = 23, WB_FLAGS = 28, WB_POSX, WB_POSY, WB_POSZ, WB_R1, WB_R2, WB_EXTRA, WB_OFSX,
             WB_OFSY, WB_OFSZ, WB_DIR, WB_SWITCH };
enum : u32 { KIND_NONE = 24, KIND_NO_LABEL = 25, KIND_CENTRE = 26 };

class EntryEdit : public PlacementSteps {
protected:
    static constexpr u32 KIND_PANEL = 0x483000;
    void SetUp() override {
        PlacementSteps::SetUp();
        select(7);
        e = entry(7);
        marker(MARKER);
        // Rows 1, 3 to 16 edit value objects; row 2 chooses the list kind.
        for (u32 r = 1; r <= 20; r++) {
            u32 p = r == 2 ? KIND_PANEL : (r <= 16 ? object(r == 1 ? 1 : r) : object(16) + 48 * (r - 16));
            st<u32>(c, at(L.rowpanel) + 4 * r, p);
        }
        put_jump_table(c, L, L.writebackjumps,
                       {WB_CHAR, WB_NONE, WB_FLAGS, WB_NONE, WB_POSX, WB_POSY, WB_POSZ, WB_SWITCH, WB_DIR, WB_FLAGS,
                        WB_R1, WB_R2, WB_CHAR, WB_CHAR, WB_CHAR, WB_CHAR, WB_EXTRA, WB_OFSX, WB_OFSY, WB_OFSZ});
        put_jump_table(c, L, L.pagejumps,
                       {CAMERA, NONE, VALUE, LIST, VALUE, VALUE, VALUE, VALUE, VALUE, VALUE, VALUE,
                        VALUE,  VALUE, VALUE, NONE, NONE, NONE, NONE, VALUE, VALUE, VALUE, VALUE});
        put_jump_table(c, L, L.kindjumps, {KIND_NONE, KIND_NONE, KIND_NONE, KIND_NO_LABEL, KIND_NONE, KIND_CENTRE,
                                           KIND_NONE, KIND_NONE, KIND_NONE, KIND_NONE});
        for (u32 i = 0; i < 8; i++) st<float>(c, at(L.dirangles) + 4 * i, 0.25f * (float)i);
    }
    u32 object(u32 k) { return at(L.pagevalues) + EditPanel::SIZE * (k - 1); }
    s32 row() { return ld<s32>(c, at(L.currow)); }
    void set_row(s32 r) { st<s32>(c, at(L.currow), r); }
    u32 panel(s32 r) { return ld<u32>(c, at(L.rowpanel) + 4 * (u32)r); }
    // One frame of mode 16 on row r with the row panel's input and value.
    void value_frame(s32 r, u32 in, s32 v) {
        set_row(r);
        EditPanel::padtrg.set(c, panel(r), in);
        EditPanel::value.set(c, panel(r), v);
        set_mode(16);
        haichi_mode_16(c, L, self(), WORK);
    }
    u32 e = 0;
};

TEST_F(EntryEdit, PageShowsTheEntryAndPlacesPlayerAndMarker) {
    answer(L.getflt2index, [](EeCtx* c) { ret(c, farg(c, 0) == 1.5f ? 4 : 1); });
    E::labelno.set(c, e, 2044), E::status.set(c, e, 0x8009), E::labelno2.set(c, e, -1);
    E::pos.set(c, e, 0, 12.5f), E::pos.set(c, e, 1, -0.05f), E::pos.set(c, e, 2, 3.0f);
    E::rot.set(c, e, 0, 0.2f), E::rot.set(c, e, 1, 1.5f), E::rot.set(c, e, 2, 9.0f);
    E::radius1.set(c, e, 0.3f), E::radius2.set(c, e, 0.6f);
    set_mode(11);
    haichi_mode_11(c, L, self(), WORK);
    const s32 want[17] = {0, 2044, 2044, 9, 125, 0, 30, 2, 4, 0, -1, 3, 6, 2044, 2044, 2044, 2044};
    for (u32 k = 1; k <= 16; k++)
        if (k != 9) EXPECT_EQ(EditPanel::value.get(c, object(k)), want[k]) << k;
    EXPECT_EQ(EditPanel::cursor.get(c, object(9)), 1);
    EXPECT_EQ(player(0), 12.5f); EXPECT_EQ(player(2), 3.0f);
    EXPECT_EQ(E::labelno.get(c, MARKER), 2044);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(ld<u32>(c, MARKER + 24 + 4 * i), ld<u32>(c, e + 24 + 4 * i)) << i;
    EXPECT_EQ(args0(L.openpanel), std::vector<u32>{at(L.pagepanel)});
    EXPECT_EQ(args0(L.activatepanel), std::vector<u32>{at(L.pagepanel)});
    EXPECT_EQ(mode(), 12);
}

TEST_F(EntryEdit, RowActionsAndCross) {
    const struct {
        u32 in;
        s32 r;
        u8 next;
        size_t dims;
    } cases[] = {
        {0x20, -1, 8, 1}, {0x20, 2, 13, 1}, {0x20, 5, 15, 1}, {0x20, 0, 12, 0},  // row 0 has no action
        {0x20, 21, 12, 0}, {0x20, -2, 12, 0}, {0x60, 2, 8, 2},                   // Cross overrides
        {0x40, 5, 8, 1},  {0x00, 5, 12, 0},
    };
    for (auto k : cases) {
        calls.clear();
        EditPanel::padtrg.set(c, at(L.pagepanel), k.in);
        EditPanel::value.set(c, at(L.pagepanel), k.r);
        set_mode(12);
        haichi_mode_12(c, L, self(), WORK);
        EXPECT_EQ(mode(), k.next) << k.in << " " << k.r;
        EXPECT_EQ(row_calls(L.deactivatepanel).size(), k.dims) << k.in << " " << k.r;
    }
}

TEST_F(EntryEdit, ListKindChoice) {
    set_row(2);
    set_mode(13);
    haichi_mode_13(c, L, self(), WORK);
    EXPECT_EQ(args0(L.openpanel), std::vector<u32>{KIND_PANEL});
    EXPECT_EQ(args0(L.activatepanel), std::vector<u32>{KIND_PANEL});
    EXPECT_EQ(mode(), 14);
    const struct {
        u32 in;
        s32 v;
        u8 next;
        s32 row;
    } cases[] = {{0x20, 3, 15, 15}, {0x20, 1, 15, 13}, {0x20, 5, 14, 2}, {0x20, 0, 14, 2}, {0x40, 3, 11, 2},
                 {0x00, 3, 14, 2}};
    for (auto k : cases) {
        set_row(2);
        EditPanel::padtrg.set(c, KIND_PANEL, k.in);
        EditPanel::value.set(c, KIND_PANEL, k.v);
        set_mode(14);
        haichi_mode_14(c, L, self(), WORK);
        EXPECT_EQ(mode(), k.next) << k.in << " " << k.v;
        EXPECT_EQ(row(), k.row) << k.in << " " << k.v;
    }
}

TEST_F(EntryEdit, WriteBacks) {
    E::npcflags.set(c, e, 0xFF00);
    value_frame(8, 0x20, 1);
    EXPECT_EQ(E::npcflags.get(c, e), 0x0001);
    E::npcflags.set(c, e, 0xFF03);
    value_frame(8, 0x20, 2);
    EXPECT_EQ(E::npcflags.get(c, e), 0x0002);
    value_frame(6, 0x20, 125);
    EXPECT_EQ(E::pos.get(c, e, 1), 12.5f);
    value_frame(17, 0x20, -7);
    EXPECT_EQ(E::extra.get(c, e), -0.7f);
    value_frame(9, 0x20, 3);
    EXPECT_EQ(E::rot.get(c, e, 1), 0.75f);
    EXPECT_EQ(mode(), 11);
    // A direction index outside 0 to 7 changes nothing (it read past the
    // table); the panel still closes.
    calls.clear();
    value_frame(9, 0x20, 8);
    EXPECT_EQ(E::rot.get(c, e, 1), 0.75f);
    EXPECT_EQ(facing(), 0.75f);
    EXPECT_EQ(args0(L.closepanel), std::vector<u32>{panel(9)});
    EditPanel::value.set(c, object(3), 0x8004);
    EditPanel::value.set(c, object(10), 52);
    value_frame(3, 0x20, 0x8004);
    EXPECT_EQ(E::status.get(c, e), 0x8004); EXPECT_EQ(E::labelno2.get(c, e), 52);
    // The page shows 125 again from 12.5.
    calls.clear();
    set_mode(11);
    haichi_mode_11(c, L, self(), WORK);
    EXPECT_EQ(EditPanel::value.get(c, object(5)), 125);
}

TEST_F(EntryEdit, CharacterKindDefaults) {
    const struct {
        s32 kind;
        bool centre;
        s16 label;
    } cases[] = {{5, true, -1}, {3, false, -1}, {0, false, 52}, {12, false, 52}, {-1, false, 52}};
    for (auto k : cases) {
        calls.clear();
        E::labelno2.set(c, e, 52);
        answer_value(L.FMAP_ChkID, k.kind);
        value_frame(14, 0x20, 1300);
        EXPECT_EQ(E::labelno.get(c, e), 1300);
        EXPECT_EQ(args0(L.FMAP_ChkID), std::vector<u32>{1300});
        auto lc = row_calls(L.setlistcursor);
        ASSERT_EQ(lc.size(), 1u);
        EXPECT_EQ((s32)lc[0].a[1], 52);
        auto cc = row_calls(L.calcmrefcenter);
        ASSERT_EQ(cc.size(), k.centre ? 1u : 0u) << k.kind;
        if (k.centre) {
            EXPECT_EQ((s32)cc[0].a[0], 1300);
            EXPECT_EQ((u32)cc[0].a[1], e + 24); EXPECT_EQ((u32)cc[0].a[2], e + 28); EXPECT_EQ((u32)cc[0].a[3], e + 32);
        }
        EXPECT_EQ(E::labelno2.get(c, e), k.label) << k.kind;
        EXPECT_EQ(E::labelno.get(c, MARKER), 1300);  // the marker shows the character under edit
    }
}

TEST_F(EntryEdit, PreviewAndCancel) {
    E::pos.set(c, e, 0, 1.0f), E::pos.set(c, e, 1, 2.0f), E::labelno.set(c, e, 600);
    EditPanel::value.set(c, object(1), 600);
    value_frame(5, 0, 125);
    EXPECT_EQ(player(0), 12.5f);
    EXPECT_EQ(E::pos.get(c, e, 0), 1.0f);  // the entry changes only on Circle
    EXPECT_EQ(mode(), 16);
    value_frame(9, 0, 2);
    EXPECT_EQ(facing(), 0.5f);
    value_frame(9, 0, -1);
    EXPECT_EQ(facing(), 0.5f);
    value_frame(15, 0, 1207);
    EXPECT_EQ(E::labelno.get(c, MARKER), 1207);
    value_frame(5, 0x40, 300);
    EXPECT_EQ(player(0), 1.0f); EXPECT_EQ(player(1), 2.0f);
    EXPECT_EQ(E::labelno.get(c, MARKER), 600);
    EXPECT_EQ(mode(), 11);
    // A row outside 1 to 20: Circle writes nothing and nothing is read past
    // the row table.
    calls.clear();
    set_row(25);
    set_mode(16);
    haichi_mode_16(c, L, self(), WORK);
    EXPECT_EQ(mode(), 16);
    EXPECT_TRUE(row_calls(L.closepanel).empty());
}
}  // namespace
