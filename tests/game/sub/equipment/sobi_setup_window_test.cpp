// The equipment set-up window's lifecycle and steering calls: Open (and the
// resume of a running window), the frame set-up, the dim flag, the resume,
// Close and IsEnd, the cursor centre, the picture-loading test, Reset, and
// the result record with its place codes.
#include "sobi_grid_fixture.h"

namespace {

using Grid = std::vector<std::string>;

// Drives the equipment window's calls against guest memory and checks the work fields, the
// unlinked prims and the info record they leave. A test that does not call Init starts with a
// window already running: the handle equals TASK and the fields of its work can be set directly at
// w. A test that needs no window calls Init first, which zeroes the handle, and must then reach a
// newly opened window's work through its task record, not through w.
class SobiSetUpWindowTest : public SobiGridFixture {
protected:
    static constexpr u32 INFO = 0x1C02000;
    static constexpr u8 CHARA = 4, MEMBER = 2, SLOT = 1;
    void SetUp() override {
        SobiGridFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the writes below would still run.
        if (HasFatalFailure()) return;
        // The records form a chain: battle slot 1 holds member 2, and member 2 is character 4,
        // whose unit record receives the equipment entries.
        GlbBattleSlot.set(c, SLOT, MEMBER);
        member(MEMBER, CHARA, 0, 0, 0);
        W::slot.set(c, w, SLOT);
        // With all six entries at 0xFFFF, a lookup can match only what a test fills in itself.
        for (u32 e = 0; e < 6; e++) entry(e, 0xFFFF, 0xFFFF, 0xFFFF);
    }
    // One entry is split over two parallel arrays in the unit record, the item in one and its
    // origin in the other, so both must be written at the same index.
    void entry(u32 e, u16 item, u16 column, u16 row) {
        u32 unit = GlbVrekRec::at(CHARA);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(unit + GlbVrekRec::equip, e), item);
        GlbEquipGridEntry::column.set(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e), column);
        GlbEquipGridEntry::row.set(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e), row);
    }
public:
    // Public, unlike the helpers around it, because the free stream operator below has to name it.
    struct Info {
        s32 result, value, item, column, row;
        bool operator==(const Info&) const = default;
    };

protected:
    Info info() {
        // The marker shows which words the call leaves alone; a zero or -1 could be a real answer.
        for (u32 i = 0; i < 5; i++) wr32(c, INFO + 4 * i, 0x55555555u);
        op(S.SUBGAMEN_SobiSetUpWinGetInfo, INFO);
        return {ld<s32>(c, INFO), ld<s32>(c, INFO + 4), ld<s32>(c, INFO + 8), ld<s32>(c, INFO + 12),
                ld<s32>(c, INFO + 16)};
    }
    u32 handle() { return ld<u32>(c, s(S.SobiSetUpWinHandle)); }
};
constexpr s32 U = 0x55555555;  // untouched
std::ostream& operator<<(std::ostream& o, const SobiSetUpWindowTest::Info& i) {
    return o << "{" << i.result << ", " << i.value << ", " << i.item << ", " << i.column << ", " << i.row << "}";
}

TEST_F(SobiSetUpWindowTest, OpenRegistersTheTaskFillsTheWorkAndBuildsTheFrame) {
    op(S.SUBGAMEN_SobiSetUpWinInit);
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinIsEnd), 1);
    // Must be set before Open, which asks once and keeps the answer in changeable.
    answer_value(S.SubWinNaibu_SobiHenkoKanoChk, 1, 1);
    op(S.SUBGAMEN_SobiSetUpWinOpen, 0x103u);  // the low byte is the slot
    ASSERT_NE(handle(), 0u);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinIsEnd), 0);
    u32 nw = ::SYS_TaskRec::work.get(c, handle());
    EXPECT_EQ(W::state.get(c, nw), SOBI_ST_BUILD);
    EXPECT_EQ(W::slot.get(c, nw), 3);
    // Equal slots mean no change of member is pending; ChangeChara writes req_slot alone.
    EXPECT_EQ(W::req_slot.get(c, nw), 3);
    EXPECT_EQ(W::fade.get(c, nw), 4);
    EXPECT_EQ(W::held.get(c, nw), SOBI_NONE);
    EXPECT_EQ(W::placed.get(c, nw), SOBI_NONE);
    EXPECT_EQ(W::result.get(c, nw), -1);
    EXPECT_EQ(W::read_req.get(c, nw), -1);
    EXPECT_EQ(W::held_entry.get(c, nw), -1);
    EXPECT_EQ(W::off_entry.get(c, nw), -1);
    EXPECT_EQ(W::camera.get(c, nw), 3u);
    EXPECT_EQ(W::changeable.get(c, nw), 1u);
    auto chk = row_calls(S.SubWinNaibu_SobiHenkoKanoChk, 1);
    ASSERT_EQ(chk.size(), 1u);
    EXPECT_EQ(chk[0].a[0] & 0xFF, 3u);
    u32 fr = s(S.SobiSetUpWinFrame);
    EXPECT_EQ((std::vector<s32>{WINFrame::layer.get(c, fr), WINFrame::first.get(c, fr), WINFrame::x.get(c, fr),
                                WINFrame::y.get(c, fr), WINFrame::w.get(c, fr), WINFrame::h.get(c, fr),
                                WINFrame::pri.get(c, fr)}),
              (std::vector<s32>{3, 1157, 5, 56, 244, 368, 148}));
}

TEST_F(SobiSetUpWindowTest, OpenOnARunningWindowChangesOnlyItsResultAndState) {
    W::state.set(c, w, SOBI_ST_DECIDED);
    W::result.set(c, w, SOBI_RES_PUT);
    place(0, I_DOT, 1, 1);
    W::held.set(c, w, 3);
    auto before = work_bytes();
    op(S.SUBGAMEN_SobiSetUpWinOpen, 5u);
    op(S.SUBGAMEN_SobiSetUpWinOpen, 5u);
    EXPECT_EQ(handle(), TASK);
    EXPECT_TRUE(row_calls(S.SubWinNaibu_SobiHenkoKanoChk, 1).empty());
    auto after = work_bytes();
    EXPECT_EQ(W::state.get(c, w), SOBI_ST_INPUT);
    EXPECT_EQ(W::result.get(c, w), -1);
    // These bytes cover the state and the result, checked just above. Copying them back lets the
    // comparison prove that nothing else moved, the held piece included.
    for (u32 i : {0u, 48u, 49u, 50u, 51u}) after[i] = before[i];
    EXPECT_EQ(after, before);
}

TEST_F(SobiSetUpWindowTest, SteeringCallsWriteTheirFieldsOnly) {
    op(S.SUBGAMEN_SobiSetUpWinChangeChara, 0x204u);
    EXPECT_EQ(W::req_slot.get(c, w), 4);
    EXPECT_EQ(W::slot.get(c, w), SLOT);
    // A decision is put in place to tell the two calls apart: BrightON clears only the dim flag,
    // while SuspendOFF also drops the result and returns to input.
    W::state.set(c, w, SOBI_ST_DECIDED);
    W::result.set(c, w, SOBI_RES_AUTO);
    op(S.SUBGAMEN_SobiSetUpWinSuspendON);
    EXPECT_EQ(W::dimmed.get(c, w), 1u);
    op(S.SUBGAMEN_SobiSetUpWinBrightON);
    EXPECT_EQ(W::dimmed.get(c, w), 0u);
    EXPECT_EQ(W::state.get(c, w), SOBI_ST_DECIDED);
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_AUTO);
    // Dimmed again because BrightON has already cleared the flag; otherwise the next check would
    // pass without SuspendOFF doing anything.
    op(S.SUBGAMEN_SobiSetUpWinSuspendON);
    op(S.SUBGAMEN_SobiSetUpWinSuspendOFF);
    EXPECT_EQ(W::dimmed.get(c, w), 0u);
    EXPECT_EQ(W::state.get(c, w), SOBI_ST_INPUT);
    EXPECT_EQ(W::result.get(c, w), -1);
    // The centre is fixed, whatever the grid.
    W::grid_w.set(c, w, 8);
    op(S.SUBGAMEN_SobiSetUpWinSetCenterCursorXY);
    EXPECT_EQ(W::cursor_x.get(c, w), 122);
    EXPECT_EQ(W::cursor_y.get(c, w), 206);
    for (u8 st = 0; st <= 10; st++) {
        W::state.set(c, w, st);
        EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinIsLoadPiece), st == 4 || st == 5 ? 1 : 0) << (int)st;
    }
    // Close only asks: the window is there until its task has run.
    op(S.SUBGAMEN_SobiSetUpWinClose);
    EXPECT_EQ(W::state.get(c, w), SOBI_ST_CLOSE);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinIsEnd), 0);
}

TEST_F(SobiSetUpWindowTest, ResetReleasesOnlyAfterTheFirstFrameAndDeletesTheTask) {
    op(S.SUBGAMEN_SobiSetUpWinInit);
    op(S.SUBGAMEN_SobiSetUpWinReset);  // no window: nothing
    EXPECT_TRUE(unlinked.empty());
    op(S.SUBGAMEN_SobiSetUpWinOpen, 0u);
    op(S.SUBGAMEN_SobiSetUpWinReset);  // state 0: nothing made yet
    EXPECT_EQ(handle(), 0u);
    EXPECT_TRUE(unlinked.empty());
    op(S.SUBGAMEN_SobiSetUpWinOpen, 0u);
    // Setting the state by hand takes the window past state 0 without running a frame, so this
    // Reset does release the prims.
    W::state.set(c, ::SYS_TaskRec::work.get(c, handle()), SOBI_ST_INPUT);
    op(S.SUBGAMEN_SobiSetUpWinReset);
    EXPECT_EQ(handle(), 0u);
    // Has to be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_EQ(unlinked.size(), 165u);
    EXPECT_EQ(unlinked.front(), 1157);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinIsEnd), 1);
}

TEST_F(SobiSetUpWindowTest, GetInfoWithNoDecisionNamesThePlaceUnderTheCursor) {
    place(0, I_BAR, 0, 0);     // entry 2
    place(1, I_SQUARE, 2, 1);  // placed since the window opened: no entry
    entry(2, I_BAR, 0, 0);
    entry(3, I_SQUARE, 3, 1);  // same item, another origin
    W::result.set(c, w, -1);
    // Points on both sides of the edges: at y 78, x 238 still gives -2, while at y 50, x 239 gives
    // -4. Places with no entry to name also give -4, and a negative value leaves the item word
    // unwritten. The square at column 2 fails against entry 3, which has the same item but column
    // 3.
    struct Case {
        s16 x, y;
        s32 value, item;
    } cases[] = {
        {138, 50, -3, U}, {140, 50, -4, U}, {141, 78, -4, U}, {144, 50, -2, U}, {6, 17, -3, U},
        {238, 78, -2, U}, {239, 50, -4, U}, {100, 16, -4, U}, {100, 79, -4, U}, {300, 300, -4, U},
        {40, 95, 2, I_BAR},  // on the bar: entry 2
        {70, 125, -4, U},    // on the square: no entry matches its origin
        {130, 95, -4, U},    // an empty cell
    };
    for (const Case& k : cases) {
        W::cursor_x.set(c, w, k.x);
        W::cursor_y.set(c, w, k.y);
        EXPECT_EQ(info(), (Info{-1, k.value, k.item, U, U})) << k.x << ", " << k.y;
    }
    // With a piece held: its entry and no item.
    W::held.set(c, w, 1);
    W::held_entry.set(c, w, 5);
    EXPECT_EQ(info(), (Info{-1, 5, 0xFFFF, U, U}));
}

TEST_F(SobiSetUpWindowTest, GetInfoReportsEachDecisionsValues) {
    // Piece 4 supplies the item, column and row of a put, while the value comes from put_entry.
    // Entries 3 and 5 differ so that a mix-up with off_entry would show.
    place(4, I_ELL, 2, 1);
    W::placed.set(c, w, 4);
    W::put_entry.set(c, w, 3);
    W::off_entry.set(c, w, 5);
    W::result.set(c, w, SOBI_RES_PUT);
    EXPECT_EQ(info(), (Info{1, 3, I_ELL, 2, 1}));
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_PUT);  // not cleared
    W::result.set(c, w, SOBI_RES_TAKE_OFF);
    EXPECT_EQ(info(), (Info{4, 5, U, U, U}));
    // These results carry no values: only the first word is written and the other four keep the
    // marker.
    for (s32 r : {2, 3, 5, 6, 10}) {
        W::result.set(c, w, r);
        EXPECT_EQ(info(), (Info{r, U, U, U, U}));
    }
}

}  // namespace
