// The special-ability information window: the effective value of a piece
// for the shown member's unit, the first line's label in entry and item
// mode (none for a position or kind outside the six names), the empty
// window, the texts' places, the fade while suspended, and the lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "support/game/sub/sub_win_fixture.h"

// Shows pieces through the window's routines and compares what one frame prints, text by text with
// its place. SetUp builds two members with different units, six empty entries on the first one's
// unit and a single known piece. Tests then change records between frames, because the window
// reads them again on each run. The helpers that use the work record need an open window.
class TokushuWinTest : public SubEquipFixture {
protected:
    using TW = TokushuInfoWinWork;
    using PR = ::B3D2DPrim;
    // Three separate numberings: CHARA is member 0's unit, ITEM an item record, and PIECE the
    // equipment record which that item's index leads to.
    static constexpr u32 CHARA = 2, ITEM = 100, PIECE = 7;

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        names(S.tokushu_pos_names, "P", 0, 6);
        names(S.tokushu_kind_names, "K", 0, 6);
        // Ability names start at 1, so entry 0 is "A1": ability 3 prints "A3" from entry 2, and
        // ability 0 has no name.
        names(S.tokushu_ability_names, "A", 1, 4);
        put_text(s(S.tokushu_name_fmt), "%s");
        // The two placeholders differ, so a test can tell a zero value from a zero second number.
        put_text(s(S.tokushu_zero_value), "--");
        put_text(s(S.tokushu_zero_number), "-");
        put_text(s(S.tokushu_label), "SP");
        put_text(s(S.tokushu_error), "no task for the special-ability window");
        party({0, 1});
        member(0, CHARA, 0, 0, 0);
        member(1, 3, 0, 0, 0);
        // 0xFFFF marks an entry without a piece. Just CHARA's unit is emptied here; a test using
        // unit 3 mounts the entry it needs.
        for (u32 e = 0; e < 6; e++) GlbEquipEntry::item.set(c, GlbEquipEntry::at(unit() + GlbVrekRec::equip, e), 0xFFFF);
        piece(ITEM, PIECE, "Blade", 3, 120, 2, 0, 1);
        // The answer is read from sobi_pos at the time of the call, so a test can change the
        // position between frames.
        answer(S.ComonNaibu_GetSobiPos, 1, [this](EeCtx* c) { ret(c, sobi_pos); });
    }
    // A table of text pointers, entry i the text prefix + (first + i).
    void names(const Off& row, const char* prefix, u32 first, u32 n) {
        for (u32 i = 0; i < n; i++) {
            // The texts start 0x40 bytes after the table, clear of its pointers (six take 24
            // bytes), and each has 8 bytes.
            u32 t = s(row) + 0x40 + 8 * i;
            put_text(t, prefix + std::to_string(first + i));
            wr32(c, s(row) + 4 * i, t);
        }
    }
    // Writes the item record and the equipment record it points to. Calling it again with the same
    // numbers changes the piece in place, without telling the window.
    void piece(u32 item, u32 idx, const std::string& name, u8 category, s16 base, u8 second, u8 ability, u8 kind) {
        put_text(GlbItemRec::at(item), name);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 1);
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)idx);
        u32 e = GlbEquipRec::at(idx);
        GlbEquipRec::category.set(c, e, category);
        GlbEquipRec::power.set(c, e, base);
        GlbEquipRec::chargeNeed.set(c, e, second);
        GlbEquipRec::addedAilment.set(c, e, ability);
        GlbEquipRec::mountKind.set(c, e, kind);
    }
    u32 unit(u32 chara = CHARA) { return GlbVrekRec::at(chara); }
    // Changes the unit's equipment directly. The last argument is a unit number, not a member's
    // place in the party.
    void mount(u32 e, u16 item, u32 chara = CHARA) {
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(unit(chara) + GlbVrekRec::equip, e), item);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(S.tokushu_task)); }
    u32 work() { return ld<u32>(c, task() + 4); }
    void open(u32 slot = 0) {
        op(S.SUBGAMEN_TokushuInfoWinInit);
        op(S.SUBGAMEN_TokushuInfoWinOpen, slot);
    }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    // One frame's texts with the focus each was printed at.
    using Placed = std::tuple<std::string, float, float>;
    std::vector<Placed> frame_texts() {
        // Leaves this frame's calls alone in the log, which printed() and fsf_calls() then read as
        // well.
        fsf.clear();
        frame();
        std::vector<Placed> out;
        // A text printed before any focus was set would show up at -1, -1.
        float x = -1, y = -1;
        for (const FsfCall& k : fsf) {
            // Replays the log in order: the focus stays in force until the next move, so texts
            // printed without a move between them share one place.
            if (k.fn == "FSF_MoveFocus") x = k.f[0], y = k.f[1];
            if (k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") out.emplace_back(k.text, x, y);
        }
        return out;
    }
    std::string value_text() {
        std::vector<std::string> p = printed();
        // The value is the third text, after label and name, so this holds only while the first
        // line has a label. An empty window gives "(none)".
        return p.size() > 2 ? p[2] : "(none)";
    }
    s32 sobi_pos = 0;
};

// Categories 1-4 and 35 add the unit's melee value, 5-26, 31-34 and 36
// its shooting value, when that is not negative; at most 9999; a negative
// value shows 0 and a value of 0 the placeholder.
TEST_F(TokushuWinTest, TheValueAddsTheUnitsMeleeOrShootingValueByCategory) {
    // Category 3 gives 120 + 35 = 155, but a melee value of -5 is left out and 120 stays. 9990 +
    // 50 is cut to 9999. The placeholder goes by the sum: -3 + 3 = 0 shows "--", while -3 with -9
    // left out shows "0".
    struct Case {
        u8 category;
        s16 base, melee, shooting;
        const char* shown;
    } cases[] = {
        {3, 120, 35, 70, "155"}, {3, 120, -5, 70, "120"}, {1, 1, 4, 70, "5"},    {35, 10, 7, 100, "17"},
        {5, 100, 7, 40, "140"},  {26, 1, 9, 2, "3"},      {31, 1, 9, 4, "5"},    {36, 1, 9, 8, "9"},
        {28, 100, 50, 50, "100"}, {27, 5, 50, 50, "5"},   {0, 5, 50, 50, "5"},   {37, 5, 50, 50, "5"},
        {10, 9990, 0, 50, "9999"}, {28, -10, 0, 0, "0"},  {28, 0, 0, 0, "--"},   {6, -3, 0, 3, "--"},
        {6, -3, 0, -9, "0"},
    };
    open();
    // The item is chosen once; each case rewrites its records and relies on the next frame to read
    // them.
    op(S.SUBGAMEN_TokushuInfoWinChangeItem2, ITEM);
    frame();
    for (const Case& k : cases) {
        piece(ITEM, PIECE, "Blade", k.category, k.base, 2, 0, 1);
        GlbVrekRec::melee.set(c, unit(), k.melee);
        GlbVrekRec::shooting.set(c, unit(), k.shooting);
        // Has to run before value_text(), which reads the texts of the latest frame.
        std::vector<Placed> t = frame_texts();
        EXPECT_EQ(value_text(), k.shown) << (int)k.category << " " << k.base;
        ASSERT_GE(t.size(), 3u);
        // The placeholder starts 12 further right than a number; a negative value shown as "0"
        // still counts as a number.
        EXPECT_EQ(std::get<1>(t[2]), std::string(k.shown) == "--" ? 206.0f : 194.0f);
    }
    // The number lies in its region, which is ended after it.
    std::vector<FsfCall> r = fsf_calls("FSF_SetRegion");
    // The log holds the last case's frame: one opening and one closing call for the value, then
    // the same for the second number.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].a, (std::vector<s32>{194, 28, 1}));
    EXPECT_EQ(r[1].a, (std::vector<s32>{0, 0, 0}));
    EXPECT_EQ(r[2].a, (std::vector<s32>{227, 14, 1}));
    EXPECT_EQ(fsf_calls("FSF_PrintNum")[0].a[1], 0x4000);
}

TEST_F(TokushuWinTest, ItemModeLabelsTheKindAndPlacesTheTwoLines) {
    // Kind 4 and ability 3 are unlike the defaults, so "K4" and "A3" below can come from this
    // piece alone.
    piece(ITEM, PIECE, "Blade", 3, 120, 2, 3, 4);
    GlbVrekRec::melee.set(c, unit(), 35);
    open();
    op(S.SUBGAMEN_TokushuInfoWinChangeItem2, ITEM);
    EXPECT_EQ(frame_texts(), (std::vector<Placed>{{"K4", 5, 10}, {"Blade", 38, 10}, {"155", 194, 10},
                                                  {"2", 227, 10}, {"SP", 6, 34}, {"A3", 54, 34}}));
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{257, 349, 247, 75, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 151);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);
    EXPECT_EQ(fsf_camera, 0);  // the camera is put back
    EXPECT_TRUE(shown(1156));

    // Second number 0 and no ability: the placeholder, the label alone;
    // a kind outside the six names: no label.
    for (u8 kind : {6, 255}) {
        // 6 is the first kind past the names K0 to K5 and 255 the largest byte. The name stays at
        // x 38 although no label stands before it.
        piece(ITEM, PIECE, "Blade", 3, 120, 0, 0, kind);
        EXPECT_EQ(frame_texts(),
                  (std::vector<Placed>{{"Blade", 38, 10}, {"155", 194, 10}, {"-", 227, 10}, {"SP", 6, 34}}));
    }
}

// Entry mode labels the entry's mounting position; an entry without a
// position (-1) or one outside the six names has no label.
TEST_F(TokushuWinTest, EntryModeLabelsThePositionOnlyWhenItIsOneOfTheSix) {
    mount(2, (u16)ITEM);
    open();
    // This call takes an entry number, ChangeItem2 an item number. The window looks up the entry's
    // item itself, as the two checks below show.
    op(S.SUBGAMEN_TokushuInfoWinChangeItem, 2);
    EXPECT_EQ(TW::entry.get(c, work()), 2);
    EXPECT_EQ(TW::item.get(c, work()), ITEM);
    struct Case {
        s32 pos;
        const char* label;
    } cases[] = {{0, "P0"}, {5, "P5"}, {-1, nullptr}, {6, nullptr}, {0xFFFF, nullptr}};
    for (const Case& k : cases) {
        sobi_pos = k.pos;
        std::vector<Placed> t = frame_texts();
        std::vector<Placed> want;
        if (k.label) want.emplace_back(k.label, 5, 10);
        // The name starts at x 30 here, against 38 in item mode, with or without a label.
        want.insert(want.end(), {{"Blade", 30, 10}, {"120", 194, 10}, {"2", 227, 10}, {"SP", 6, 34}});
        EXPECT_EQ(t, want) << k.pos;
    }
    // The latest position query must name member 0 and entry 2, the ones being shown.
    FakeCall q = row_calls(S.ComonNaibu_GetSobiPos, 1).back();
    EXPECT_EQ(q.a[0], 0u);
    EXPECT_EQ(q.a[1], 2u);
}

TEST_F(TokushuWinTest, WithoutAPieceOnlyTheFrameShows) {
    // Entry 1 gets a piece so the loop below has something to clear.
    mount(1, (u16)ITEM);
    open();
    frame();  // open: item mode without an item
    EXPECT_FALSE(shown(1156));
    EXPECT_TRUE(shown(1151));
    for (s32 n : {6, 255, -1, 0}) {  // entry 0 holds no piece
        // Each round first selects the filled entry; otherwise the window would be empty already
        // and the second call would prove nothing.
        op(S.SUBGAMEN_TokushuInfoWinChangeItem, 1);
        op(S.SUBGAMEN_TokushuInfoWinChangeItem, n);
        // Numbers outside the six entries are stored as 255, no entry. Entry 0 is valid and kept,
        // though it has no piece.
        EXPECT_EQ(TW::entry.get(c, work()), n == 0 ? 0 : 255) << n;
        EXPECT_EQ(TW::item.get(c, work()), 0xFFFF) << n;
        EXPECT_TRUE(frame_texts().empty()) << n;
        EXPECT_FALSE(shown(1156)) << n;
    }
    op(S.SUBGAMEN_TokushuInfoWinChangeItem2, ITEM);
    EXPECT_FALSE(frame_texts().empty());
    EXPECT_TRUE(shown(1156));
    // 0xFFFF is accepted as "no item" and empties the window in item mode too.
    op(S.SUBGAMEN_TokushuInfoWinChangeItem2, 0xFFFF);
    EXPECT_TRUE(frame_texts().empty());
}

// The entry's piece is read every frame; a change of member takes the
// other unit's piece and values.
TEST_F(TokushuWinTest, EntryModeFollowsTheUnitsEquipmentAndTheMember) {
    // Category 10 takes the shooting value, so the same gun shows a different number for each
    // unit.
    piece(ITEM + 1, PIECE + 1, "Gun", 10, 50, 1, 0, 2);
    mount(3, (u16)ITEM);
    mount(3, (u16)(ITEM + 1), 3);
    GlbVrekRec::shooting.set(c, unit(3), 25);
    open();
    op(S.SUBGAMEN_TokushuInfoWinChangeItem, 3);
    frame();
    // The window is not told of this change; it has to find the new piece in entry 3 by itself.
    mount(3, (u16)(ITEM + 1));
    frame_texts();
    EXPECT_EQ(printed()[1], "Gun");
    EXPECT_EQ(printed()[2], "50");
    // The argument is the party member, whose unit is 3. Entry 3 stays selected, and its gun now
    // shows 50 + 25 = 75.
    op(S.SUBGAMEN_TokushuInfoWinChangeChara, 1);
    frame_texts();
    EXPECT_EQ(printed()[2], "75");
    mount(3, 0xFFFF, 3);
    EXPECT_TRUE(frame_texts().empty());
}

TEST_F(TokushuWinTest, SuspendedItDimsOverFourFramesAndComesBack) {
    open();
    op(S.SUBGAMEN_TokushuInfoWinChangeItem2, ITEM);
    frame();
    op(S.SUBGAMEN_TokushuInfoWinSuspendON);
    // From 255 down to 128 in four steps of about 32; the fifth frame checks that it stops there.
    for (s32 want : {223, 191, 159, 128, 128}) {
        fsf.clear();
        frame();
        EXPECT_EQ(ld<s32>(c, s(S.tokushu_frame) + WINFrame::bright.off), want);
        // The text dims together with the frame, while its alpha stays at 255.
        EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a, (std::vector<s32>{want, want, want, 255}));
    }
    op(S.SUBGAMEN_TokushuInfoWinSuspendOFF);
    frame();
    // The way back uses the same levels, so the first frame gives 159 again.
    EXPECT_EQ(ld<s32>(c, s(S.tokushu_frame) + WINFrame::bright.off), 159);
    // Three of these frames reach 255 by way of 191 and 223; the fourth checks that it stays.
    frame(4);
    EXPECT_EQ(ld<s32>(c, s(S.tokushu_frame) + WINFrame::bright.off), 255);
}

TEST_F(TokushuWinTest, OpenAgainKeepsTheWindowAndCloseEndsItInTheNextRun) {
    open(1);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task()), 254);
    // State 0 is a window that has not run yet; its first run links the six prims and sets 2.
    EXPECT_EQ(TW::state.get(c, work()), 0);
    EXPECT_EQ(TW::fade.get(c, work()), 4);
    EXPECT_EQ(TW::slot.get(c, work()), 1);
    EXPECT_EQ(TW::entry.get(c, work()), 255);
    EXPECT_EQ(TW::item.get(c, work()), 0xFFFF);
    EXPECT_EQ(TW::camera.get(c, work()), 3u);
    frame();
    EXPECT_EQ(TW::state.get(c, work()), 2);
    std::vector<s32> l = linked_prims();
    EXPECT_EQ(l, (std::vector<s32>{1151, 1152, 1153, 1154, 1155, 1156}));

    u32 t = task();
    op(S.SUBGAMEN_TokushuInfoWinClose);
    // Withdraws the pending close, but the new slot 4 is ignored: the window keeps its task and
    // slot 1.
    op(S.SUBGAMEN_TokushuInfoWinOpen, 4);
    EXPECT_EQ(task(), t);
    EXPECT_EQ(TW::state.get(c, work()), 2);
    EXPECT_EQ(TW::slot.get(c, work()), 1);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_TokushuInfoWinIsEnd), 0);

    op(S.SUBGAMEN_TokushuInfoWinClose);
    // The helper runs the frame in which the close is carried out, and that run prints nothing.
    EXPECT_TRUE(frame_texts().empty());
    EXPECT_EQ(op(S.SUBGAMEN_TokushuInfoWinIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());

    open();
    // Drops the numbers unlinked by the close above, so the check sees the reset's alone.
    unlinked.clear();
    op(S.SUBGAMEN_TokushuInfoWinReset);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(task(), 0u);
    op(S.SUBGAMEN_TokushuInfoWinReset);  // no window: nothing
}

TEST_F(TokushuWinTest, AnOpenWithoutATaskRecordStopsTheGame) {
    // With 0 as the registration's answer there is no record to hold the window, and the open must
    // stop with the planted text.
    answer_main_value(addr_of::SYS_RgstTask, 0);
    try {
        open();
        ADD_FAILURE() << "the open returned";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no task for the special-ability window");
    }
    EXPECT_EQ(task(), 0u);
}
