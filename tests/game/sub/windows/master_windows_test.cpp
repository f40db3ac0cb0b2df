// The mastered technique and charge windows: the technique list's order
// and two-column rows, the charge list's order by cost (equal costs as the
// toolkit's sort leaves them), the change of member, the fade, open again,
// closing and resetting, and ids from the save data naming no record.
#include <gtest/gtest.h>

#include "support/game/sub/sub_win_fixture.h"

namespace {
// A printed text with the focus it was printed at.
struct At {
    // Equality is member by member and the floats compare exactly, so an expected position has to
    // be the very value passed to FSF_MoveFocus.
    std::string text;
    float x, y;
    bool operator==(const At&) const = default;
};
// Lets gtest print a failed comparison as text and place, such as T3@21,34.
std::ostream& operator<<(std::ostream& o, const At& a) { return o << a.text << "@" << a.x << "," << a.y; }
}  // namespace

// Each test writes the party, pilot and record tables into guest memory, drives a window through
// its own functions, then runs a frame and checks the FSF calls and primitives the fixture
// recorded. The records set in SetUp carry their id in their text, so a printed string tells which
// record it came from.
class MasterWinTest : public SubWinFixture {
protected:
    using MW = MasterWinWork;
    // Guest address of the charge texts, one 16-byte slot per charge id.
    static constexpr u32 TEXTS = 0x1A00000;
    // The value that marks an empty entry in a pilot's technique or charge list.
    static constexpr u16 E = 0xFFFF;

    // The rows of one of the two windows.
    struct Win {
        // References to the rows in S, so one test body can drive either window by being handed a
        // Win.
        const Off &init, &open, &change, &suspend_on, &suspend_off, &close, &is_end, &reset, &task;
        // The window links eight primitives numbered consecutively from here;
        // BothWindowsFollowTheProtocol also uses the number to tell the two windows apart.
        s32 first_prim;
    };
    static Win tech() {
        return {S.SUBGAMEN_MasterTechWinInit, S.SUBGAMEN_MasterTechWinOpen, S.SUBGAMEN_MasterTechWinChangeChara,
                S.SUBGAMEN_MasterTechWinSuspendON, S.SUBGAMEN_MasterTechWinSuspendOFF, S.SUBGAMEN_MasterTechWinClose,
                S.SUBGAMEN_MasterTechWinIsEnd, S.SUBGAMEN_MasterTechWinReset, S.mtech_task, 1322};
    }
    static Win charge() {
        return {S.SUBGAMEN_MasterChargeWinInit, S.SUBGAMEN_MasterChargeWinOpen,
                S.SUBGAMEN_MasterChargeWinChangeChara, S.SUBGAMEN_MasterChargeWinSuspendON,
                S.SUBGAMEN_MasterChargeWinSuspendOFF, S.SUBGAMEN_MasterChargeWinClose,
                S.SUBGAMEN_MasterChargeWinIsEnd, S.SUBGAMEN_MasterChargeWinReset, S.mcharge_task, 1330};
    }

    void SetUp() override {
        SubWinFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // writes below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Plain %s formats make the printed text equal the record's name, which names() and the
        // expected lists rely on.
        put_text(s(S.mtech_name_fmt), "%s");
        put_text(s(S.mtech_entry_fmt), "%s");
        put_text(s(S.mtech_heading), "TP");
        put_text(s(S.mcharge_name_fmt), "%s");
        put_text(s(S.mcharge_entry_fmt), "%s");
        put_text(s(S.mcharge_heading0), "COST");
        put_text(s(S.mcharge_heading1), "NOTE");
        for (u32 id = 0; id < GlbTechRec::COUNT; id++) {
            put_text(GlbTechRec::name.at(GlbTechRec::at(id)), "T" + std::to_string(id));
            // The cost is id + 1, so T3 is followed by "4" and a cost taken from the wrong record
            // shows up.
            GlbTechRec::tpCost.set(c, GlbTechRec::at(id), (u8)(id + 1));
        }
        for (u32 id = 0; id < GlbChargeRec::COUNT; id++) {
            put_text(GlbChargeRec::name.at(GlbChargeRec::at(id)), "C" + std::to_string(id));
            put_text(TEXTS + 16 * id, "N" + std::to_string(id));
            // The window's text table holds 4-byte guest pointers, here aimed at the slots just
            // filled.
            wr32(c, s(S.mcharge_texts) + 4 * id, TEXTS + 16 * id);
        }
        // Slot leads to member and member to pilot: slot 0 is pilot 4 (Ana), slot 1 pilot 7 (Bel),
        // slot 2 pilot 2 (Cid). Tests give lists by pilot number but open windows by slot.
        party({0, 1, 2, 0xFF, 0xFF, 0xFF});
        member(0, 4, 0, 0, 0);
        member(1, 7, 0, 0, 0);
        member(2, 2, 0, 0, 0);
        pilot_name(4, "Ana");
        pilot_name(7, "Bel");
        pilot_name(2, "Cid");
        // Empties all the lists, so a test sees only the ids it sets itself.
        for (u32 p = 0; p < GlbPilotRec::COUNT; p++) {
            techs(p, {});
            charges(p, {});
        }
        // The flag calls join the same fsf list as the other text calls, which keeps their order
        // relative to the prints.
        fake(
            addr_of::FSF_FlagOn,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOn", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOn");
        fake(
            addr_of::FSF_FlagOff, [this](EeCtx* c) { fsf.push_back({"FSF_FlagOff", {arg<s32>(c, 0)}, {}, {}}); },
            "FSF_FlagOff");
    }
    // Rewrites all 28 entries, filling the rest with E, so nothing stays from an earlier list; ids
    // past the 28th are dropped.
    void techs(u32 pilot, std::vector<u16> ids) {
        for (u32 i = 0; i < 28; i++) GlbPilotRec::techs.set(c, GlbPilotRec::at(pilot), i, i < ids.size() ? ids[i] : E);
    }
    void charges(u32 pilot, std::vector<u16> ids) {
        for (u32 i = 0; i < 14; i++)
            GlbPilotRec::charges.set(c, GlbPilotRec::at(pilot), i, i < ids.size() ? ids[i] : E);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    // Follows the task pointer to the work pointer at offset 4 on each call. Use it only while the
    // window's task exists.
    u32 work(const Win& w) { return ld<u32>(c, ld<u32>(c, s(w.task)) + 4); }
    void open(const Win& w, u32 slot) {
        op(w.init);
        op(w.open, slot);
    }
    // One frame's texts with their places.
    std::vector<At> shown_texts() {
        // Clearing first limits the result to one frame. The calls stay in fsf afterwards, so a
        // test can go on to query fsf_calls for that same frame.
        fsf.clear();
        frame();
        std::vector<At> out;
        float x = 0, y = 0;
        for (const FsfCall& k : fsf) {
            // The focus holds until the next move, so several prints may share one place.
            if (k.fn == "FSF_MoveFocus") x = k.f[0], y = k.f[1];
            if (k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") out.push_back({k.text, x, y});
        }
        return out;
    }
    // The entries' names printed (those from T or C), in order.
    std::vector<std::string> names(const std::vector<At>& texts) {
        // Sorts texts by first letter alone. "Cid" would pass as a charge named "id", so call this
        // only while Ana or Bel is shown.
        std::vector<std::string> out;
        for (const At& a : texts)
            if (a.text[0] == 'T' && a.text != "TP") out.push_back(a.text.substr(1));
            else if (a.text[0] == 'C' && a.text != "COST") out.push_back(a.text.substr(1));
        return out;
    }
    s32 bright(const Off& frame_row) { return ld<s32>(c, s(frame_row) + WINFrame::bright.off); }
};

TEST_F(MasterWinTest, TechniquesGoInIdOrderLeftThenRightRowByRow) {
    // The ids are out of order with a gap in the middle: 3 and 7 share the first row, 12 starts
    // the second, 24 lower, and the gap takes no place.
    techs(4, {12, E, 3, 7});
    open(tech(), 0);
    std::vector<At> t = shown_texts();
    EXPECT_EQ(t, (std::vector<At>{{"Ana", 29, 9}, {"TP", 206, 9}, {"TP", 446, 9},
                                  {"T3", 21, 34}, {"4", 206, 34}, {"T7", 261, 34}, {"8", 446, 34},
                                  {"T12", 21, 58}, {"13", 206, 58}}));
    std::vector<FsfCall> regions = fsf_calls("FSF_SetRegion");
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_EQ(regions[0].a, (std::vector<s32>{206, 30, 1}));
    EXPECT_EQ(regions[2].a, (std::vector<s32>{446, 30, 1}));
    EXPECT_EQ(regions[1].a, (std::vector<s32>{0, 0, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{5, 56, 496, 376, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 151);
    EXPECT_EQ(fsf_calls("FSF_FlagOn").size(), 3u);
    EXPECT_EQ(fsf_camera, 0);
}

TEST_F(MasterWinTest, TwentyEightTechniquesFillFourteenRowsAndNoneShowsTheHeadingsAlone) {
    std::vector<u16> all;
    // Ids run from 40 down to 13, so the list must be fully reversed. The last row then lies at 34
    // + 13 * 24 = 346.
    for (u16 id = 0; id < 28; id++) all.push_back((u16)(40 - id));
    techs(7, all);
    open(tech(), 1);
    std::vector<At> t = shown_texts();
    ASSERT_EQ(t.size(), 3u + 56u);
    EXPECT_EQ(t[3], (At{"T13", 21, 34}));
    EXPECT_EQ(t.back(), (At{"41", 446, 346}));
    EXPECT_EQ(t[t.size() - 2], (At{"T40", 261, 346}));

    op(tech().change, 2u);  // Cid has none
    t = shown_texts();
    EXPECT_EQ(t, (std::vector<At>{{"Cid", 29, 9}, {"TP", 206, 9}, {"TP", 446, 9}}));
}

TEST_F(MasterWinTest, ChargesGoByCostAndEqualCostsAsTheSortLeavesThem) {
    // Equal costs follow neither the stored order nor the id order: 1, 2, 3 at cost 6 come out as
    // 2, 1, 3. A stable sort would fail here.
    struct Case {
        std::vector<u16> ids;
        std::vector<u8> costs;
        std::vector<std::string> order;
    } cases[] = {
        {{9, 4, 1}, {5, 2, 5}, {"4", "1", "9"}},
        {{1, 2, 3}, {6, 6, 6}, {"2", "1", "3"}},
        {{3, 2, 1}, {6, 6, 6}, {"1", "2", "3"}},
        {{5}, {1}, {"5"}},
    };
    for (const Case& k : cases) {
        for (size_t i = 0; i < k.ids.size(); i++) GlbChargeRec::cost.set(c, GlbChargeRec::at(k.ids[i]), k.costs[i]);
        charges(4, k.ids);
        open(charge(), 0);
        std::vector<At> t = shown_texts();
        EXPECT_EQ(names(t), k.order) << k.ids[0];
        // Ends the window so that the next case opens a new one on its own list.
        op(charge().reset);
    }
}

TEST_F(MasterWinTest, AChargeRowHasNameCostAndItsText) {
    GlbChargeRec::cost.set(c, GlbChargeRec::at(20), 3);
    GlbChargeRec::cost.set(c, GlbChargeRec::at(8), 9);
    charges(2, {8, 20});
    open(charge(), 2);
    std::vector<At> t = shown_texts();
    EXPECT_EQ(t, (std::vector<At>{{"Cid", 29, 9}, {"COST", 187, 8}, {"NOTE", 330, 9},
                                  {"C20", 19, 34}, {"3", 187, 34}, {"N20", 230, 34},
                                  {"C8", 19, 58}, {"9", 187, 58}, {"N8", 230, 58}}));
    EXPECT_EQ(fsf_calls("FSF_SetRegion")[0].a, (std::vector<s32>{195, 30, 1}));
}

TEST_F(MasterWinTest, BothWindowsFollowTheProtocol) {
    for (const Win& w : {tech(), charge()}) {
        const Off& frame_row = w.first_prim == 1322 ? S.mtech_frame : S.mcharge_frame;
        techs(4, {1});
        techs(7, {2});
        charges(4, {1});
        charges(7, {2});
        open(w, 0);
        EXPECT_EQ(MW::fade.get(c, work(w)), 4);
        EXPECT_EQ(MW::camera.get(c, work(w)), 3u);
        frame();
        std::vector<s32> l = linked_prims();
        ASSERT_EQ(l.size(), 8u);
        EXPECT_EQ(l.front(), w.first_prim);
        EXPECT_EQ(l.back(), w.first_prim + 7);

        // A change of member shows on the next frame, the fade unchanged.
        op(w.suspend_on);
        // The four steps fit 128 + 127 * n / 4 rounded down: n = 3 gives 223 and n = 0 gives 128.
        // SuspendOFF climbs the same steps back to 255.
        std::vector<s32> seen;
        for (int i = 0; i < 4; i++) {
            frame();
            seen.push_back(bright(frame_row));
        }
        EXPECT_EQ(seen, (std::vector<s32>{223, 191, 159, 128}));
        op(w.change, 1u);
        std::vector<At> t = shown_texts();
        EXPECT_EQ(t[0], (At{"Bel", 29, 9}));
        EXPECT_EQ(names(t), std::vector<std::string>{"2"});
        // The text is still at the dimmed 128, which shows that the change of member did not
        // restart the fade.
        EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a, (std::vector<s32>{128, 128, 128, 255}));
        op(w.suspend_off);
        seen.clear();
        for (int i = 0; i < 4; i++) {
            frame();
            seen.push_back(bright(frame_row));
        }
        EXPECT_EQ(seen, (std::vector<s32>{159, 191, 223, 255}));

        // Close then Open before the task runs keeps the window and its slot.
        u32 task = ld<u32>(c, s(w.task));
        op(w.close);
        // Asks for slot 0, yet slot 1 from the earlier change remains: on a live window Open only
        // cancels the pending close.
        op(w.open, 0u);
        EXPECT_EQ(ld<u32>(c, s(w.task)), task);
        EXPECT_EQ(MW::state.get(c, work(w)), 2);
        EXPECT_EQ(MW::slot.get(c, work(w)), 1);
        frame();
        EXPECT_EQ(op(w.is_end), 0);

        op(w.close);
        // Close is only a request; the window ends when its task next runs, and that frame prints
        // nothing.
        EXPECT_EQ(op(w.is_end), 0);
        fsf.clear();
        frame();
        EXPECT_EQ(op(w.is_end), 1);
        EXPECT_TRUE(printed().empty());
        EXPECT_TRUE(linked_prims().empty());

        // Reset before the first frame unlinks nothing.
        open(w, 0);
        unlinked.clear();
        op(w.reset);
        EXPECT_TRUE(unlinked.empty());
        EXPECT_EQ(op(w.is_end), 1);
        // Resetting again with the window already ended must also be harmless.
        op(w.reset);
    }
}

// Ids from the save data that name no technique, charge attack or pilot are
// shown as nothing: the entry takes no row, a member naming no pilot shows
// the frame alone.
TEST_F(MasterWinTest, IdsNamingNoRecordShowNothing) {
    // 0xFFFE sits right beside the empty marker, so a test against 0xFFFF alone would let it
    // through.
    techs(4, {70, 5, 0xFFFE, 1});
    open(tech(), 0);
    EXPECT_EQ(names(shown_texts()), (std::vector<std::string>{"1", "5"}));
    op(tech().reset);

    GlbChargeRec::cost.set(c, GlbChargeRec::at(3), 4);
    GlbChargeRec::cost.set(c, GlbChargeRec::at(9), 2);
    charges(4, {111, 3, 0xFFFE, 9});
    open(charge(), 0);
    std::vector<At> t = shown_texts();
    EXPECT_EQ(names(t), (std::vector<std::string>{"9", "3"}));
    // The second row, at 34 + 24 = 58, is the last: the dropped ids leave no gap.
    EXPECT_EQ(t.back(), (At{"N3", 230, 58}));
    op(charge().reset);

    // Member 1 now points to pilot 11, which has no record, so even the headings go unprinted
    // while the eight primitives stay linked.
    member(1, 11, 0, 0, 0);
    open(tech(), 1);
    EXPECT_TRUE(shown_texts().empty());
    EXPECT_EQ(linked_prims().size(), 8u);
}
