// The technique selection list: the list's order, padding and use flags,
// its rows and pages, the two-column text, the decisions and member
// requests, the cursor memory per member record, a change of member, the
// fade while suspended, open again, closing, and numbers from the save data
// that name no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "support/game/sub/sub_win_fixture.h"

namespace {

using TW = SelectTechWinWork;
constexpr u16 E = 0xFFFF;
constexpr u16 DOWN = 0x4000, RIGHT = 0x2000, L1 = 0x0004, R1 = 0x0008, CIRCLE = 0x0020,
              CROSS = 0x0040;

// A printed text with the focus it was printed at and its colour.
struct At {
    std::string text;
    float x, y;
    s32 grey;
    bool operator==(const At&) const = default;
};
std::ostream& operator<<(std::ostream& o, const At& a) {
    return o << a.text << "@" << a.x << "," << a.y << "/" << a.grey;
}

// The member panel's calls, with their arguments.
struct PanelCall {
    std::string fn;
    std::vector<u32> a;
    bool operator==(const PanelCall&) const = default;
};
std::ostream& operator<<(std::ostream& o, const PanelCall& p) {
    o << p.fn;
    for (u32 v : p.a) o << " " << v;
    return o;
}

class TechListTest : public SubEquipFixture {
protected:
    std::set<u16> usable;              // what SubWinNaibu_TechUseChk accepts
    std::vector<std::pair<u32, u16>> use_checks;  // its (slot, technique) calls
    std::vector<PanelCall> panel;
    s32 panel_ailment = 0;             // what Naibu_VrekJyotaiChk answers

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        put_text(s(S.techw_title), "TECHNIQUES");
        put_text(s(S.techw_name_fmt), "%s");
        wr8(c, s(S.techw_cursor_kinds), 1);  // the cursor: one gouraud part
        for (u32 id = 0; id < GlbTechRec::COUNT; id++) {
            put_text(GlbTechRec::name.at(GlbTechRec::at(id)), "T" + std::to_string(id));
            GlbTechRec::tpCost.set(c, GlbTechRec::at(id), (u8)(id + 1));
        }
        // Slots 0-2 hold member records 2, 0 and 1.
        party({2, 0, 1, 0xFF, 0xFF, 0xFF});
        member(0, 4, 0, 50, 10);
        member(1, 7, 0, 50, 10);
        member(2, 2, 0, 50, 10);
        for (u32 p = 0; p < GlbPilotRec::COUNT; p++) techs(p, {});
        GlbCursorMemory.set(c, 0);
        for (u32 m = 0; m < 6; m++) memory(m, 0, 0);
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
        answer(S.SubWinNaibu_TechUseChk, 1, [this](EeCtx* c) {
            u16 t = arg<u16>(c, 1);
            use_checks.push_back({arg<u8>(c, 0), t});
            ret(c, usable.count(t) ? 0 : -1);
        });
        answer(S.Naibu_VrekJyotaiChk, 1, [this](EeCtx* c) { ret(c, arg<u32>(c, 1) == 6 ? panel_ailment : 0); });
        answer(S.SUBGAMEN_CharaPanelDrawInit, 1, [this](EeCtx* c) {
            panel.push_back({"init", {arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)}});
        });
        answer(S.SUBGAMEN_CharaPanelDrawDataUnlink, 1, [this](EeCtx* c) {
            panel.push_back({"unlink", {arg(c, 0), arg(c, 1)}});
        });
        answer(S.SUBGAMEN_CharaPanelDrawZenei, 1, [this](EeCtx* c) {
            u32 q = arg(c, 0);
            using Q = CharaPanelZeneiReq;
            panel.push_back({"draw",
                             {(u32)Q::x.get(c, q), (u32)Q::y.get(c, q), Q::alpha.get(c, q), Q::pri.get(c, q),
                              Q::bright.get(c, q), Q::first.get(c, q), Q::position.get(c, q), Q::camera.get(c, q)}});
        });
        fake(
            addr_of::FSF_FlagOn,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOn", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOn");
        fake(addr_of::FSF_FlagOff, [this](EeCtx* c) { fsf.push_back({"FSF_FlagOff", {arg<s32>(c, 0)}, {}, {}}); },
             "FSF_FlagOff");
        op(S.SUBGAMEN_SelectTechWinInit);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    void techs(u32 pilot, std::vector<u16> ids) {
        for (u32 i = 0; i < 28; i++) GlbPilotRec::techs.set(c, GlbPilotRec::at(pilot), i, i < ids.size() ? ids[i] : E);
    }
    // n techniques from `first` on, in descending order (the list sorts them).
    std::vector<u16> run_of(u16 first, u16 n) {
        std::vector<u16> v;
        for (u16 k = 0; k < n; k++) v.push_back((u16)(first + n - 1 - k));
        return v;
    }
    void memory(u32 m, s16 top, s16 cursor) {
        GlbTechListMemory::top.set(c, GlbTechListMemory::at(m), top);
        GlbTechListMemory::cursor.set(c, GlbTechListMemory::at(m), cursor);
    }
    std::pair<s16, s16> memory(u32 m) {
        return {GlbTechListMemory::top.get(c, GlbTechListMemory::at(m)),
                GlbTechListMemory::cursor.get(c, GlbTechListMemory::at(m))};
    }
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.techw_task)) + 4); }
    u16 listed(u32 k) { return ld<u16>(c, s(S.techw_list) + 2 * k); }
    s8 flag(u32 k) { return ld<s8>(c, s(S.techw_use) + k); }
    std::pair<s16, s16> place() { return {TW::top.get(c, work()), TW::cursor.get(c, work())}; }
    struct Info {
        s32 result;
        u32 tech;
        s32 column;
        bool operator==(const Info&) const = default;
    };
    Info info() {
        GuestFrame f(c, SelectTechWinInfo::SIZE);
        op(S.SUBGAMEN_SelectTechWinGetInfo, f.addr());
        return {ld<s32>(c, f.addr()), ld<u32>(c, f.addr() + 4), ld<s32>(c, f.addr() + 8)};
    }
    // Opens the window and runs its first frame.
    void open(u32 slot) {
        op(S.SUBGAMEN_SelectTechWinOpen, slot);
        frame();
        sounds.clear();
    }
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep ? rep : trg);
        frame();
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    // One frame's texts with their places and grey.
    std::vector<At> shown_texts() {
        fsf.clear();
        frame();
        std::vector<At> out;
        float x = 0, y = 0;
        s32 grey = 0;
        for (const FsfCall& k : fsf) {
            if (k.fn == "FSF_MoveFocus") x = k.f[0], y = k.f[1];
            if (k.fn == "FSF_SetFontColor") grey = k.a[0];
            if (k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") out.push_back({k.text, x, y, grey});
        }
        return out;
    }
    s32 frame_field(Field<s32> f) { return f.get(c, s(S.techw_frame)); }
    bool linked_range(s32 first, s32 last) {
        std::vector<s32> l = linked_prims();
        for (s32 n = first; n <= last; n++)
            if (std::find(l.begin(), l.end(), n) == l.end()) return false;
        return true;
    }
};

}  // namespace

// The pilot's techniques sorted, each checked for use by the member's slot,
// then unusable empty cells to a full page of 20; two cells a row, ten rows
// shown.
TEST_F(TechListTest, ListIsSortedPaddedToAPageAndFlagged) {
    struct Case {
        const char* what;
        std::vector<u16> techs;
        std::vector<u16> head;  // the list's first entries
        s32 count;
        s16 total, rows;
    };
    const Case cases[] = {
        {"three", {40, 3, 17}, {3, 17, 40, E}, 20, 10, 10},
        {"none", {}, {E}, 20, 10, 10},
        {"twenty-one", run_of(20, 21), {20, 21, 22}, 21, 11, 10},
        {"twenty-eight", run_of(10, 28), {10, 11}, 28, 14, 10},
        // Each technique keeps its place in the pilot's array and only the
        // first `count` entries are sorted: one after a gap stays behind.
        {"a gap", {5, E, 2}, {5, E, 2, E}, 20, 10, 10},
    };
    usable = {3, 40, 20, 2};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        techs(2, k.techs);
        use_checks.clear();
        open(0);
        for (size_t i = 0; i < k.head.size(); i++) EXPECT_EQ(listed((u32)i), k.head[i]) << i;
        EXPECT_EQ(TW::count.get(c, work()), k.count);
        EXPECT_EQ(TW::total.get(c, work()), k.total);
        EXPECT_EQ(TW::rows.get(c, work()), k.rows);
        EXPECT_EQ(frame_field(WINFrame::h), 304);
        EXPECT_EQ(frame_field(WINFrame::visible), k.rows);
        EXPECT_EQ(frame_field(WINFrame::total), k.total);
        // The flags: the check's answer for the first entries, as many as
        // the pilot has techniques; -1 for the rest.
        u32 held = 0;
        for (u16 t : k.techs) held += t != E;
        for (u32 i = 0; i < 28; i++) EXPECT_EQ(flag(i), i < held && usable.count(listed(i)) ? 0 : -1) << i;
        op(S.SUBGAMEN_SelectTechWinClose);
        frame();
    }
    // Three techniques: three checks at open and three a frame.
    techs(2, {40, 3, 17});
    use_checks.clear();
    op(S.SUBGAMEN_SelectTechWinOpen, 0u);
    EXPECT_EQ(use_checks, (std::vector<std::pair<u32, u16>>{{0, 3}, {0, 17}, {0, 40}}));
    frame(2);
    EXPECT_EQ(use_checks.size(), 9u);
}

// Left then right, row by row, with the cost beside each name in a region;
// unusable techniques at half the brightness.
TEST_F(TechListTest, EntriesPrintInTwoColumnsWithTheirCosts) {
    techs(2, {7, 3, 12});
    usable = {3, 12};
    open(0);
    std::vector<At> t = shown_texts();
    EXPECT_EQ(t, (std::vector<At>{{"TECHNIQUES", 30, 9, 255},
                                  {"T3", 21, 42, 255},
                                  {"4", 206, 42, 255},
                                  {"T7", 261, 42, 127},
                                  {"8", 446, 42, 127},
                                  {"T12", 21, 66, 255},
                                  {"13", 206, 66, 255}}));
    std::vector<FsfCall> regions = fsf_calls("FSF_SetRegion");
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_EQ(regions[0].a, (std::vector<s32>{206, 30, 1}));
    EXPECT_EQ(regions[1].a, (std::vector<s32>{0, 0, 0}));
    EXPECT_EQ(regions[2].a, (std::vector<s32>{446, 30, 1}));
    std::vector<FsfCall> flags_on = fsf_calls("FSF_FlagOn");
    ASSERT_EQ(flags_on.size(), 3u);
    EXPECT_EQ(flags_on[0].a[0], 0x8000);
    std::vector<FsfCall> areas = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].a, (std::vector<s32>{8, 123, 496, 304, 0}));
    EXPECT_EQ(fsf_camera, 0);  // the text camera is given back
    // The member panel above the list, on its own prims.
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(panel.back(), (PanelCall{"draw", {51, 42, 255, 147, 255, 1100, 0, 3}}));
    EXPECT_TRUE(linked_range(1089, 1099));
    EXPECT_TRUE(linked_range(1145, 1150));
}

TEST_F(TechListTest, DecisionsAndMemberRequests) {
    struct Case {
        const char* what;
        u16 pad;
        s16 cursor;   // the cell under the cursor
        u8 members;   // party members
        s32 result;
        u8 state;
        std::vector<u32> sounds;
    };
    const Case cases[] = {
        {"usable", CROSS, 1, 3, 1, 2, {253}},
        {"unusable", CROSS, 0, 3, -1, 1, {255}},
        {"an empty cell", CROSS, 4, 3, -1, 1, {255}},
        {"cancel", CIRCLE, 0, 3, 2, 2, {254}},
        {"cancel wins over a decision", CIRCLE | CROSS, 1, 3, 2, 2, {254}},
        {"next member", R1, 0, 3, 6, 2, {252}},
        {"previous member", L1, 0, 2, 5, 2, {252}},
        {"next with one member", R1, 0, 1, -1, 1, {}},
        {"previous with one member", L1, 0, 1, -1, 1, {}},
    };
    techs(2, {10, 11, 12});
    usable = {11};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.members == 1) party({2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        else if (k.members == 2) party({2, 0xFF, 0xFF, 0, 0xFF, 0xFF});
        else party({2, 0, 1, 0xFF, 0xFF, 0xFF});
        open(0);
        EXPECT_EQ(TW::members.get(c, work()), k.members);
        TW::cursor.set(c, work(), k.cursor);
        TW::prevCursor.set(c, work(), k.cursor);
        press(k.pad);
        EXPECT_EQ(sounds, k.sounds);
        EXPECT_EQ(TW::state.get(c, work()), k.state);
        u32 tech = k.cursor < 3 ? 10u + (u32)k.cursor : 0xFFFFu;
        EXPECT_EQ(info(), (Info{k.result, tech, k.cursor & 1}));
        // In the decided state nothing more is taken.
        sounds.clear();
        press(CIRCLE);
        EXPECT_EQ(sounds.empty(), k.state == 2);
        // SuspendOFF takes input again with no result.
        op(S.SUBGAMEN_SelectTechWinSuspendOFF);
        EXPECT_EQ(TW::state.get(c, work()), 1);
        EXPECT_EQ(info().result, -1);
        op(S.SUBGAMEN_SelectTechWinClose);
        frame();
    }
}

// Twenty-one techniques: eleven rows, ten shown; moving past the second
// last row scrolls by two cells and moves the scroll bar.
TEST_F(TechListTest, ALongListScrollsByTwoCells) {
    techs(2, run_of(30, 21));
    open(0);
    for (int k = 0; k < 8; k++) press(0, DOWN);
    EXPECT_EQ(place(), std::make_pair((s16)0, (s16)16));
    sounds.clear();
    press(0, DOWN);
    EXPECT_EQ(place(), std::make_pair((s16)2, (s16)16));
    EXPECT_EQ(sounds, std::vector<u32>{252});
    EXPECT_EQ(info().tech, 48u);
    EXPECT_EQ(frame_field(WINFrame::top), 1);  // the scroll row
    press(0, RIGHT);
    EXPECT_EQ(info(), (Info{-1, 49, 1}));
    // The page from cell 2: the first name printed is technique 32's.
    std::vector<At> t = shown_texts();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[1], (At{"T32", 21, 42, 127}));
    EXPECT_EQ(t.back(), (At{"51", 206, 258, 127}));  // technique 50, the last, in row 9
}

// With the setting on, each member record keeps its place: closing on the
// member of record 2 writes the pair at 0x1FFFCF8, an opening corrects it
// onto the list; with the setting off every opening starts at the top and
// nothing is written.
TEST_F(TechListTest, CursorMemoryKeepsAPlacePerMemberRecord) {
    ASSERT_EQ(GlbTechListMemory::at(2), GLB_DATA + 0x22CF8);
    techs(2, run_of(30, 21));
    GlbCursorMemory.set(c, 1);
    open(0);
    TW::top.set(c, work(), 2);
    TW::cursor.set(c, work(), 3);
    op(S.SUBGAMEN_SelectTechWinClose);
    EXPECT_EQ(ld<s16>(c, 0x1FFFCF8), 2);
    EXPECT_EQ(ld<s16>(c, 0x1FFFCFA), 3);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_SelectTechWinIsEnd), 1);
    open(0);
    EXPECT_EQ(place(), std::make_pair((s16)2, (s16)3));
    EXPECT_EQ(TW::prevTop.get(c, work()), 2);
    EXPECT_EQ(TW::prevCursor.get(c, work()), 3);
    EXPECT_EQ(info().tech, 35u);
    op(S.SUBGAMEN_SelectTechWinClose);
    frame();

    // A pair past the list's end is corrected and written back.
    memory(2, 8, 5);
    open(0);
    EXPECT_EQ(place(), std::make_pair((s16)2, (s16)11));
    EXPECT_EQ(memory(2), std::make_pair((s16)2, (s16)11));
    op(S.SUBGAMEN_SelectTechWinClose);
    frame();

    GlbCursorMemory.set(c, 0);
    memory(2, 2, 3);
    open(0);
    EXPECT_EQ(place(), std::make_pair((s16)0, (s16)0));
    press(0, DOWN);
    op(S.SUBGAMEN_SelectTechWinClose);
    EXPECT_EQ(memory(2), std::make_pair((s16)2, (s16)3));
    for (u32 m : {0u, 1u}) EXPECT_EQ(memory(m), std::make_pair((s16)0, (s16)0));
}

// ChangeChara: at the next frame the old member's place is kept, the panel
// is built again for the new slot, its list and place taken, and the frame
// rebuilt for its rows.
TEST_F(TechListTest, ChangeOfMemberRebuildsPanelListAndFrame) {
    techs(2, run_of(30, 21));
    techs(4, {9, 8});
    GlbCursorMemory.set(c, 1);
    memory(0, 0, 1);  // record 0 stands in slot 1
    open(0);
    TW::top.set(c, work(), 2);
    TW::cursor.set(c, work(), 4);
    panel.clear();
    unlinked.clear();
    op(S.SUBGAMEN_SelectTechWinChangeChara, 1u);
    EXPECT_EQ(TW::slot.get(c, work()), 0);  // taken at the next frame
    op(S.SUBGAMEN_SelectTechWinSuspendOFF);
    frame();
    EXPECT_EQ(memory(2), std::make_pair((s16)2, (s16)4));
    EXPECT_EQ(TW::slot.get(c, work()), 1);
    ASSERT_GE(panel.size(), 3u);
    EXPECT_EQ(panel[0], (PanelCall{"unlink", {1100, 0}}));
    EXPECT_EQ(panel[1], (PanelCall{"init", {3, 1100, 0, 1}}));
    EXPECT_EQ(panel[2].a[6], 1u);
    EXPECT_EQ(listed(0), 8);
    EXPECT_EQ(listed(1), 9);
    EXPECT_EQ(TW::total.get(c, work()), 10);
    EXPECT_EQ(place(), std::make_pair((s16)0, (s16)1));
    EXPECT_EQ(frame_field(WINFrame::total), 10);
    std::vector<s32> frame_prims(unlinked.begin(), unlinked.end());
    EXPECT_EQ(frame_prims, (std::vector<s32>{1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099}));
    EXPECT_TRUE(linked_range(1089, 1099));
    EXPECT_EQ(info(), (Info{-1, 9, 1}));
}

// Opening an open window for another slot only takes input again.
TEST_F(TechListTest, OpenAgainKeepsTheMember) {
    techs(2, {10, 11});
    usable = {10};
    open(0);
    press(CROSS);
    ASSERT_EQ(info().result, 1);
    u32 task = ld<u32>(c, s(S.techw_task));
    op(S.SUBGAMEN_SelectTechWinOpen, 2u);
    EXPECT_EQ(ld<u32>(c, s(S.techw_task)), task);
    EXPECT_EQ(TW::state.get(c, work()), 1);
    EXPECT_EQ(TW::slot.get(c, work()), 0);
    EXPECT_EQ(info(), (Info{-1, 10, 0}));
}

// Suspended: one level darker a frame to 128, the cursor's pulse held at
// 32, input still taken; after SuspendOFF back to full in four frames.
TEST_F(TechListTest, SuspendDimsAndHoldsThePulse) {
    techs(2, {10, 11});
    open(0);
    op(S.SUBGAMEN_SelectTechWinSuspendON);
    std::vector<s32> levels;
    for (int k = 0; k < 5; k++) {
        frame();
        levels.push_back(frame_field(WINFrame::bright));
        EXPECT_EQ(TW::anim.get(c, work()), 32);
    }
    EXPECT_EQ(levels, (std::vector<s32>{223, 191, 159, 128, 128}));
    EXPECT_EQ(panel.back().a[4], 128u);
    press(0, RIGHT);
    EXPECT_EQ(TW::cursor.get(c, work()), 1);
    op(S.SUBGAMEN_SelectTechWinSuspendOFF);
    levels.clear();
    for (int k = 0; k < 5; k++) {
        frame();
        levels.push_back(frame_field(WINFrame::bright));
    }
    EXPECT_EQ(levels, (std::vector<s32>{159, 191, 223, 255, 255}));
    EXPECT_EQ(TW::anim.get(c, work()), 32 + 5);
    // A unit with the ailment: its panel at four tenths.
    panel_ailment = 1;
    frame();
    EXPECT_EQ(panel.back().a[4], 102u);
}

// Close: the next frame unlinks every prim, deletes the task and draws
// nothing; Reset and Close without a window do nothing.
TEST_F(TechListTest, CloseEndsTheTaskAtItsNextFrame) {
    techs(2, {10});
    EXPECT_EQ(op(S.SUBGAMEN_SelectTechWinIsEnd), 1);
    open(0);
    EXPECT_EQ(op(S.SUBGAMEN_SelectTechWinIsEnd), 0);
    op(S.SUBGAMEN_SelectTechWinClose);
    EXPECT_EQ(TW::state.get(c, work()), 4);
    unlinked.clear();
    fsf.clear();
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_SelectTechWinIsEnd), 1);
    ASSERT_EQ(unlinked.size(), 62u);
    EXPECT_EQ(unlinked.front(), 1089);
    EXPECT_EQ(unlinked.back(), 1150);
    EXPECT_TRUE(fsf.empty());
    for (s32 p : linked_prims()) EXPECT_FALSE(p >= 1089 && p <= 1150) << p;
    op(S.SUBGAMEN_SelectTechWinReset);
    op(S.SUBGAMEN_SelectTechWinClose);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_SelectTechWinIsEnd), 1);
}

// A technique number past the 70 records is listed but prints nothing; a
// member whose character names no pilot has an empty list (its record
// keeps its place), a slot holding no member has neither.
TEST_F(TechListTest, NumbersNamingNoRecordShowNothing) {
    techs(2, {75, 4});
    open(0);
    EXPECT_EQ(listed(0), 4);
    EXPECT_EQ(listed(1), 75);
    std::vector<At> t = shown_texts();
    EXPECT_EQ(t, (std::vector<At>{{"TECHNIQUES", 30, 9, 255}, {"T4", 21, 42, 127}, {"5", 206, 42, 127}}));
    op(S.SUBGAMEN_SelectTechWinClose);
    frame();

    GlbCursorMemory.set(c, 1);
    party({2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    member(2, 40, 0, 50, 10);  // no such pilot
    for (u32 slot : {0u, 4u}) {
        SCOPED_TRACE(slot);
        memory(2, 0, 0);
        open(slot);
        EXPECT_EQ(listed(0), E);
        EXPECT_EQ(TW::count.get(c, work()), 20);
        TW::top.set(c, work(), 2);
        op(S.SUBGAMEN_SelectTechWinClose);
        frame();
        EXPECT_EQ(memory(2), std::make_pair((s16)(slot == 0 ? 2 : 0), (s16)0));
    }
}
